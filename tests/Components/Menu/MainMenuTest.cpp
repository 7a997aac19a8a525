/*
 * Checks the main menu in an application with one open window: its items and return ids at the
 * start, then how the remote address and the current branch change it. The tests publish bus
 * events, and the helpers read a new snapshot of the menu from the application each time, so the
 * state after each event is compared and not a kept one. The expected lists are built from a base
 * without host items plus what a known host adds. Items have their own enabled flags, independent
 * of the flag of the menu they are in.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Components/Menu/MainMenu.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"

namespace {

// MUI's reserved quit id, -1 as an unsigned 32-bit value.
constexpr ULONG MenuQuitId = 0xFFFFFFFFUL;
// Stands for a separator in the expected and the read lists, so that the position of the bars is
// compared too.
const std::string Bar = "-";

// The menu in an application with one open window, as the program has it.
class MainMenuTest : public ComponentFixture {
protected:
    MainMenuTest()
    {
        // The repository is current before the first address event, because the menu enables the
        // repository menus only with one and names it, here 'repo', in its log line.
        Repository* entry = RepositoryManagerCore::instance().add(Repository("repo", "Work:repo", Repository::Kind::Git));
        RepositoryManagerCore::instance().setCurrent(entry);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI::GroupBuilder().object().object(), TAG_DONE);
        // The menu member is already built when this constructor body runs, so its object can be
        // handed to the application here.
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, MUIA_Application_Menustrip,
                            menu.object(), TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        // Removes what was logged while setting up, so the tests see only the messages of their
        // own events.
        GitEvents::instance().clear();
    }

    const sim::MenuEntry& entry(const std::string& title) const
    {
        // Static, so that the returned reference outlives the call. Each call refills the vector,
        // which makes references from earlier calls invalid: read what you need, or copy it,
        // before calling entry, items or item again.
        static std::vector<sim::MenuEntry> menus;
        menus = inspector.menu(app);
        for (const sim::MenuEntry& m : menus) {
            if (m.title == title) {
                return m;
            }
        }
        // An unknown title throws, which gtest reports as a failure of the test, instead of
        // returning a reference to nothing.
        throw std::runtime_error("no menu " + title);
    }
    // The titles of a menu's items, a bar as "-".
    std::vector<std::string> items(const std::string& title) const
    {
        std::vector<std::string> result;
        for (const sim::MenuEntry& item : entry(title).items) {
            result.push_back(item.separator ? Bar : item.title);
        }
        return result;
    }
    // Returns a reference into the snapshot that entry holds, so the same limit applies: it is
    // good until the next lookup. The first item with the title is taken.
    const sim::MenuEntry& item(const std::string& menuTitle, const std::string& itemTitle) const
    {
        for (const sim::MenuEntry& candidate : entry(menuTitle).items) {
            if (candidate.title == itemTitle) {
                return candidate;
            }
        }
        throw std::runtime_error("no item " + itemTitle);
    }
    std::vector<bool> enabled(const std::vector<std::pair<std::string, std::string>>& which) const
    {
        std::vector<bool> result;
        for (const auto& [menuTitle, itemTitle] : which) {
            // The flag is copied at once, before the next lookup replaces the snapshot. Results
            // keep the order of the pairs.
            result.push_back(item(menuTitle, itemTitle).enabled);
        }
        return result;
    }
    std::vector<bool> repositoryMenusEnabled() const
    {
        std::vector<bool> result;
        // These four menus are switched together, depending on whether a repository is current.
        for (const char* title : {"Repository", "Changes", "Branch", "Stash"}) {
            result.push_back(entry(title).enabled);
        }
        return result;
    }

    static void remoteUrl(const std::string& address)
    {
        EventBus::instance().publish(EventId::RemoteUrlChanged, StringEventArgument(address, false));
    }
    static void branch(const std::string& local, const std::string& remote)
    {
        EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument(local, remote));
    }

    Components::MainMenu menu;
};

const std::vector<std::string> RepositoryWithoutHost = {
    "Pull", "Push", "Fetch", Bar, "Undo Last Commit", "Open in Shell", "Show in Ambient", "Open in Editor", Bar,
    "Repository Settings..."};

std::vector<std::string> repositoryWithHost(const std::string& host)
{
    // Copies the base without its last item, adds the host items and a bar, and puts the settings
    // back at the end. The 10 entries become 9 + 4 = 13, with the host items right after the
    // second bar.
    std::vector<std::string> items(RepositoryWithoutHost.begin(), RepositoryWithoutHost.end() - 1);
    items.insert(items.end(), {"View on " + host, "Create Issue on " + host, Bar, "Repository Settings..."});
    return items;
}

const std::vector<std::string> BranchWithoutHost = {
    "Switch Branch to...", Bar, "Merge Branch...", "Rebase Branch...", Bar, "Create Branch...",
    "Create Branch From...", Bar, "Rename Branch...", "Delete Branch...", Bar, "Publish Branch"};

std::vector<std::string> branchWithHost(const std::string& host, const std::string& request)
{
    // Here the host items go to the end, after a bar of their own: 12 base entries, the bar at
    // index 12 and the three items at 13 to 15. TheRemoteAddressDecidesTheHostItems relies on
    // these indexes.
    std::vector<std::string> items = BranchWithoutHost;
    items.insert(items.end(), {Bar, "Compare on " + host, "View Branch on " + host,
                               "Create " + request + " on " + host});
    return items;
}

// These stay disabled whatever address or branch is published; three of the tests check them after
// their events.
const std::vector<std::pair<std::string, std::string>> NeverEnabled = {
    {"Branch", "Merge Branch..."}, {"Branch", "Rebase Branch..."}, {"Help", "Quillmere"}, {"Help", "Report Issue"}};

TEST_F(MainMenuTest, StartsWithTheRepositoryMenusDisabledAndNoHostItems)
{
    std::vector<std::string> titles;
    for (const sim::MenuEntry& m : inspector.menu(app)) {
        titles.push_back(m.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Quillmere", "View", "Repository", "Changes", "Branch", "Stash",
                                                "Settings", "Help"}));
    EXPECT_EQ(repositoryMenusEnabled(), (std::vector<bool>{false, false, false, false}));
    for (const char* title : {"Quillmere", "View", "Settings", "Help"}) {
        EXPECT_TRUE(entry(title).enabled) << title;
    }

    // Every item with its return id, bars as 0.
    using Items = std::vector<std::pair<std::string, ULONG>>;
    // Right after construction the Branch menu ends with a bar behind "Publish Branch".
    // BranchWithoutHost, the list expected after an address without host items, has no such bar,
    // so it cannot be used for this comparison.
    const std::vector<std::pair<std::string, Items>> tree = {
        {"Quillmere",
         {{"Add Local Repository...", 1003}, {"Create New Repository...", 1004}, {"Clone Repository...", 1005},
          {Bar, 0}, {"Scan for Local Repositories...", 1006}, {Bar, 0}, {"What is New...", 1002}, {Bar, 0},
          {"About...", 1000}, {"About MUI...", 1001}, {Bar, 0}, {"Quit", MenuQuitId}}},
        {"View", {{"Left SideBar", 1007}, {"Bottom Panel", 1008}, {"Status Bar", 1009}}},
        {"Repository",
         {{"Pull", 1010}, {"Push", 1011}, {"Fetch", 1012}, {Bar, 0}, {"Undo Last Commit", 1014},
          {"Open in Shell", 1016}, {"Show in Ambient", 1017}, {"Open in Editor", 1018}, {Bar, 0},
          {"Repository Settings...", 1020}}},
        {"Changes",
         {{"Stage All Changes", 1021}, {"Unstage All Changes", 1022}, {"Discard All Changes", 1023}, {Bar, 0},
          {"Stash All Files...", 1034}}},
        {"Branch",
         {{"Switch Branch to...", 1013}, {Bar, 0}, {"Merge Branch...", 1024}, {"Rebase Branch...", 1025}, {Bar, 0},
          {"Create Branch...", 1026}, {"Create Branch From...", 1027}, {Bar, 0}, {"Rename Branch...", 1028},
          {"Delete Branch...", 1029}, {Bar, 0}, {"Publish Branch", 1030}, {Bar, 0}}},
        {"Stash", {{"Apply Latest Stash", 1035}, {"Pop Latest Stash", 1036}, {"Drop All Stashes...", 1037}}},
        {"Settings", {{"Quillmere...", 1038}, {Bar, 0}, {"Git Config Global...", 1039}}},
        {"Help",
         {{"Quillmere", 1040}, {"Project Page", 1042}, {"Tutorials on YouTube", 1043}, {Bar, 0}, {"Git Help", 1041},
          {Bar, 0}, {"Report Issue", 1044}}},
    };
    for (const auto& [title, expected] : tree) {
        Items actual;
        for (const sim::MenuEntry& i : entry(title).items) {
            // Separators are compared with their user data as well, which has to be 0, so that a
            // bar carries no return id.
            actual.emplace_back(i.separator ? Bar : i.title, i.userData);
        }
        EXPECT_EQ(actual, expected) << title;
    }
    // The panes are shown at the start, so their items begin checked.
    for (const char* check : {"Left SideBar", "Bottom Panel", "Status Bar"}) {
        EXPECT_TRUE(item("View", check).checked) << check;
    }
    EXPECT_EQ(enabled(NeverEnabled), std::vector<bool>(4, false));
    // The item's own flag is on although the Branch menu around it is still disabled; both are
    // needed before a user can choose it.
    EXPECT_TRUE(item("Branch", "Publish Branch").enabled);

    // Quit hands back MUI's quit id.
    ASSERT_TRUE(driver.chooseMenu(app, std::vector<std::string>{"Quillmere", "Quit"}));
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG>{MenuQuitId});
}

TEST_F(MainMenuTest, TheRemoteAddressDecidesTheHostItems)
{
    // One address event and the complete state expected after it.
    struct Case {
        std::string name;
        std::string address;
        bool repository;
        std::vector<std::string> repositoryItems;
        std::vector<std::string> branchItems;
        std::string log;  // empty: none
        bool branchHostItemsEnabled;
    };
    // Shortens the rows for GitHub addresses, which differ only in address and name. Both the ssh
    // and the https form lead to the same items, the same log line and enabled branch items.
    const auto github = [](const std::string& address, const std::string& name) {
        return Case{name, address, true, repositoryWithHost("GitHub"), branchWithHost("GitHub", "Pull Request"),
                    "'repo' is the GitHub repository!", true};
    };
    // In this order, so that every kind of address follows a known host and
    // an empty one: each removes only what is in the menus.
    const std::vector<Case> cases = {
        github("git@github.com:owner/repo.git", "GitHub right after construction"),
        github("https://github.com/owner/repo.git", "GitHub again"),
        {"empty", "", true, RepositoryWithoutHost, BranchWithoutHost, "", false},
        {"GitLab after empty", "https://gitlab.com/group/repo.git", true, repositoryWithHost("GitLab"),
         branchWithHost("GitLab", "Merge Request"), "'repo' is the GitLab repository!", true},
        {"another host", "git@example.org:owner/repo.git", true, RepositoryWithoutHost, BranchWithoutHost, "",
         false},
        {"Bitbucket", "https://bitbucket.org/owner/repo.git", true, repositoryWithHost("Bitbucket"),
         branchWithHost("Bitbucket", "Pull Request"), "'repo' is the Bitbucket repository!", false},
        // A known host's address that gives no page: no items at all.
        {"GitHub with a user other than git", "me@github.com:owner/repo.git", true, RepositoryWithoutHost,
         BranchWithoutHost, "", false},
        github("https://github.com/owner/repo.git", "GitHub once more"),
        {"GitHub with too many path parts", "https://github.com/a/b/c/d.git", true, RepositoryWithoutHost,
         BranchWithoutHost, "", false},
        {"not an address", "no address at all", true, RepositoryWithoutHost, BranchWithoutHost, "", false},
        {"no repository", "", false, RepositoryWithoutHost, BranchWithoutHost, "", false},
    };
    // One menu object goes through the whole list, so each row also tests the change from the row
    // before. After "GitHub again", for example, the empty address has to take out the GitHub
    // items, and "GitLab after empty" has to add its own to menus that have none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.repository) {
            // The current repository is not set again afterwards, so the row without one has to
            // stay last.
            RepositoryManagerCore::instance().setCurrent(nullptr);
        }
        // Cleared before the event, so that the log comparison below sees the message of this
        // address alone.
        GitEvents::instance().clear();
        remoteUrl(c.address);
        // The repository decides, not the address: text that is no address at all still leaves the
        // four menus enabled.
        EXPECT_EQ(repositoryMenusEnabled(), std::vector<bool>(4, c.repository));
        EXPECT_EQ(items("Repository"), c.repositoryItems);
        EXPECT_EQ(items("Branch"), c.branchItems);
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogInfo),
                  c.log.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.log});
        // Only lists with a host are longer than the 12 base entries, so the indexes 13 to 15 are
        // read only when they exist. Bitbucket's three items are expected disabled at this point,
        // those of GitHub and GitLab enabled.
        if (c.branchItems.size() > BranchWithoutHost.size()) {
            EXPECT_EQ(enabled({{"Branch", c.branchItems[13]}, {"Branch", c.branchItems[14]},
                               {"Branch", c.branchItems[15]}}),
                      std::vector<bool>(3, c.branchHostItemsEnabled));
        }
        // Checked in each round, so that a protocol error is reported under the address that
        // caused it.
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }
    EXPECT_EQ(enabled(NeverEnabled), std::vector<bool>(4, false));
}

TEST_F(MainMenuTest, TheUpstreamDecidesPublishAndTheBranchHostItems)
{
    // Comes first, because the three host items exist only after a known address; without it the
    // lookup would throw.
    remoteUrl("git@github.com:owner/repo.git");
    const std::vector<std::pair<std::string, std::string>> upstreamItems = {
        {"Branch", "Publish Branch"},
        {"Branch", "Compare on GitHub"},
        {"Branch", "View Branch on GitHub"},
        {"Branch", "Create Pull Request on GitHub"}};
    struct Case {
        std::string local;
        std::string remote;
        std::vector<bool> enabled;  // Publish, then the three host items
    };
    // Both names are needed for a published branch. With "main" and no remote, Publish is enabled
    // and the host items are not; with "origin/main" added it is the other way round. An empty
    // local name counts as unpublished even when a remote is given. The rows are not reset, so the
    // last one also shows that the items are switched back.
    const Case cases[] = {
        {"main", "", {true, false, false, false}},
        {"main", "origin/main", {false, true, true, true}},
        {"", "origin/main", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local + "|" + c.remote);
        branch(c.local, c.remote);
        EXPECT_EQ(enabled(upstreamItems), c.enabled);
    }
    EXPECT_EQ(enabled(NeverEnabled), std::vector<bool>(4, false));
}

TEST_F(MainMenuTest, TheBranchHostItemsFollowTheLastOfTheTwoEvents)
{
    const std::vector<std::pair<std::string, std::string>> hostItems = {
        {"Branch", "Compare on Bitbucket"}, {"Branch", "View Branch on Bitbucket"},
        {"Branch", "Create Pull Request on Bitbucket"}};
    remoteUrl("https://bitbucket.org/owner/repo.git");
    // A Bitbucket address leaves its items disabled until a branch event with an upstream comes.
    EXPECT_EQ(enabled(hostItems), std::vector<bool>(3, false));
    branch("main", "origin/main");
    EXPECT_EQ(enabled(hostItems), std::vector<bool>(3, true));
    remoteUrl("https://bitbucket.org/owner/repo.git");
    // The same address again disables them once more: the earlier branch event is not remembered
    // across an address event.
    EXPECT_EQ(enabled(hostItems), std::vector<bool>(3, false));
    branch("main", "origin/main");
    EXPECT_EQ(enabled(hostItems), std::vector<bool>(3, true));

    // A GitHub address enables them whatever the branch said before.
    branch("main", "");
    // The branch event before this one has no remote and would leave the host items disabled. They
    // are enabled all the same, because for GitHub the address event that comes last enables them
    // itself.
    remoteUrl("git@github.com:owner/repo.git");
    EXPECT_TRUE(item("Branch", "Compare on GitHub").enabled);
    // The items now come back from the menu.
    ASSERT_TRUE(driver.chooseMenu(app, std::vector<std::string>{"Branch", "Compare on GitHub"}));
    ASSERT_TRUE(driver.chooseMenu(app, std::vector<std::string>{"Repository", "Fetch"}));
    // Both choices wait in the application and are taken together, in the order they were made:
    // the compare item, then Fetch.
    EXPECT_EQ(driver.takeReturnIds(app), (std::vector<ULONG>{1031, 1012}));
}

}  // namespace
