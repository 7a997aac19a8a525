/*
 * Closes windows through MUI notifications alone: the trigger itself sets the window's open
 * attribute to false, so no handler method is involved.
 */
#include "Components/Windows/WindowClosers.hpp"

#include "Components/MCC/Notifications.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

void closeOnRequest(const MUI::Window& window)
{
    MUI::Notifier(window, MUIA_Window_CloseRequest, MCC::becomesTrue()).to(window).setOpen(false, true);
}

void closeOnRelease(const MUI::Area& button, const MUI::Window& window)
{
    MUI::Notifier(button, MUIA_Pressed, MCC::becomesFalse()).to(window).setOpen(false, true);
}

}  // namespace Components
