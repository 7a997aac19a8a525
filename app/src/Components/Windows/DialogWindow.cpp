#include "Components/Windows/DialogWindow.hpp"

#include "Core/AppIdentity.hpp"
#include "Components/Windows/WindowClosers.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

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

}  // namespace Components
