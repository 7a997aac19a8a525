#pragma once

#include "Components/Changes/ChangesNavBar.hpp"
#include "Components/History/HistoryNavBar.hpp"
#include "Components/History/HistoryView.hpp"
#include "Components/Stash/StashNavBar.hpp"
#include "Components/Repositories/RepositoryNavBar.hpp"
#include "Components/Root.hpp"
#include "Components/SideBar/CurrentRepositoryButton.hpp"
#include "Components/Stash/View.hpp"
#include "Components/Tabs/TabsContainer.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The main window's left pane: the current repository button over a page
// group of the tabs "Changes", "Stash" and "History" (page 0) and the
// repository list (page 1). The button's toggle state switches this pane and
// the window's right part together: pressed, the repository list and its
// welcome text; released, the tabs and the tool bar over the content pages.
// The chosen tab chooses the content page.
class LeftSideBar : public Root<MUI::Group>, public EventHandler {
public:
    // rightPages: page 0 the tool bar over contentPages, the last page the
    // welcome text; contentPages: the changes, stash and history pages.
    // None is owned; all must outlive the side bar.
    LeftSideBar(const MUI::Group& rightPages, const MUI::Group& contentPages, Stash::View& stashView,
                HistoryView& historyView);

    const MUI::Group& root() const override { return group; }

    void onEvent(int eventId) override;

    const CurrentRepositoryButton& repositoryButton() const { return currentRepositoryButton; }
    const RepositoryNavBar& repositoryList() const { return repositoryNavBar; }
    const ChangesNavBar& changes() const { return changesNavBar; }
    const HistoryNavBar& history() const { return historyNavBar; }
    const TabsContainer& tabsContainer() const { return tabs; }
    const MUI::Group& leftPages() const { return pages; }

private:
    // Enabled while a repository is current.
    void updateTabs();

    CurrentRepositoryButton currentRepositoryButton;
    RepositoryNavBar repositoryNavBar;
    ChangesNavBar changesNavBar;
    StashNavBar stashNavBar;
    HistoryNavBar historyNavBar;
    TabsContainer tabs;
    MUI::Group pages;
    MUI::Group group;
};

}  // namespace Components
