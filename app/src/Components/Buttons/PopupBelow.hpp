#pragma once

#include <exec/types.h>

#include "MUI/Area.hpp"
#include "MUI/Menustrip.hpp"

namespace Components {

// Pops the menu strip up at the left edge of the button, just below it;
// the chosen item's UserData, or a value that matches no item.
ULONG popupBelow(const MUI::Menustrip& menu, const MUI::Area& button);

}  // namespace Components
