#pragma once

#include <vector>

#include <intuition/classusr.h>

#include "Components/Main/AppWindow.hpp"
#include "Components/Menu/MainMenu.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Application.hpp"

namespace Components {

// The MUI application object: it holds the main window, every secondary
// window and the main menu. It keeps the View menu's check items, the pane
// toggles and the panes in step, opens the application settings from the
// status bar's gear button, carries out the menu commands that act on the
// whole current repository (undo last commit, stage and unstage everything,
// stash all files, apply, pop and drop stashes) and opens web addresses on
// request.
class Application : public Root<MUI::Application>, public EventHandler, public StringEventHandler {
public:
    // windows: the window registry's MUI windows, in their order. The main
    // window's root group must hold the panes the notifications tie.
    Application(AppWindow& appWindow, const std::vector<Object*>& windows);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const MUI::Application& root() const override { return application; }
    MainMenu& mainMenu() { return menu; }

    void onEvent(int eventId) override;
    void onStringEvent(int eventId, const StringEventArgument& argument) override;

private:
    void installNotifications() const;
    void undoLastCommit();
    void dropAllStashes();

    AppWindow& appWindow;
    MainMenu menu;
    MUI::Application application;
};

}  // namespace Components
