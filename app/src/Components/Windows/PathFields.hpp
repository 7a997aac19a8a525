#pragma once

#include <string>

#include "MUI/Area.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"

// The gadgets the repository dialogs share. Texts are kept by pointer: pass
// texts of the program's tables.
namespace Components {

// A string field with the string frame, in the cycle chain; an empty
// placeholder sets none.
MUI::String makePathString(const std::string& placeholder);
// A drawer requester around the field: the drawer pop-up button, the
// requester's title, drawers only.
MUI::Popasl makeDrawerPopup(const MUI::String& field, const std::string& title);
// A check result line in the tiny font.
MUI::Text makeInfoText(const std::string& initial);
// The field's contents without white space at either end.
std::string trimmedContents(const MUI::String& field);
// A plain button in the cycle chain.
MUI::Area makeCancelButton(const std::string& label);

}  // namespace Components
