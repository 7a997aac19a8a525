/*
 * Lays out the main window's left pane and joins it to the right side with MUI notifications, so
 * that a press of the button or a change of tab switches pages without passing through onEvent.
 * Three bus events do the rest. The program's start and a change of repository bring the tabs'
 * enabled state up to date, and the change also releases the button. A request to view a stash
 * selects its tab.
 */
#include "Components/SideBar/LeftSideBar.hpp"

#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

namespace {

constexpr int ChangesTab = 0;  // Text::Labels: "Changes", "Stash", "History"
constexpr int StashTab = 1;
constexpr int HistoryTab = 2;
constexpr LONG FirstPage = 0;
constexpr LONG LastPage = static_cast<LONG>(MUIV_Group_ActivePage_Last);

}  // namespace

// The tabs take the addresses of the three nav bars' roots, so those members must stay declared,
// and so built, before tabs.
LeftSideBar::LeftSideBar(const MUI::Group& rightPages, const MUI::Group& contentPages, Stash::View& stashView,
                         HistoryView& historyView)
    : stashNavBar(stashView),
      historyNavBar(historyView),
      tabs({{Text::Labels[ChangesTab], &changesNavBar.root()},
            {Text::Labels[StashTab], &stashNavBar.root()},
            {Text::Labels[HistoryTab], &historyNavBar.root()}})
{
    // Child order gives the page numbers: the tabs are page 0 and the repository list is the last
    // page, as the notifications below expect.
    pages = MUI::GroupBuilder()
                .tagPageMode(true)
                .tagWeight(100)
                .tagChild(tabs.object())
                .tagChild(repositoryNavBar.object())
                .object();
    group = MUI::GroupBuilder()
                .tagObjectID(WindowIds::LeftSideBar)
                .tagUserData(WindowIds::LeftSideBar.id)
                .tagChild(currentRepositoryButton.object())
                .tagChild(pages)
                .object();

    // Every action notifies in turn, so that what follows a page follows.
    using MCC::becomesFalse;
    using MCC::becomesTrue;
    constexpr bool Notify = true;
    const MUI::Group& button = currentRepositoryButton.root();
    MUI::Notifier(button, MUIA_Selected, becomesFalse()).to(pages).setActivePage(FirstPage, Notify);
    MUI::Notifier(button, MUIA_Selected, becomesTrue()).to(pages).setActivePage(LastPage, Notify);
    MUI::Notifier(button, MUIA_Selected, becomesFalse()).to(rightPages).setActivePage(FirstPage, Notify);
    MUI::Notifier(button, MUIA_Selected, becomesTrue()).to(rightPages).setActivePage(LastPage, Notify);
    // The tab's number is handed on as the page number, so tab 2, the history, needs its view as
    // page 2 of contentPages.
    MUI::Notifier(tabs.root(), MUIA_Group_ActivePage, MCC::everyTime()).to(contentPages).setActivePage(Notify);

    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::AppStarted, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(this));
    bus.subscribe(ReturnId::ViewStash, static_cast<EventHandler*>(this));
}

void LeftSideBar::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::AppStarted:
        updateTabs();
        break;
    case EventId::CurrentRepositoryChanged:
        // Whichever part of the program changed the repository, the window
        // comes back to the working views.
        currentRepositoryButton.unselect();
        updateTabs();
        break;
    // Choosing tab 1 also brings contentPages to page 1, through the notification set in the
    // constructor.
    case ReturnId::ViewStash:
        // Behind the repository list too: the button keeps its state.
        MUI::Group(tabs.root()).setActivePage(static_cast<LONG>(StashTab));
        break;
    default:
        break;
    }
}

void LeftSideBar::updateTabs()
{
    // current() is null without a repository, where getCurrent() would throw.
    MUI::Group(tabs.root()).setDisabled(RepositoryManagerCore::instance().current() == nullptr);
}

}  // namespace Components
