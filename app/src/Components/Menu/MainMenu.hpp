#pragma once

#include <string>

#include "Components/Root.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Menu.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Menustrip.hpp"

namespace Components {

// The main window's menu strip. Each command item carries its return id as
// user data; the run loop dispatches or publishes it, the menu runs nothing
// itself. It enables the repository menus while a repository is current,
// shows the hosting-service items for a remote on GitHub, GitLab or
// Bitbucket, titled with that service's name, and enables the branch items
// by whether the current branch has an upstream branch.
//
// The host items and their separators move in and out of their menus; the
// menu keeps track of where each one is, and removes only what is in a menu.
// What is out of the menus when the menu goes is disposed with it; the rest
// goes with the strip, which the application owns.
class MainMenu : public Root<MUI::Menustrip>, public StringEventHandler, public BranchEventHandler {
public:
    MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;
    ~MainMenu();

    const MUI::Menustrip& root() const override { return strip; }

    // The Repository, Changes, Branch and Stash menus.
    void setRepositoryMenusEnabled(bool enabled);
    // "Publish Branch" without an upstream, the branch host items with one.
    void setUpstreamItemsEnabled(bool hasUpstream);
    // Shows, titles and enables the host items for a remote address.
    void updateHostItems(const std::string& address);

    void onStringEvent(int eventId, const StringEventArgument& argument) override;
    void onBranchEvent(int eventId, const BranchEventArgument& argument) override;

private:
    void takeOutHostItems();
    void setBranchHostItemsEnabled(bool enabled);
    void disposeItemsOutOfMenus();

    MUI::Menu applicationMenu;
    MUI::Menu viewMenu;
    MUI::Menuitem repositoryHostSeparatorBefore;
    MUI::Menuitem viewOnHost;
    MUI::Menuitem createIssueOnHost;
    MUI::Menuitem repositoryHostSeparatorAfter;
    MUI::Menu repositoryMenu;
    MUI::Menu changesMenu;
    MUI::Menuitem publishBranch;
    MUI::Menuitem branchHostSeparator;
    MUI::Menuitem compareOnHost;
    MUI::Menuitem viewBranchOnHost;
    MUI::Menuitem createRequestOnHost;
    MUI::Menu branchMenu;
    MUI::Menu stashMenu;
    MUI::Menu settingsMenu;
    MUI::Menu helpMenu;
    MUI::Menustrip strip;

    // Where the movable items are: the two repository host items with the
    // separator behind them move together, as do the three branch host
    // items; the separator in front of those moves on its own.
    bool repositoryHostItemsInMenu = true;
    bool branchHostSeparatorInMenu = true;
    bool branchHostItemsInMenu = true;
};

}  // namespace Components
