#pragma once

#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/Window.hpp"

namespace Components {

// The main window around the root group the application core assembled. It
// is built closed; the run loop opens it. MainWindowDisable makes its whole
// content unusable without closing it, MainWindowEnable makes it usable
// again.
class AppWindow : public Root<MUI::Window>, public EventHandler {
public:
    // The window takes the group over as its root object.
    explicit AppWindow(const MUI::Group& rootGroup);
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    const MUI::Window& root() const override { return window; }
    const MUI::Group& rootGroup() const { return group; }

    void onEvent(int eventId) override;

private:
    MUI::Group group;
    MUI::Window window;
};

}  // namespace Components
