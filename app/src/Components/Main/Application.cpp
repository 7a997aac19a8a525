/*
 * Assembles the application object from the main window, the other windows and the menu strip,
 * then wires them together in two ways. Notifications tie menu items, toggles and panes directly,
 * so MUI carries those out without calling this class. Commands on the current repository arrive
 * as events: onEvent() runs git and then publishes an event that tells the rest of the program
 * what changed. The two destructive commands ask the user first.
 */
#include "Components/Main/Application.hpp"

#include <iostream>

#include "AOS/SafeFormat.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/Buttons/UrlOpener.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/ApplicationBuilder.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

namespace {

// These are positions in the text tables, so a text inserted before one of them shifts it and the
// number here must follow.
constexpr int UndoLastCommitTitle = 48;      // Text::Labels: "Undo Last Commit"
constexpr int DropAllStashesTitle = 45;      // Text::Labels: "Drop All Stashes..."
constexpr int YesNoGadgets = 245;            // Text::Labels: "_Yes|_No"
constexpr int DropCancelGadgets = 249;       // Text::Labels: "_Drop|_Cancel"
constexpr int UndoLastCommitQuestion = 33;   // Text::Messages
constexpr int DropAllStashesQuestion = 29;   // Text::Messages
constexpr int UndoLastCommitFailed = 10;     // Text::Errors
constexpr int FirstGadget = 1;               // "_Yes", "_Drop"

// The null entry ends the list of class names.
const char* const UsedClasses[] = {"TextEditor.mcc", nullptr};

const Repository& currentRepository()
{
    return RepositoryManagerCore::instance().getCurrent();
}

// The object whose user data is the identifier, below the given object.
template <typename T>
T find(const MUI::Notify& below, const AOS::Identifier& id)
{
    // The search covers only the tree under the given object, so the object must already be
    // attached there when this runs.
    return T(below.FindUData(id.id));
}

// Works because MainMenu stores each item's ReturnId as its user data; an item made without one
// can't be found this way.
template <typename T>
T findItem(const MUI::Notify& strip, int returnId)
{
    return T(strip.FindUData(static_cast<ULONG>(returnId)));
}

}  // namespace

Application::Application(AppWindow& appWindow, const std::vector<Object*>& windows) : appWindow(appWindow)
{
    MUI::ApplicationBuilder builder;
    builder.tagAuthor(AppIdentity::Author)
        .tagBase(AppIdentity::Name)
        .tagCopyright(AppIdentity::Copyright)
        .tagDescription(AppIdentity::Name)
        .tagTitle(AppIdentity::Name)
        .tagVersion(AppIdentity::VersionTag)
        .tagUsedClasses(UsedClasses)
        .tagWindow(appWindow.root());
    // The windows arrive as bare objects and are wrapped only to be handed on; they become
    // children in the order of the vector.
    for (Object* window : windows) {
        builder.tagWindow(MUI::Window(window));
    }
    // The menu member is declared before application and so is fully built here. Its strip becomes
    // part of the application object.
    builder.tagMenustrip(menu.root());
    application = builder.object();

    std::cout << "window.muiObject: " << pointerToString(appWindow.object()) << std::endl;
    std::cout << "application.muiObject: " << pointerToString(application.object()) << std::endl;

    // Has to follow builder.object(), because some of the notifications have the application
    // itself as their target.
    installNotifications();

    EventBus& bus = EventBus::instance();
    // The casts choose the base class through which the bus calls back: onEvent() for these ids,
    // onStringEvent() for OpenUrl.
    for (const int id : {ReturnId::ApplyLatestStash, ReturnId::PopLatestStash, ReturnId::DropAllStashes,
                         ReturnId::StageAllChanges, ReturnId::UnstageAllChanges, ReturnId::UndoLastCommit,
                         ReturnId::StashAllFiles}) {
        bus.subscribe(id, static_cast<EventHandler*>(this));
    }
    bus.subscribe(EventId::OpenUrl, static_cast<StringEventHandler*>(this));
}

// Ties the View menu's check items, the toggle buttons and the panes. The menu item is the hub for
// the left side bar and the bottom panel: a click on the toggle changes the item, and the item's
// change shows or hides the pane. The status bar has a menu item but no toggle.
void Application::installNotifications() const
{
    using MCC::becomesFalse;
    using MCC::becomesTrue;
    using MCC::everyTime;

    const MUI::Window& window = appWindow.root();
    const MUI::Group& rootGroup = appWindow.rootGroup();
    const MUI::Menustrip& strip = menu.root();
    const auto leftSideBarItem = findItem<MUI::Menuitem>(strip, ReturnId::ToggleLeftSideBar);
    const auto bottomPanelItem = findItem<MUI::Menuitem>(strip, ReturnId::ToggleBottomPanel);
    const auto statusBarItem = findItem<MUI::Menuitem>(strip, ReturnId::ToggleStatusBar);
    const auto aboutMuiItem = findItem<MUI::Menuitem>(strip, ReturnId::AboutMui);
    const auto bottomPanel = find<MUI::Area>(rootGroup, WindowIds::BottomPanel);
    const auto statusBar = find<MUI::Group>(rootGroup, WindowIds::StatusBar);
    const auto leftSideBar = find<MUI::Area>(rootGroup, WindowIds::LeftSideBar);
    const auto toolBar = find<MUI::Group>(rootGroup, WindowIds::TopNavBar);
    // The buttons are searched for below the bars found above, so the bars have to be looked up
    // first.
    const auto leftSideBarToggle = find<MUI::Group>(toolBar, WindowIds::ShowHideLeftSideBarButton);
    const auto bottomPanelToggle = find<MUI::Group>(statusBar, WindowIds::ShowHideBottomPanelButton);
    const auto gearButton = find<MUI::Area>(statusBar, WindowIds::StatusBarBottomPanelButton);
    constexpr bool Notify = true;  // every action lets the target notify in turn

    MUI::Notifier(window, MUIA_Window_CloseRequest, becomesTrue()).to(application).Quit();
    MUI::Notifier(aboutMuiItem, MUIA_Menuitem_Trigger, everyTime()).to(application).AboutMUI(window.object());
    MUI::Notifier(bottomPanelItem, MUIA_Menuitem_Checked, everyTime()).to(bottomPanel).setShowMeToTrigger(Notify);
    MUI::Notifier(statusBarItem, MUIA_Menuitem_Checked, everyTime()).to(statusBar).setShowMeToTrigger(Notify);
    MUI::Notifier(leftSideBarItem, MUIA_Menuitem_Checked, everyTime()).to(leftSideBar).setShowMeToTrigger(Notify);
    // This and the next notification link toggle and item in both directions. The target must
    // notify in turn here: without that, a click on the toggle would set the check mark but leave
    // the pane as it was.
    MUI::Notifier(leftSideBarToggle, MUIA_Selected, everyTime()).to(leftSideBarItem).setChecked(Notify);
    MUI::Notifier(leftSideBarItem, MUIA_Menuitem_Checked, everyTime())
        .to(leftSideBarToggle)
        .setSelectedToTrigger(Notify);
    // The toggle is a group of pages: selected shows its first page, deselected its last, whether
    // the change came from a click or from the menu item.
    MUI::Notifier(leftSideBarToggle, MUIA_Selected, becomesTrue())
        .to(leftSideBarToggle)
        .setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_First), Notify);
    MUI::Notifier(leftSideBarToggle, MUIA_Selected, becomesFalse())
        .to(leftSideBarToggle)
        .setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_Last), Notify);
    MUI::Notifier(bottomPanelToggle, MUIA_Selected, everyTime()).to(bottomPanelItem).setChecked(Notify);
    MUI::Notifier(bottomPanelItem, MUIA_Menuitem_Checked, everyTime())
        .to(bottomPanelToggle)
        .setSelectedToTrigger(Notify);
    // Reacts to selection alone, so deselecting the button doesn't close the settings window.
    MUI::Notifier(gearButton, MUIA_Selected, becomesTrue())
        .to(WindowRegistry::instance().appSettings.root())
        .setOpen(true, Notify);
    MUI::Notifier(bottomPanelToggle, MUIA_Selected, becomesTrue())
        .to(bottomPanelToggle)
        .setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_First), Notify);
    MUI::Notifier(bottomPanelToggle, MUIA_Selected, becomesFalse())
        .to(bottomPanelToggle)
        .setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_Last), Notify);
}

// Runs the command for an id subscribed in the constructor. The repository is fetched anew for
// each command, so a command acts on the one that is current when the event arrives.
void Application::onEvent(int eventId)
{
    Git::ServiceManagerCore& git = Git::ServiceManager();
    EventBus& bus = EventBus::instance();
    switch (eventId) {
    case ReturnId::UndoLastCommit:
        undoLastCommit();
        break;
    case ReturnId::StageAllChanges:
        git.addAll(currentRepository());
        bus.publish(EventId::Refresh);
        break;
    case ReturnId::UnstageAllChanges:
        git.restoreAll(currentRepository());
        bus.publish(EventId::Refresh);
        break;
    case ReturnId::StashAllFiles:
        // Only opens the window; no git command runs and no event is published at this point.
        WindowRegistry::instance().stashAll.open();
        break;
    case ReturnId::ApplyLatestStash:
        git.stashApply(currentRepository());
        bus.publish(EventId::Refresh);
        break;
    case ReturnId::PopLatestStash:
        // Git's apply keeps the stash entry while a successful pop removes it, and the two
        // commands publish different events.
        git.stashPop(currentRepository());
        bus.publish(EventId::StashPopped);
        break;
    case ReturnId::DropAllStashes:
        dropAllStashes();
        break;
    default:
        break;
    }
}

// Undoes the newest commit after a confirmation and hands its message back for editing. The
// message has to be read before the undo, because afterwards the branch no longer ends in that
// commit.
void Application::undoLastCommit()
{
    // Gadgets count from 1 at the left, so "_Yes" gives 1 and goes on, while "_No" leaves before
    // git is touched.
    if (choiceRequest(*this, Text::Labels[UndoLastCommitTitle], Text::Messages[UndoLastCommitQuestion],
                      Text::Labels[YesNoGadgets]) != FirstGadget) {
        return;
    }
    Git::ServiceManagerCore& git = Git::ServiceManager();
    // The undone commit's whole message goes back into the commit box,
    // without the line breaks that git's log prints after it.
    std::string message = git.getLogMessage(currentRepository(), "");
    StringUtils::trimRight(message);
    // On failure the user sees an error and no event goes out, so the commit box keeps its
    // content.
    if (!git.undoLastCommit(currentRepository())) {
        messageRequest(*this, Text::Errors[UndoLastCommitFailed]);
        return;
    }
    EventBus& bus = EventBus::instance();
    bus.publish(EventId::Refresh);
    bus.publish(EventId::HistoryChanged);
    bus.publish(EventId::RestoreCommitMessage, StringEventArgument(message, false));
}

// Clears the whole stash list once the first gadget, "_Drop", is chosen; any other answer changes
// nothing and publishes nothing.
void Application::dropAllStashes()
{
    if (choiceRequest(*this, Text::Labels[DropAllStashesTitle], Text::Messages[DropAllStashesQuestion],
                      Text::Labels[DropCancelGadgets]) != FirstGadget) {
        return;
    }
    Git::ServiceManager().stashClear(currentRepository());
    EventBus::instance().publish(EventId::StashesChanged);
}

void Application::onStringEvent(int eventId, const StringEventArgument& argument)
{
    if (eventId == EventId::OpenUrl) {
        // The opener reaches openurl.library when it is open; without it
        // nothing happens and nothing is shown.
        openUrlWithOpener(argument.text);
    }
}

}  // namespace Components
