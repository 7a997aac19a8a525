/*
 * Drives the complete main window with menu choices, clicks and bus events, then compares what the
 * inspector sees, what the bus carried and what the git repository on disk holds. The fixture
 * makes a repository with one commit, then builds and opens the window; tests that run git
 * commands call openRepository first to make that repository current. A choice made through choose
 * has its return ids published at once, so the handlers have finished when it returns. Answers to
 * requesters are queued before the action that opens them, since the requester is answered while
 * the handler runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AOS/OpenURLBaseScope.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "MainWindowTree.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

// MUI's reserved quit id is -1, which reads as this value in an unsigned 32-bit ULONG.
constexpr ULONG QuitId = 0xFFFFFFFFUL;

// The whole main window in its application, opened, on a repository with
// one commit.
class ApplicationTest : public ComponentFixture {
protected:
    // Runs before SetUp, so the repository and its commit exist before the window tree is built.
    // The id that commitAll returns is kept to prove later that HEAD went back to this commit, or
    // did not move.
    ApplicationTest()
    {
        git.init();
        git.write("a.txt", "one\n");
        firstCommit = git.commitAll("first");
    }

    void SetUp() override
    {
        // The optional delays building the MUI objects until here, after the constructor has
        // prepared the repository.
        tree.emplace();
        app = tree->application.object();
        window = tree->appWindow.object();
        MUI::ApplicationContextCore::instance().setApplication(app);
        openWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a window
        // that did not open.
        ASSERT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    }

    void openRepository()
    {
        // The order counts: the address event comes after setCurrent, because the menus are
        // enabled only for a current repository.
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        repositories.setCurrent(repositories.add(git.repository()));
        // The monitor's address event enables the repository menus.
        EventBus::instance().publish(EventId::RemoteUrlChanged, StringEventArgument("", false));
        // Emptied last, so that what opening the repository logs or publishes is not counted as
        // the work of the command under test.
        GitEvents::instance().clear();
        recorder.clear();
    }

    // A menu choice as the run loop passes it on: the ids it returns are
    // published.
    void choose(const std::string& menu, const std::string& item)
    {
        // A failed assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(driver.chooseMenu(app, std::vector<std::string>{menu, item})) << item;
        // Taking the ids also removes them from the application, so a second choice in the same
        // test does not publish the first one again. Return ids and event ids go over the same bus
        // as plain ints.
        for (const ULONG id : driver.takeReturnIds(app)) {
            EventBus::instance().publish(static_cast<int>(id));
        }
    }

    // Holds what the program logged since the last clear. Git calls made through the fixture are
    // not in it, so an empty list means that the program logged no command even if the test itself
    // ran git.
    std::vector<std::string> gitCommands() const { return GitEvents::instance().texts(EventId::LogCommand); }
    std::string status() const { return git.git({"status", "--porcelain"}); }
    std::string stashes() const { return git.git({"stash", "list"}); }

    // Searches by user data, where the menu items carry their return ids, so the lookup does not
    // depend on titles. MUI gives 0, here a null pointer, when no object matches.
    Object* menuItem(ULONG returnId) const
    {
        return reinterpret_cast<Object*>(DoMethod(tree->application.object(), MUIM_FindUData, returnId));
    }

    // Declared before the tree and therefore destroyed after it: the panes are gone before the
    // repository they worked on.
    GitFixture git;
    std::string firstCommit;
    std::optional<MainWindowTree> tree;
    // Only these five events are recorded, in the order they are published. An exact comparison of
    // ids() therefore also fails on an extra or repeated one of them, but says nothing about other
    // events.
    EventRecorder recorder{EventId::Refresh, EventId::StashesChanged, EventId::HistoryChanged, EventId::StashPopped,
                           EventId::RestoreCommitMessage};
};

// The side bar and the bottom panel can each be switched from the menu or by a toggle button, and
// the way not used has to follow. The status bar is switched from the menu only.
TEST_F(ApplicationTest, MenuTogglesAndPanesFollowEachOther)
{
    Object* leftItem = menuItem(ReturnId::ToggleLeftSideBar);
    Object* bottomItem = menuItem(ReturnId::ToggleBottomPanel);
    Object* statusItem = menuItem(ReturnId::ToggleStatusBar);
    Object* leftToggle = tree->topNavBar.leftSideBarToggle().object();
    Object* bottomToggle = tree->bottomPanelToggle();
    Object* left = tree->leftSideBar.object();
    Object* bottom = tree->bottomPanel.object();
    Object* statusBar = tree->statusBar.object();

    // Per pane: the menu's check, the toggle's state and page, the pane.
    struct Pane {
        bool checked;
        bool selected;
        LONG page;
        bool shown;
    };
    // Reads the live attributes on each call, so it has to be called after the action and not kept
    // from before it.
    const auto left_ = [&] {
        return Pane{inspector.get(leftItem, MUIA_Menuitem_Checked) == 1, inspector.get(leftToggle, MUIA_Selected) == 1,
                    static_cast<LONG>(inspector.get(leftToggle, MUIA_Group_ActivePage)),
                    inspector.get(left, MUIA_ShowMe) == 1};
    };
    const auto bottom_ = [&] {
        return Pane{inspector.get(bottomItem, MUIA_Menuitem_Checked) == 1,
                    inspector.get(bottomToggle, MUIA_Selected) == 1,
                    static_cast<LONG>(inspector.get(bottomToggle, MUIA_Group_ActivePage)),
                    inspector.get(bottom, MUIA_ShowMe) == 1};
    };
    const auto same = [](const Pane& a, const Pane& b) {
        return a.checked == b.checked && a.selected == b.selected && a.page == b.page && a.shown == b.shown;
    };
    // Page 0 of a toggle goes with a shown pane, page 1 with a hidden one. A half-updated pane,
    // say hidden but still checked in the menu, equals neither constant.
    const Pane on{true, true, 0, true};
    const Pane off{false, false, 1, false};

    struct Case {
        std::string action;
        std::function<sim::Result()> act;
        Pane left;
        Pane bottom;
        bool statusShown;
    };
    // The rows form one sequence without a reset between them: each starts from the state the row
    // before left. "toggle hides it", for example, needs the side bar that "menu shows it" brought
    // back, and expects left to go from on to off while bottom stays on. Moving or removing a row
    // changes what the next ones must expect.
    const std::vector<Case> cases = {
        {"start", [] { return sim::Result::done(); }, on, on, true},
        {"menu hides the left side bar", [&] { return driver.chooseMenu(app, {"View", "Left SideBar"}); }, off, on,
         true},
        {"menu shows it", [&] { return driver.chooseMenu(app, {"View", "Left SideBar"}); }, on, on, true},
        {"toggle hides it", [&] { return driver.click(leftToggle); }, off, on, true},
        {"toggle shows it", [&] { return driver.click(leftToggle); }, on, on, true},
        {"menu hides the bottom panel", [&] { return driver.chooseMenu(app, {"View", "Bottom Panel"}); }, on, off,
         true},
        {"menu shows it", [&] { return driver.chooseMenu(app, {"View", "Bottom Panel"}); }, on, on, true},
        {"toggle hides it", [&] { return driver.click(bottomToggle); }, on, off, true},
        {"toggle shows it", [&] { return driver.click(bottomToggle); }, on, on, true},
        {"menu hides the status bar", [&] { return driver.chooseMenu(app, {"View", "Status Bar"}); }, on, on, false},
        {"menu shows it", [&] { return driver.chooseMenu(app, {"View", "Status Bar"}); }, on, on, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Fatal, because the later rows would start from the wrong state. No return ids are taken
        // or published in this loop, so the panes must follow without the run loop's part.
        ASSERT_TRUE(c.act());
        EXPECT_TRUE(same(left_(), c.left));
        EXPECT_TRUE(same(bottom_(), c.bottom));
        EXPECT_EQ(inspector.get(statusItem, MUIA_Menuitem_Checked) == 1, c.statusShown);
        EXPECT_EQ(inspector.get(statusBar, MUIA_ShowMe) == 1, c.statusShown);
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }
    // The toggle buttons' pages show the pane state to the user.
    ASSERT_TRUE(driver.click(leftToggle));
    EXPECT_FALSE(inspector.visible(left));
    // Child 1 is the page expected while the pane is hidden, matching page 1 in the off state.
    EXPECT_TRUE(inspector.visible(inspector.children(leftToggle).at(1)));
    // Takes out ids still waiting in the application; here they are not published.
    driver.takeReturnIds(app);
}

TEST_F(ApplicationTest, TheCloseGadgetAsksToQuitAndAboutMuiNamesTheMainWindow)
{
    ASSERT_TRUE(driver.closeWindow(window));
    // The gadget only hands the quit id to the run loop; the window stays open, as the next check
    // shows.
    EXPECT_EQ(driver.takeReturnIds(app), std::vector<ULONG>{QuitId});
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 1u);

    driver.answerRequester("OK");
    ASSERT_TRUE(driver.chooseMenu(app, {"Quillmere", "About MUI..."}));
    ASSERT_FALSE(inspector.requesters().empty());
    EXPECT_EQ(inspector.requesters().back().title, "About MUI");
    EXPECT_TRUE(inspector.requesters().back().answered);
    // One entry proves that the choice opened the about window once; its fields tell which
    // application and reference window were passed.
    ASSERT_EQ(inspector.aboutLog().size(), 1u);
    EXPECT_EQ(inspector.aboutLog().front().app, app);
    EXPECT_EQ(inspector.aboutLog().front().window, window);
    driver.takeReturnIds(app);
}

TEST_F(ApplicationTest, TheGearButtonOpensTheSettingsEveryTime)
{
    Object* settings = WindowRegistry::instance().appSettings.object();
    // The second round catches a button that works only once, such as one whose notification needs
    // a changed value. The window is closed by attribute in between, so both rounds start from a
    // closed window.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(inspector.get(settings, MUIA_Window_Open), 0u);
        ASSERT_TRUE(driver.click(tree->gearButton()));
        EXPECT_EQ(inspector.get(settings, MUIA_Window_Open), 1u);
        SetAttrs(settings, MUIA_Window_Open, FALSE, TAG_DONE);
    }
}

TEST_F(ApplicationTest, UndoLastCommitAsksFirst)
{
    // The second commit is made before the repository is opened, so the undo has a parent commit
    // to return to.
    git.write("b.txt", "two\n");
    git.git({"add", "b.txt"});
    git.git({"commit", "-q", "-m", "second line\n\nwith a body"});
    openRepository();

    driver.answerRequester("_No");
    choose("Repository", "Undo Last Commit");
    ASSERT_FALSE(inspector.requesters().empty());
    EXPECT_EQ(inspector.requesters().back().title, "Undo Last Commit");
    // The escape and "l" are MUI's text code for left alignment, part of the body as it is passed.
    EXPECT_EQ(inspector.requesters().back().body, "\033lAre you sure to undo last commit?");
    EXPECT_EQ(inspector.requesters().back().gadgets, (std::vector<std::string>{"_Yes", "_No"}));
    // After "_No" neither a git command nor a recorded event may appear: the question comes before
    // the first step of the undo.
    EXPECT_TRUE(gitCommands().empty());
    EXPECT_TRUE(recorder.ids().empty());

    driver.answerRequester("_Yes");
    choose("Repository", "Undo Last Commit");
    EXPECT_EQ(recorder.ids(), (std::vector<int>{1, 3, 26}));
    ASSERT_EQ(recorder.details(EventId::RestoreCommitMessage).size(), 1u);
    // The whole message has to come back, with its blank line and body, not just the subject.
    EXPECT_EQ(recorder.details(EventId::RestoreCommitMessage).front(), "second line\n\nwith a body");
    EXPECT_EQ(git.head(), firstCommit);
    // The undo moves HEAD back but keeps the commit's content staged, so b.txt is a new file in
    // the index again.
    EXPECT_EQ(status(), "A  b.txt\n");
}

TEST_F(ApplicationTest, UndoAtTheRootCommitReportsTheFailure)
{
    openRepository();
    // Two requesters follow each other and take the answers in this order: the confirmation, then
    // the failure message. The root commit has no parent, so the undo cannot succeed, and neither
    // HEAD nor the views may change.
    driver.answerRequester("_Yes");
    driver.answerRequester("_Ok");
    choose("Repository", "Undo Last Commit");
    ASSERT_FALSE(inspector.requesters().empty());
    EXPECT_EQ(inspector.requesters().back().body, "Undo last commit failed!");
    EXPECT_TRUE(recorder.ids().empty());
    EXPECT_EQ(git.head(), firstCommit);
}

TEST_F(ApplicationTest, WholeRepositoryCommandsRefreshTheViews)
{
    openRepository();
    git.write("b.txt", "two\n");
    struct Case {
        std::string item;
        std::string menu;
        std::function<void()> before;
        std::vector<int> events;
        std::function<void()> check;
    };
    // The order matters. The first row stages the b.txt that the second unstages. Applying leaves
    // the stash in the list, so the last row has one to pop; its preparation first puts a.txt
    // back, because git refuses to apply a stash over a local change to the same file.
    const std::vector<Case> cases = {
        {"Stage All Changes", "Changes", [] {}, {1}, [&] { EXPECT_EQ(status(), "A  b.txt\n"); }},
        {"Unstage All Changes", "Changes", [] {}, {1}, [&] { EXPECT_EQ(status(), "?? b.txt\n"); }},
        {"Apply Latest Stash", "Stash",
         [&] {
             // Stashing takes the change to the tracked a.txt and restores "one"; the untracked
             // b.txt stays where it is.
             git.write("a.txt", "changed\n");
             git.git({"stash", "-q"});
         },
         {1},
         [&] {
             EXPECT_EQ(git.read("a.txt"), "changed\n");
             EXPECT_NE(stashes(), "");
         }},
        {"Pop Latest Stash", "Stash", [&] { git.git({"checkout", "-q", "--", "a.txt"}); }, {13},
         [&] {
             EXPECT_EQ(git.read("a.txt"), "changed\n");
             EXPECT_EQ(stashes(), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        c.before();
        // Cleared after the preparation, so that only the events of this choice are compared.
        recorder.clear();
        choose(c.menu, c.item);
        EXPECT_EQ(recorder.ids(), c.events);
        c.check();
    }
}

TEST_F(ApplicationTest, DropAllStashesAsksFirst)
{
    openRepository();
    git.write("a.txt", "changed\n");
    git.git({"stash", "-q"});

    driver.answerRequester("_Cancel");
    choose("Stash", "Drop All Stashes...");
    EXPECT_EQ(inspector.requesters().back().title, "Drop All Stashes...");
    EXPECT_EQ(inspector.requesters().back().body, "\033lAre you sure to drop ALL stashes?");
    // The stash above was made through the fixture, so it does not show up here; a logged command
    // would come from the cancelled choice.
    EXPECT_TRUE(gitCommands().empty());
    EXPECT_TRUE(recorder.ids().empty());
    EXPECT_NE(stashes(), "");

    driver.answerRequester("_Drop");
    choose("Stash", "Drop All Stashes...");
    EXPECT_EQ(recorder.ids(), std::vector<int>{2});
    EXPECT_EQ(stashes(), "");
}

TEST_F(ApplicationTest, StashAllFilesOpensItsWindow)
{
    openRepository();
    Object* stashAll = WindowRegistry::instance().stashAll.object();
    EXPECT_EQ(inspector.get(stashAll, MUIA_Window_Open), 0u);
    // The window belongs to the registry, not to the main window's tree, and opens once the chosen
    // id has been published.
    choose("Changes", "Stash All Files...");
    EXPECT_EQ(inspector.get(stashAll, MUIA_Window_Open), 1u);
}

TEST_F(ApplicationTest, ACommandWithoutARepositoryIsReportedAndTheProgramGoesOn)
{
    GitEvents::instance().clear();
    // Published directly, because the Changes menu is disabled while no repository is current and
    // a menu choice would not get this far.
    EventBus::instance().publish(ReturnId::StageAllChanges);
    const std::vector<std::string> errors = GitEvents::instance().texts(EventId::LogError);
    ASSERT_EQ(errors.size(), 1u);
    // The failure ends as one logged error instead of leaving publish as an exception, and no
    // refresh follows it.
    EXPECT_NE(errors.front().find("no current repository"), std::string::npos) << errors.front();
    EXPECT_TRUE(gitCommands().empty());
    EXPECT_TRUE(recorder.ids().empty());

    // The next command runs as usual.
    openRepository();
    git.write("b.txt", "two\n");
    choose("Changes", "Stage All Changes");
    EXPECT_EQ(status(), "A  b.txt\n");
}

TEST_F(ApplicationTest, AnAddressOpensOnlyThroughOpenUrl)
{
    const std::string address = "https://example.org/owner/repo";
    standin::openurl::clearCalls();
    // With the library not open the address is dropped without a call.
    EventBus::instance().publish(EventId::OpenUrl, StringEventArgument(address, false));
    EXPECT_TRUE(standin::openurl::openedAddresses().empty());
    {
        // The second publish has to stay inside this block, where the library is open.
        const OpenURLBaseScope openUrl(true);
        ASSERT_TRUE(OpenURLBaseScope::isOpen());
        EventBus::instance().publish(EventId::OpenUrl, StringEventArgument(address, false));
    }
    // Exactly one entry: the address published before the library was open was not kept and sent
    // later.
    EXPECT_EQ(standin::openurl::openedAddresses(), std::vector<std::string>{address});
}

}  // namespace
