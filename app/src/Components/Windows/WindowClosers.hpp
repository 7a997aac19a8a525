#pragma once

#include "MUI/Area.hpp"
#include "MUI/Window.hpp"

namespace Components {

// The close gadget closes the window (MUIA_Window_CloseRequest TRUE sets
// MUIA_Window_Open FALSE).
void closeOnRequest(const MUI::Window& window);
// Releasing the button closes the window.
void closeOnRelease(const MUI::Area& button, const MUI::Window& window);

}  // namespace Components
