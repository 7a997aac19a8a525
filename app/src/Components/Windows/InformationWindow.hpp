#pragma once

#include "MUI/Area.hpp"
#include "MUI/Window.hpp"

namespace Components {

// The "_Ok" button of an information window, in the cycle chain.
MUI::Area makeOkButton();
// The background of the information windows.
inline constexpr const char* InformationBackground = "2:f0f0f0f0,babababa,33333333";
// "_Ok" and the close gadget close the window.
void closeOnOk(const MUI::Area& ok, const MUI::Window& window);

}  // namespace Components
