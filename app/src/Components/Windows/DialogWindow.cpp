/*
 * Builds the frame common to dialogs and connects its ways of closing, and separately lets a
 * caller choose the field that is active at each opening. The caller makes the contents first and
 * passes them in.
 */
#include "Components/Windows/DialogWindow.hpp"

#include "Core/AppIdentity.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Windows/WindowClosers.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

// The cancel button is only wired here, not added to the layout: the caller must have placed it
// inside rootGroup.
MUI::Window makeDialogWindow(const std::string& title, const AOS::Identifier& id, LONG width, LONG altWidth,
                             const MUI::Root& rootGroup, const MUI::Area& cancelButton)
{
    MUI::Window window = MUI::WindowBuilder()
                             .tagTitle(title)
                             .tagScreenTitle(AppIdentity::ScreenTitle)
                             .tagID(id)
                             .tagWidth(width)
                             .tagAltWidth(altWidth)
                             .tagRootObject(rootGroup)
                             .object();
    closeOnRequest(window);
    closeOnRelease(cancelButton, window);
    return window;
}

void activateAtOpening(const MUI::Window& window, const MUI::Root& field)
{
    // The condition is MUIA_Window_Open turning true, so closing, which sets the same attribute to
    // false, does not trigger it.
    MUI::Notifier(window, MUIA_Window_Open, MCC::becomesTrue()).to(window).setActiveObject(field.object(), true);
}

}  // namespace Components
