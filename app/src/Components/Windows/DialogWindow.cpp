#include "Components/Windows/DialogWindow.hpp"

#include <libraries/mui.h>

#include "Core/AppIdentity.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

MUI::Window makeDialogWindow(const std::string& title, const AOS::Identifier& id, LONG width, LONG altWidth,
                             const MUI::Root& rootGroup, const MUI::Notify& cancelButton)
{
    MUI::Window window = MUI::WindowBuilder()
                             .tagTitle(title)
                             .tagScreenTitle(AppIdentity::ScreenTitle)
                             .tagID(id)
                             .tagWidth(width)
                             .tagAltWidth(altWidth)
                             .tagRootObject(rootGroup)
                             .object();
    MUI::Notifier(window, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(window).setOpen(false, true);
    MUI::Notifier(cancelButton, MUIA_Pressed, AOS::ValueObject(false)).to(window).setOpen(false, true);
    return window;
}

}  // namespace Components
