#pragma once

#include "MUI/Family.hpp"

namespace MUI {

// Menustrip.mui: the menus of the application's windows, or a pop-up menu
// when it belongs to no application.
class Menustrip : public Family {
public:
    static constexpr const char* className = MUIC_Menustrip;

    using Family::Family;

    bool getEnabled() const { return get<bool>(MUIA_Menustrip_Enabled); }
    bool get8042d718() const { return get<bool>(0x8042d718UL); }
    Menustrip& setEnabled(bool value);
    // Shows the strip as a pop-up menu; the chosen item's UserData, or 0.
    ULONG Popup(Object* parent, ULONG flags, LONG x, LONG y) const;
};

}  // namespace MUI
