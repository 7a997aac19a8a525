/*
 * Runs the stash list and its Apply, Pop and action buttons on a git repository. A published event
 * makes the list read the stashes again, which drops the selection and empties the stash page
 * beside it. Picking a row fills that page and enables the buttons. A button then asks for
 * confirmation, git acts on the picked stash, and an event goes out that reloads the list. The
 * tests queue the answers to popups and requesters before the click that opens them, and compare
 * the recorded git commands, events and rows afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Components/Stash/StashNavBar.hpp"
#include "Components/Stash/View.hpp"
#include "StashWorld.hpp"

namespace {

using Components::StashNavBar;

// The list and the stash page it fills, shown side by side. A test calls showList() and then
// reload(), as the rows come from the event and not from showing the list.
class StashList : public StashWorld {
protected:
    void showList() { show({view.object(), navBar.object()}); }
    void reload(int id = EventId::StashesChanged) { EventBus::instance().publish(id); }
    // Page 0 carries the "No stash." text, page 1 the list.
    LONG page() const { return static_cast<LONG>(inspector.get(navBar.object(), MUIA_Group_ActivePage)); }
    // Takes the first column of each row, the stash's message as git lists it, for example "On
    // main: two".
    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(navBar.getList().object())) {
            shown.push_back(row.at(0));
        }
        return shown;
    }
    bool enabled(const Components::AbstractRoot& button) const { return inspector.enabled(button.object()); }
    Object* list() const { return navBar.getList().object(); }
    // Three stashes, newest "three".
    void makeThree()
    {
        // Git puts a new stash at stash@{0} and moves the others down, so "three" ends as row 0,
        // "two" as row 1 and "one" as row 2. The text of a.txt tells afterwards which of them was
        // applied.
        makeStash("1\n", "one");
        makeStash("2\n", "two");
        makeStash("3\n", "three");
    }
    // Looks at both tabs, whichever is in front, so a tab that kept its old message or an enabled
    // button is noticed too.
    bool stashPageEmpty() const
    {
        return view.getPatchTab().getMessageText().getContents().empty() &&
               view.getDiffTab().getMessageText().getContents().empty() &&
               !inspector.enabled(view.getPatchTab().getActionButton().object()) &&
               !inspector.enabled(view.getDiffTab().getActionButton().object());
    }

    Components::Stash::View view;
    // Built from the view, which therefore has to be declared above it.
    StashNavBar navBar{view};
};

TEST_F(StashList, NoRepositoryShowsTheNoStashPageWithoutGit)
{
    showList();
    reload();
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(enabled(navBar.getApplyButton()));
    EXPECT_FALSE(enabled(navBar.getPopButton()));
    // With no current repository the reload must not start git at all.
    EXPECT_TRUE(commandLines().empty());
    EXPECT_NE(inspector.byLabel(navBar.object(), "No stash.").size(), 0u);
}

TEST_F(StashList, RepositoryWithoutStashes)
{
    useRepo();
    showList();
    reload();
    EXPECT_EQ(page(), 0);
    // Git is asked once here, unlike in the test before, and its empty answer leads to the same
    // page 0.
    EXPECT_EQ(commandLines().size(), 1u);
}

TEST_F(StashList, RowsInGitsOrderAndEveryReloadClearsThePage)
{
    useRepo();
    makeThree();
    showList();
    // Each round ends with a row picked, so the next event starts from a filled page and enabled
    // buttons and has to clear them. All three events must lead to the same result.
    for (const int id : {EventId::StashesChanged, EventId::StashPopped, EventId::StashApplied}) {
        SCOPED_TRACE(id);
        reload(id);
        EXPECT_EQ(page(), 1);
        EXPECT_EQ(rows(), (std::vector<std::string>{"On main: three", "On main: two", "On main: one"}));
        EXPECT_EQ(MUI::List(navBar.getList()).getActive(), MUIV_List_Active_Off);
        EXPECT_FALSE(enabled(navBar.getApplyButton()));
        EXPECT_FALSE(enabled(navBar.getPopButton()));
        EXPECT_TRUE(stashPageEmpty());

        ASSERT_TRUE(driver.select(list(), 1));
        EXPECT_TRUE(enabled(navBar.getApplyButton()));
        EXPECT_TRUE(enabled(navBar.getPopButton()));
        EXPECT_EQ(view.getPatchTab().getMessageText().getContents(), "On main: two");
    }
    // Clears what the last round picked; without it the selection made after StashApplied would go
    // unchecked.
    reload();
    EXPECT_TRUE(stashPageEmpty());
}

TEST_F(StashList, ConfirmationsAndCancel)
{
    useRepo();
    makeThree();
    showList();
    reload();
    ASSERT_TRUE(driver.select(list(), 1));
    struct Case {
        Object* button;
        bool popup;
        std::string title;
        std::string question;
        std::string gadgets;
    };
    // In the texts "\0338" is the escape character followed by the digit 8, as an octal escape
    // ends after three digits. Each question must name the picked row 1, "On main: two".
    const std::vector<Case> cases{
        {navBar.getApplyButton().object(), false, "Apply...", "\033lAre you sure to apply this stash?\n\n\0338On main: two",
         "_Apply|_Cancel"},
        {navBar.getPopButton().object(), false, "Pop...", "\033lAre you sure to pop this stash?\n\n\0338On main: two",
         "_Pop|_Cancel"},
        {navBar.getActionButton().object(), true, "Drop...", "\033lAre you sure to drop this stash?\n\n\0338On main: two",
         "_Drop|_Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Both records are emptied so that the checks below see what this one button caused.
        GitEvents::instance().clear();
        events().clear();
        // Drop is an entry of the action button's popup menu, so that answer is queued along with
        // the requester's; Apply and Pop ask at once.
        if (c.popup) {
            driver.answerPopup(std::string("Drop..."));
        }
        driver.answerRequester(std::string("Cancel"));
        ASSERT_TRUE(driver.click(c.button));
        const auto& asked = inspector.requesters().back();
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.body, c.question);
        // Joins the gadgets into one string, so {"_Apply", "_Cancel"} is compared as
        // "_Apply|_Cancel", order included.
        std::string gadgets;
        for (const auto& gadget : asked.gadgets) {
            gadgets += (gadgets.empty() ? "" : "|") + gadget;
        }
        EXPECT_EQ(gadgets, c.gadgets);
        EXPECT_TRUE(commandLines().empty());
        EXPECT_TRUE(events().empty());
    }
    // All three stashes are still there after three cancelled actions.
    EXPECT_EQ(stashMessages().size(), 3u);
}

TEST_F(StashList, ApplyPopAndDropActOnThePickedStash)
{
    useRepo();
    makeThree();
    showList();
    reload();
    events().clear();

    // Row 1 is stash@{1}, made from "2\n", which is the text a.txt must hold after the apply.
    ASSERT_TRUE(driver.select(list(), 1));
    // Answer 1 is the first gadget, the one that confirms.
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(navBar.getApplyButton().object()));
    EXPECT_EQ(git.read("a.txt"), "2\n");
    const auto lines = commandLines();
    // Searched for among all the commands, so the test does not depend on what else runs around
    // it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "git stash apply stash@{1}"), lines.end());
    EXPECT_EQ(events(), std::vector<int>{EventId::StashApplied});
    EXPECT_EQ(rows().size(), 3u);
    // Puts a.txt back to the committed text. The applied change would otherwise be in the way of
    // the pop below, which git refuses over a modified file.
    git.git({"checkout", "-q", "--", "."});

    events().clear();
    // The reload after the apply dropped the selection, so a row is picked again. Row 2 is "one",
    // and popping it leaves a.txt with "1\n" and two rows.
    ASSERT_TRUE(driver.select(list(), 2));
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(navBar.getPopButton().object()));
    EXPECT_EQ(git.read("a.txt"), "1\n");
    EXPECT_EQ(events(), std::vector<int>{EventId::StashPopped});
    EXPECT_EQ(rows(), (std::vector<std::string>{"On main: three", "On main: two"}));
    git.git({"checkout", "-q", "--", "."});

    events().clear();
    // Row 0 is "three"; after the drop "two" is the one stash left, both in git and in the list.
    ASSERT_TRUE(driver.select(list(), 0));
    driver.answerPopup(std::string("Drop..."));
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(navBar.getActionButton().object()));
    EXPECT_EQ(events(), std::vector<int>{EventId::StashesChanged});
    EXPECT_EQ(stashMessages(), std::vector<std::string>{"On main: two"});
    EXPECT_EQ(rows(), std::vector<std::string>{"On main: two"});
}

TEST_F(StashList, ActionMenuWithoutARow)
{
    useRepo();
    makeThree();
    showList();
    reload();
    events().clear();
    // Opens the menu and chooses nothing, just to look at its entries: the one that needs a picked
    // stash is disabled, while "Pop latest" works without a row.
    driver.answerPopupNone();
    ASSERT_TRUE(driver.click(navBar.getActionButton().object()));
    const auto& items = inspector.popups().back().items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, "Drop...");
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].title, "Pop latest");
    EXPECT_TRUE(items[2].enabled);
    EXPECT_EQ(items[3].title, "Drop All Stashes...");

    // Apply and Pop cannot be pressed; the menu's two list-wide entries are
    // handed on as the Stash menu's ids.
    EXPECT_FALSE(driver.click(navBar.getApplyButton().object()));
    for (const char* title : {"Pop latest", "Drop All Stashes..."}) {
        driver.answerPopup(std::string(title));
        ASSERT_TRUE(driver.click(navBar.getActionButton().object()));
    }
    // The ids are all that goes out. No question is asked by the list and no stash is gone, so
    // acting on them is left to whoever handles these events.
    EXPECT_EQ(events(), (std::vector<int>{ReturnId::PopLatestStash, ReturnId::DropAllStashes}));
    EXPECT_TRUE(inspector.requesters().empty());
    EXPECT_EQ(stashMessages().size(), 3u);
}

// A stash made or dropped behind the list's back: the shown row's id names
// another stash now, so nothing runs; the list says so and reloads.
TEST_F(StashList, StaleRowActsOnNothing)
{
    struct Case {
        const char* name;
        std::function<void()> behindTheBack;
        std::size_t stashesAfter;
    };
    // Row 1 shows "two" as stash@{1}. After a push that name means "three", after the drop of
    // stash@{0} it means "one", so running the action by index would hit the wrong stash. The
    // counts follow from the three stashes at the start: 3 + 1 = 4 and 3 - 1 = 2.
    const std::vector<Case> cases{
        {"pushed with a message", [&] { makeStash("new\n", "newest"); }, 4},
        // Git's own message on the same commit as the shown row's stash.
        {"pushed with git's message", [&] { git.write("a.txt", "wip\n"); git.git({"stash", "push", "-q"}); }, 4},
        {"dropped", [&] { git.git({"stash", "drop", "-q", "stash@{0}"}); }, 2},
    };
    struct Action {
        const char* name;
        std::function<Object*()> button;
        bool popup;
    };
    const std::vector<Action> actions{
        {"apply", [&] { return navBar.getApplyButton().object(); }, false},
        {"pop", [&] { return navBar.getPopButton().object(); }, false},
        {"drop", [&] { return navBar.getActionButton().object(); }, true},
    };
    useRepo();
    showList();
    for (const auto& c : cases) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(c.name) + ", " + action.name);
            // Each round begins from the same state: no stashes and a clean a.txt, then the three
            // stashes again.
            git.git({"stash", "clear"});
            git.git({"checkout", "-q", "--", "."});
            makeStash("1\n", "one");
            makeStash("2\n", "two");
            makeStash("3\n", "three");
            reload();
            ASSERT_TRUE(driver.select(list(), 1));
            // Happens between picking the row and pressing the button, and no event is published,
            // so the list still shows the old rows when the button is clicked.
            c.behindTheBack();
            GitEvents::instance().clear();
            events().clear();
            if (action.popup) {
                driver.answerPopup(std::string("Drop..."));
            }
            // The question is confirmed, so it is the check for a stale row that stops the action
            // and not a cancel.
            driver.answerRequester(1);
            ASSERT_TRUE(driver.click(action.button()));

            // Other git commands are allowed, since the list has to ask git to notice the change;
            // the three that alter stashes or files are not.
            for (const auto& line : commandLines()) {
                EXPECT_EQ(line.find("git stash apply"), std::string::npos);
                EXPECT_EQ(line.find("git stash pop"), std::string::npos);
                EXPECT_EQ(line.find("git stash drop"), std::string::npos);
            }
            ASSERT_EQ(GitEvents::instance().texts(EventId::LogError).size(), 1u);
            EXPECT_NE(GitEvents::instance().texts(EventId::LogError)[0].find("stash list changed"), std::string::npos);
            // The refusal publishes the plain change event, not the one for applied or popped, and
            // the reload it causes brings the true number of rows below.
            EXPECT_EQ(events(), std::vector<int>{EventId::StashesChanged});
            EXPECT_EQ(stashMessages().size(), c.stashesAfter);
            EXPECT_EQ(rows().size(), c.stashesAfter);
        }
    }
}

}  // namespace

namespace {

// git refuses to apply over a conflicting change: the failure reaches the
// output log, the event still goes out and the list shows the true state.
TEST_F(StashList, FailedApplyIsLoggedAndTheListReloads)
{
    useRepo();
    makeStash("stashed\n", "one");
    showList();
    reload();
    // The stash changes a.txt too, so applying it would overwrite this uncommitted text. Git stops
    // and leaves the file as it is.
    git.write("a.txt", "in the way\n");
    events().clear();
    ASSERT_TRUE(driver.select(list(), 0));
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(navBar.getApplyButton().object()));
    EXPECT_EQ(git.read("a.txt"), "in the way\n");
    EXPECT_FALSE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
    EXPECT_EQ(events(), std::vector<int>{EventId::StashApplied});
    EXPECT_EQ(rows(), std::vector<std::string>{"On main: one"});
    // The reload took the selection away, so the button is disabled until a row is picked again.
    EXPECT_FALSE(enabled(navBar.getApplyButton()));
}

}  // namespace
