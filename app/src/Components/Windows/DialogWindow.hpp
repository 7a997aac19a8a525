#pragma once

#include <string>

#include <exec/types.h>
#include "AOS/Identifier.hpp"
#include "MUI/Area.hpp"
#include "MUI/Root.hpp"
#include "MUI/Window.hpp"

namespace Components {

// A dialog's window around its root group: the title (kept by pointer, so a
// text of the program's tables), the common screen title, the identifier and
// the widths; its close gadget and the release of the cancel button close
// it.
MUI::Window makeDialogWindow(const std::string& title, const AOS::Identifier& id, LONG width, LONG altWidth,
                             const MUI::Root& rootGroup, const MUI::Area& cancelButton);

// Every opening of the window makes the field its active object, so that
// what a person types first goes there (and not to a button's key).
void activateAtOpening(const MUI::Window& window, const MUI::Root& field);

}  // namespace Components
