/*
 * Builds the menu strip and keeps its state in line with the current repository, its remote
 * address and its branch. Most items are made once and then belong to their menus. The items that
 * name a git host are kept as members and move in and out: RemoteUrlChanged removes them, retitles
 * them and puts them back only for a recognised host, while CurrentBranchChanged sets which branch
 * items are usable. Three flags record which of these objects are inside a menu, and the
 * destructor relies on them to dispose of the rest.
 */
#include "Components/Menu/MainMenu.hpp"

#include <proto/muimaster.h>

#include "AOS/SafeFormat.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/TypedRemote.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenuitemBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

namespace {

// Text::Labels entries.
enum Label : int {
    // The values are positions in Text::Labels, so a label inserted into that table shifts every
    // later one and these numbers must follow.
    AddLocalRepository = 5,
    CreateNewRepository = 6,
    CloneRepository = 7,
    ScanForLocalRepositories = 8,
    PullRequest = 74,
    MergeRequest = 75,
    ApplicationMenu = 114,
    ViewMenu = 115,
    RepositoryMenu = 116,
    ChangesMenu = 117,
    BranchMenu = 118,
    StashMenu = 119,
    SettingsMenu = 120,
    HelpMenu = 121,
    WhatIsNew = 122,
    About = 123,
    AboutMui = 124,
    Quit = 125,
    LeftSideBar = 126,
    BottomPanel = 127,
    StatusBar = 128,
    Pull = 129,
    Push = 130,
    Fetch = 131,
    SwitchBranch = 132,
    UndoLastCommit = 133,
    OpenInShell = 134,
    ShowInAmbient = 135,
    OpenInEditor = 136,
    ViewOnHost = 137,
    CreateIssueOnHost = 138,
    RepositorySettings = 139,
    StageAllChanges = 140,
    UnstageAllChanges = 141,
    DiscardAllChanges = 142,
    MergeBranch = 143,
    RebaseBranch = 144,
    CreateBranch = 145,
    CreateBranchFrom = 146,
    RenameBranch = 147,
    DeleteBranch = 148,
    PublishBranch = 149,
    CompareOnHost = 150,
    ViewBranchOnHost = 151,
    CreateRequestOnHost = 152,
    StashAllFiles = 153,
    ApplyLatestStash = 154,
    PopLatestStash = 155,
    DropAllStashes = 156,
    AppSettings = 157,
    GitConfigGlobal = 158,
    AppHelp = 159,
    GitHelp = 160,
    ProjectPage = 161,
    Tutorials = 162,
    ReportIssue = 163,
};

constexpr int HostRepositoryMessage = 65;  // Text::Messages: "'{}' is the {} repository!"
// Never meant to be seen: the two items that start with it leave the menu in the constructor and
// get a real title before they return.
constexpr const char* PlaceholderTitle = "---";

// The ReturnId goes in as user data, which is also the key by which Application finds the View
// menu and About MUI items.
MUI::Menuitem item(int label, int returnId)
{
    return MUI::Menuitem::Item(Text::Labels[label], static_cast<ULONG>(returnId));
}

// For commands that can't be chosen. Nothing in this class enables such an item later, so it stays
// grey even while its menu is enabled.
MUI::Menuitem disabledItem(int label, int returnId)
{
    return MUI::MenuitemBuilder()
        .tagTitle(Text::Labels[label])
        .tagUserData(static_cast<ULONG>(returnId))
        .tagEnabled(false)
        .object();
}

// Starts checked and flips on each choice. Application's notifications on the checked state then
// show or hide the matching pane.
MUI::Menuitem checkItem(int label, int returnId)
{
    return MUI::MenuitemBuilder()
        .tagTitle(Text::Labels[label])
        .tagUserData(static_cast<ULONG>(returnId))
        .tagCheckit(true)
        .tagToggle(true)
        .tagChecked(true)
        .object();
}

// A host item: MUI copies every title set later.
MUI::Menuitem hostItem(const std::string& title, int returnId)
{
    return MUI::MenuitemBuilder()
        .tagTitle(title)
        .tagUserData(static_cast<ULONG>(returnId))
        .tagCopyStrings(true)
        .object();
}

MUI::Menuitem bar()
{
    return MUI::Menuitem::Separator();
}

}  // namespace

// Creates every object, including the host items, inside the menus and then takes the host items
// out again, so from then on they are only moved and never made anew.
MainMenu::MainMenu()
{
    applicationMenu = MUI::MenuBuilder()
                          .tagTitle(Text::Labels[ApplicationMenu])
                          .tagChild(item(AddLocalRepository, ReturnId::AddLocalRepository))
                          .tagChild(item(CreateNewRepository, ReturnId::CreateNewRepository))
                          .tagChild(item(CloneRepository, ReturnId::CloneRepository))
                          .tagChild(bar())
                          .tagChild(item(ScanForLocalRepositories, ReturnId::ScanForLocalRepositories))
                          .tagChild(bar())
                          .tagChild(item(WhatIsNew, ReturnId::WhatIsNew))
                          .tagChild(bar())
                          .tagChild(item(About, ReturnId::About))
                          .tagChild(item(AboutMui, ReturnId::AboutMui))
                          .tagChild(bar())
                          .tagChild(item(Quit, ReturnId::Quit))
                          .object();
    viewMenu = MUI::MenuBuilder()
                   .tagTitle(Text::Labels[ViewMenu])
                   .tagChild(checkItem(LeftSideBar, ReturnId::ToggleLeftSideBar))
                   .tagChild(checkItem(BottomPanel, ReturnId::ToggleBottomPanel))
                   .tagChild(checkItem(StatusBar, ReturnId::ToggleStatusBar))
                   .object();

    // These four are made ahead of the menu and kept as members, because later calls need them:
    // the first as the fixed anchor for inserts, the others to be moved in and out.
    repositoryHostSeparatorBefore = bar();
    viewOnHost = hostItem(PlaceholderTitle, ReturnId::ViewOnHost);
    createIssueOnHost = hostItem(PlaceholderTitle, ReturnId::CreateIssueOnHost);
    repositoryHostSeparatorAfter = bar();
    repositoryMenu = MUI::MenuBuilder()
                         .tagTitle(Text::Labels[RepositoryMenu])
                         .tagChild(item(Pull, ReturnId::Pull))
                         .tagChild(item(Push, ReturnId::Push))
                         .tagChild(item(Fetch, ReturnId::Fetch))
                         .tagChild(bar())
                         .tagChild(item(UndoLastCommit, ReturnId::UndoLastCommit))
                         .tagChild(item(OpenInShell, ReturnId::OpenInShell))
                         .tagChild(item(ShowInAmbient, ReturnId::ShowInAmbient))
                         .tagChild(item(OpenInEditor, ReturnId::OpenInEditor))
                         .tagChild(repositoryHostSeparatorBefore)
                         .tagChild(viewOnHost)
                         .tagChild(createIssueOnHost)
                         .tagChild(repositoryHostSeparatorAfter)
                         .tagChild(item(RepositorySettings, ReturnId::RepositorySettings))
                         .object();
    changesMenu = MUI::MenuBuilder()
                      .tagTitle(Text::Labels[ChangesMenu])
                      .tagChild(item(StageAllChanges, ReturnId::StageAllChanges))
                      .tagChild(item(UnstageAllChanges, ReturnId::UnstageAllChanges))
                      .tagChild(item(DiscardAllChanges, ReturnId::DiscardAllChanges))
                      .tagChild(bar())
                      .tagChild(item(StashAllFiles, ReturnId::StashAllFiles))
                      .object();

    // Kept as a member for two uses: it is switched by the branch's upstream, and it is the anchor
    // behind which the branch host items are inserted.
    publishBranch = item(PublishBranch, ReturnId::PublishBranch);
    branchHostSeparator = bar();
    compareOnHost = hostItem(Text::Labels[CompareOnHost], ReturnId::CompareOnHost);
    viewBranchOnHost = hostItem(Text::Labels[ViewBranchOnHost], ReturnId::ViewBranchOnHost);
    createRequestOnHost = hostItem(Text::Labels[CreateRequestOnHost], ReturnId::CreatePullRequestOnHost);
    branchMenu = MUI::MenuBuilder()
                     .tagTitle(Text::Labels[BranchMenu])
                     .tagChild(item(SwitchBranch, ReturnId::SwitchBranch))
                     .tagChild(bar())
                     .tagChild(disabledItem(MergeBranch, ReturnId::MergeBranch))
                     .tagChild(disabledItem(RebaseBranch, ReturnId::RebaseBranch))
                     .tagChild(bar())
                     .tagChild(item(CreateBranch, ReturnId::CreateBranch))
                     .tagChild(item(CreateBranchFrom, ReturnId::CreateBranchFrom))
                     .tagChild(bar())
                     .tagChild(item(RenameBranch, ReturnId::RenameBranch))
                     .tagChild(item(DeleteBranch, ReturnId::DeleteBranch))
                     .tagChild(bar())
                     .tagChild(publishBranch)
                     .tagChild(branchHostSeparator)
                     .tagChild(compareOnHost)
                     .tagChild(viewBranchOnHost)
                     .tagChild(createRequestOnHost)
                     .object();
    stashMenu = MUI::MenuBuilder()
                    .tagTitle(Text::Labels[StashMenu])
                    .tagChild(item(ApplyLatestStash, ReturnId::ApplyLatestStash))
                    .tagChild(item(PopLatestStash, ReturnId::PopLatestStash))
                    .tagChild(item(DropAllStashes, ReturnId::DropAllStashes))
                    .object();
    settingsMenu = MUI::MenuBuilder()
                       .tagTitle(Text::Labels[SettingsMenu])
                       .tagChild(item(AppSettings, ReturnId::AppSettings))
                       .tagChild(bar())
                       .tagChild(item(GitConfigGlobal, ReturnId::GitConfigGlobal))
                       .object();
    helpMenu = MUI::MenuBuilder()
                   .tagTitle(Text::Labels[HelpMenu])
                   .tagChild(disabledItem(AppHelp, ReturnId::AppHelp))
                   .tagChild(item(ProjectPage, ReturnId::ProjectPage))
                   .tagChild(item(Tutorials, ReturnId::Tutorials))
                   .tagChild(bar())
                   .tagChild(item(GitHelp, ReturnId::GitHelp))
                   .tagChild(bar())
                   .tagChild(disabledItem(ReportIssue, ReturnId::ReportIssue))
                   .object();
    // The order of the children is the order of the menus on screen. The menus now belong to the
    // strip, and whatever is inside them is disposed of with it.
    strip = MUI::MenustripBuilder()
                .tagChild(applicationMenu)
                .tagChild(viewMenu)
                .tagChild(repositoryMenu)
                .tagChild(changesMenu)
                .tagChild(branchMenu)
                .tagChild(stashMenu)
                .tagChild(settingsMenu)
                .tagChild(helpMenu)
                .object();

    // No repository is known yet, so the menus that act on one stay disabled until a
    // RemoteUrlChanged event arrives with a repository current.
    setRepositoryMenusEnabled(false);
    // The host items wait outside the menus; the separator in front of the
    // branch host items stays at the end of the Branch menu until the first
    // address arrives.
    repositoryMenu.Remove(viewOnHost).Remove(createIssueOnHost).Remove(repositoryHostSeparatorAfter);
    // Each flag must change together with its Remove or Insert. A flag that wrongly says "in the
    // menu" would leak the object, and the opposite would dispose of it twice.
    repositoryHostItemsInMenu = false;
    branchMenu.Remove(compareOnHost).Remove(viewBranchOnHost).Remove(createRequestOnHost);
    branchHostItemsInMenu = false;

    // Done last, so an event can't reach a menu that is still being built.
    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::RemoteUrlChanged, static_cast<StringEventHandler*>(this));
    bus.subscribe(EventId::CurrentBranchChanged, static_cast<BranchEventHandler*>(this));
}

MainMenu::~MainMenu()
{
    disposeItemsOutOfMenus();
}

// MUI disposes of children along with their parent, but an item that was removed has no parent any
// more, so it has to be disposed of here. Anything still inside a menu must be left alone.
void MainMenu::disposeItemsOutOfMenus()
{
    if (!repositoryHostItemsInMenu) {
        for (const MUI::Menuitem* loose : {&viewOnHost, &createIssueOnHost, &repositoryHostSeparatorAfter}) {
            MUI_DisposeObject(loose->object());
        }
    }
    // The separator has a flag of its own because the constructor leaves it in the menu while the
    // three items behind it are already out.
    if (!branchHostSeparatorInMenu) {
        MUI_DisposeObject(branchHostSeparator.object());
    }
    if (!branchHostItemsInMenu) {
        for (const MUI::Menuitem* loose : {&compareOnHost, &viewBranchOnHost, &createRequestOnHost}) {
            MUI_DisposeObject(loose->object());
        }
    }
}

// Disabling a menu makes its items unusable as a whole without changing their own enabled state,
// so settings such as that of publishBranch survive.
void MainMenu::setRepositoryMenusEnabled(bool enabled)
{
    for (MUI::Menu* menu : {&repositoryMenu, &changesMenu, &branchMenu, &stashMenu}) {
        menu->setEnabled(enabled);
    }
}

// Called from two sides, for a new remote address and for a new branch; the later call decides. It
// works on items outside the menu too, and the state is still there when they are inserted.
void MainMenu::setBranchHostItemsEnabled(bool enabled)
{
    for (MUI::Menuitem* hostItem : {&compareOnHost, &viewBranchOnHost, &createRequestOnHost}) {
        hostItem->setEnabled(enabled);
    }
}

// Publishing and the host pages exclude each other: a branch without an upstream can be published
// but has no page to compare or view, and one with an upstream is the reverse.
void MainMenu::setUpstreamItemsEnabled(bool hasUpstream)
{
    publishBranch.setEnabled(!hasUpstream);
    setBranchHostItemsEnabled(hasUpstream);
}

// Brings both menus to the state without host items, whatever they held before. The flags make a
// second call harmless, since only objects that are inside a menu are removed.
void MainMenu::takeOutHostItems()
{
    if (repositoryHostItemsInMenu) {
        repositoryMenu.Remove(viewOnHost).Remove(createIssueOnHost).Remove(repositoryHostSeparatorAfter);
        repositoryHostItemsInMenu = false;
    }
    if (branchHostSeparatorInMenu) {
        branchMenu.Remove(branchHostSeparator);
        branchHostSeparatorInMenu = false;
    }
    if (branchHostItemsInMenu) {
        branchMenu.Remove(compareOnHost).Remove(viewBranchOnHost).Remove(createRequestOnHost);
        branchHostItemsInMenu = false;
    }
}

// Rebuilds the host part of both menus for a new remote address. The old items always come out
// first, so neither an empty address nor an unknown host leaves the previous host's titles behind,
// and a known host never gets its items inserted twice.
void MainMenu::updateHostItems(const std::string& address)
{
    takeOutHostItems();
    if (address.empty()) {
        // Without a remote the branch items are out of the menu and disabled as well.
        setBranchHostItemsEnabled(false);
        return;
    }

    const Repository& repository = RepositoryManagerCore::instance().getCurrent();
    const Git::TypedRemote::Url url(address);
    using Type = Git::TypedRemote::Type;
    // Only an address that gives a page of a known host gets the items.
    if (url.getHostWebUrl().empty()) {
        return;
    }

    const std::string hostName = url.getHostName();
    // GitLab calls it a merge request; for every other type the pull request label is used.
    const std::string& requestName = Text::Labels[url.type == Type::GitLab ? MergeRequest : PullRequest];
    // Each formatted title is a temporary that ends with its statement. That works because
    // hostItem() had MUI copy titles; an item from item() would be left pointing at freed text.
    viewOnHost.setTitle(safeFormat(Text::Labels[ViewOnHost], hostName));
    createIssueOnHost.setTitle(safeFormat(Text::Labels[CreateIssueOnHost], hostName));
    compareOnHost.setTitle(safeFormat(Text::Labels[CompareOnHost], hostName));
    viewBranchOnHost.setTitle(safeFormat(Text::Labels[ViewBranchOnHost], hostName));
    // This label takes two values, the request's name first and the host's second, so a translated
    // text has to keep both places.
    createRequestOnHost.setTitle(safeFormat(Text::Labels[CreateRequestOnHost], requestName, hostName));

    // literalText() is applied to the repository's name so that escape characters in it are shown
    // and not obeyed.
    EventBus::instance().publish(
        EventId::LogInfo,
        StringEventArgument(safeFormat(Text::Messages[HostRepositoryMessage], literalText(repository.name), hostName), true));

    // Each insert goes directly after the anchor, so the last one inserted
    // comes first.
    repositoryMenu.Insert(repositoryHostSeparatorAfter, repositoryHostSeparatorBefore)
        .Insert(createIssueOnHost, repositoryHostSeparatorBefore)
        .Insert(viewOnHost, repositoryHostSeparatorBefore);
    repositoryHostItemsInMenu = true;
    // Inserted in reverse: after createRequestOnHost, viewBranchOnHost, compareOnHost and the
    // separator have each gone directly behind publishBranch, the menu reads publish, separator,
    // compare, view, create request.
    branchMenu.Insert(createRequestOnHost, publishBranch)
        .Insert(viewBranchOnHost, publishBranch)
        .Insert(compareOnHost, publishBranch)
        .Insert(branchHostSeparator, publishBranch);
    branchHostItemsInMenu = true;
    branchHostSeparatorInMenu = true;

    // For Bitbucket the three branch items are shown but disabled here; the Repository menu's host
    // items stay usable for it.
    setBranchHostItemsEnabled(url.type != Type::Bitbucket);
}

void MainMenu::onStringEvent(int eventId, const StringEventArgument& argument)
{
    if (eventId != EventId::RemoteUrlChanged) {
        return;
    }
    // Depends on the repository and not on the address: a repository without a remote gets its
    // menus enabled but no host items.
    setRepositoryMenusEnabled(RepositoryManagerCore::instance().current() != nullptr);
    updateHostItems(argument.text);
}

// Decides whether the current branch counts as having an upstream.
void MainMenu::onBranchEvent(int eventId, const BranchEventArgument& argument)
{
    if (eventId == EventId::CurrentBranchChanged) {
        // Both names are needed: "main" with "origin/main" enables the host items and disables
        // publishing, while "main" with an empty remote name does the opposite.
        setUpstreamItemsEnabled(!argument.localBranch.empty() && !argument.remoteBranch.empty());
    }
}

}  // namespace Components
