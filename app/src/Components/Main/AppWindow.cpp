/*
 * Creates the main window around a finished root group and lets two events switch the whole group
 * off and on. The window object must exist before the application object is built, since
 * Application takes it as a child.
 */
#include "Components/Main/AppWindow.hpp"

#include "Components/WindowIds.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/EventBus.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

AppWindow::AppWindow(const MUI::Group& rootGroup) : group(rootGroup)
{
    window = MUI::WindowBuilder()
                 .tagTitle(AppIdentity::Name)
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::Main)
                 .tagWidth(640)
                 .tagHeight(480)
                 .tagAltWidth(1024)
                 .tagAltHeight(600)
                 .tagRootObject(group)
                 .object();

    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::MainWindowEnable, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::MainWindowDisable, static_cast<EventHandler*>(this));
}

void AppWindow::onEvent(int eventId)
{
    // Only the group is disabled, not the window, so a close request still reaches Application's
    // notification.
    if (eventId == EventId::MainWindowDisable) {
        group.Disable();
    } else if (eventId == EventId::MainWindowEnable) {
        group.Enable();
    }
}

}  // namespace Components
