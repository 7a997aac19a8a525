#pragma once

#include <string>

#include "MUI/Family.hpp"

namespace MUI {

// Menuitem.mui: an item (or a separator bar) of a menu. Its UserData is the
// return id of an application menu, or the pop-up id.
class Menuitem : public Family {
public:
    static constexpr const char* className = MUIC_Menuitem;

    using Family::Family;

    bool getChecked() const { return get<bool>(MUIA_Menuitem_Checked); }
    bool getCheckit() const { return get<bool>(MUIA_Menuitem_Checkit); }
    bool getCommandString() const { return get<bool>(MUIA_Menuitem_CommandString); }
    bool getEnabled() const { return get<bool>(MUIA_Menuitem_Enabled); }
    bool getToggle() const { return get<bool>(MUIA_Menuitem_Toggle); }
    // "" for a separator bar.
    std::string getTitle() const;

    Menuitem& setChecked(bool value);
    Menuitem& setCheckit(bool value);
    Menuitem& setCommandString(bool value);
    Menuitem& setEnabled(bool value);
    // Kept alive by the StringStorageCollector.
    Menuitem& setTitle(const std::string& title);

    // A separator bar (title -1).
    static Menuitem Separator();
    // A plain item with its title and UserData.
    static Menuitem Item(const std::string& title, ULONG userData);
};

}  // namespace MUI
