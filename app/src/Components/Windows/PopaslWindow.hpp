#pragma once

#include <string>

#include "Components/Windows/PlainWindow.hpp"
#include "MUI/Popasl.hpp"

namespace Components {

// A plain window with one path field and its file or drawer requester,
// which the quit guard asks about.
class PopaslWindow : public PlainWindow {
public:
    // True while the requester is open.
    bool isPopaslActive() const;
    const MUI::Popasl& pathPopup() const { return popasl; }

protected:
    PopaslWindow(const std::string& title, const AOS::Identifier& id);
    ~PopaslWindow() = default;

private:
    MUI::Popasl popasl;
};

}  // namespace Components
