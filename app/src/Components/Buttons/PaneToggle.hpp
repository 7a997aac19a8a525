#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/Identifier.hpp"
#include "MUI/Group.hpp"

namespace Components {

// What tells one pane toggle from another: its user data, and per page (0
// while the pane is shown, 1 while it is hidden) an image and a tooltip.
struct PaneToggleLook {
    AOS::Identifier userData;
    std::string shownImage;
    std::string shownTooltip;
    std::string hiddenImage;
    std::string hiddenTooltip;
    LONG width;
    LONG height;
};

// A selected toggle button of two image pages, page 0 shown. The program's
// notifications tie its selection to its page, its menu item and its pane.
MUI::Group makePaneToggle(const PaneToggleLook& look);

}  // namespace Components
