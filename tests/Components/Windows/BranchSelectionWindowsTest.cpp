/*
 * Exercises the three windows that act on a branch picked from a list: switching, creating from a
 * start point and deleting. A shared template builds a repository with a remote and finds rows by
 * branch name; the tests then open a window, pick a row, click, and compare commands, git's state
 * and published events. The list is loaded on opening, so branches have to be arranged and the
 * repository made current before that. Commands are usually cleared after opening, to leave only
 * those of the action. The last tests use a name too long for a row, where the shown text and the
 * real name differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Components/Windows/CreateBranchFromWindow.hpp"
#include "Components/Windows/DeleteBranchWindow.hpp"
#include "Components/Windows/SwitchBranchWindow.hpp"
#include "WindowsFixture.hpp"

namespace {

// Five 60-byte components joined by "/": 304 bytes, more than a row holds.
const std::string LongBranch = std::string(60, 'a') + "/" + std::string(60, 'b') + "/" + std::string(60, 'c') + "/" +
                               std::string(60, 'd') + "/" + std::string(60, 'e');

// The base class depends on W, so inherited members have to be reached through this-> inside the
// template. The fixtures used by the tests are concrete and can name them directly.
template <typename W>
class BranchWindow : public WindowsFixture<W> {
protected:
    // main with one commit, pushed with topic to a bare remote (origin).
    void prepare(const std::string& repository = "repo")
    {
        this->git.init(repository);
        this->git.use(repository);
        this->git.commitFiles({{"a.txt", "a\n"}}, "first");
        this->git.makeBareRemote(repository + ".remote.git");
        this->git.git({"branch", "topic"});
        // Pushed without setting an upstream: the remote rows origin/main and origin/topic appear,
        // while the local branches track nothing. The upstream checks below count on that.
        this->git.git({"push", "-q", "origin", "main", "topic"});
    }

    Object* list() { return this->dialog().branchList().object(); }
    Object* actionButton() { return this->dialog().actionButton().object(); }
    std::vector<std::string> rows() { return this->plainRows(this->dialog().branchList()); }

    // The position of the row showing the branch, -1 when none does.
    LONG rowOf(const std::string& branch)
    {
        const auto shown = rows();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Accepts the bare name or the name followed by a bracketed marker, anchored at the
            // start of the row. So main finds \"main [current branch]\" but not \"origin/main
            // [remote branch]\". With a local and a remote row of one name, the first one wins,
            // which is the local one.
            if (shown[i] == branch || shown[i].rfind(branch + " [", 0) == 0) {
                return static_cast<LONG>(i);
            }
        }
        return -1;
    }

    // A failed ASSERT here returns from pick only, so the calling test goes on with whatever row
    // was active before.
    void pick(const std::string& branch)
    {
        const LONG row = rowOf(branch);
        ASSERT_GE(row, 0) << branch;
        ASSERT_TRUE(this->driver.select(list(), row));
    }

    bool actionEnabled() { return this->inspector.get(actionButton(), MUIA_Disabled) == 0; }
};

// The fixture's first repository is not used by these tests.
template <typename W>
class FreshBranchWindow : public BranchWindow<W> {
protected:
    // Leaves out the base SetUp on purpose: a test has no repository until it calls prepare(),
    // which the tests without a current repository depend on. Both event recorders are fetched
    // here, before any window can publish.
    void SetUp() override
    {
        GitEvents::instance();
        BranchEvents::instance();
    }
};

using SwitchBranch = FreshBranchWindow<Components::SwitchBranchWindow>;
using CreateBranchFrom = FreshBranchWindow<Components::CreateBranchFromWindow>;
using DeleteBranch = FreshBranchWindow<Components::DeleteBranchWindow>;

TEST_F(SwitchBranch, ListsLocalThenRemoteBranchesWithTheCurrentOneMarked)
{
    prepare();
    git.git({"branch", "zeta"});
    makeCurrent();
    showDialog();
    dialog().Open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"main [current branch]", "topic", "zeta", "origin/main [remote branch]",
                                                "origin/topic [remote branch]"}));
    const auto shown = inspector.rows(list());
    // The raw row carries MUI text codes for bold, normal, underline and pen. An octal escape
    // takes at most three digits, so \\0338 is the escape character followed by the digit 8.
    EXPECT_EQ(shown.front().front(), "\033bmain \033n\033u\0338[current branch]");
    // Minus one is MUI's value for no active entry; the attribute is read as an unsigned IPTR,
    // hence the cast.
    EXPECT_EQ(inspector.get(list(), MUIA_List_Active), static_cast<IPTR>(-1));
    EXPECT_FALSE(actionEnabled());
    pick("zeta");
    EXPECT_TRUE(actionEnabled());
}

// A remote row is never checked out directly. Its short name is looked up among the listed
// branches: origin/topic becomes topic, which is switched to if listed and otherwise created from
// origin/topic. Git makes the new branch track its remote start point, so only that case ends with
// an upstream.
TEST_F(SwitchBranch, RemoteRowsGoThroughTheListedBranchOfTheirShortName)
{
    struct Case {
        std::string name;
        std::function<void(GitFixture&)> arrange;
        std::string pick;
        std::vector<std::string> commands;
        std::string current;
        std::string upstream;  // of the current branch, "" for none
    };
    const std::vector<Case> cases{
        {"no local branch: a tracking branch is created",
         [](GitFixture& git) { git.git({"branch", "-D", "topic"}); }, "origin/topic",
         {"git -c i18n.logOutputEncoding=UTF-8 switch --create topic origin/topic"}, "topic", "origin/topic"},
        {"a local branch of the short name is listed: switched to",
         [](GitFixture&) {}, "origin/topic", {"git -c i18n.logOutputEncoding=UTF-8 switch  topic"}, "topic", ""},
        {"a remote row without a slash: the first row of that name",
         [](GitFixture& git) {
             // Writes the ref directly, because a push or fetch would normally put a remote's name
             // and a slash in front. The local branch of the same name then gives two rows that
             // differ only in their marker.
             git.git({"update-ref", "refs/remotes/lonely", "HEAD"});
             git.git({"branch", "lonely"});
         },
         "lonely [remote branch]", {"git -c i18n.logOutputEncoding=UTF-8 switch  lonely"}, "lonely", ""},
        {"the current branch is switched to all the same",
         [](GitFixture&) {}, "main", {"git -c i18n.logOutputEncoding=UTF-8 switch  main"}, "main", ""},
    };
    showDialog();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a repository of its own, repo1 to repo4, so a deleted or newly created
        // branch cannot reach the next case.
        const std::string repository = "repo" + std::to_string(++number);
        prepare(repository);
        // Runs after the push, so deleting the local topic leaves origin/topic behind, and before
        // the opening, so the list shows the result.
        c.arrange(git);
        makeCurrent();

        dialog().Open();
        // A pick with a marker is compared with the whole row text; one without goes through the
        // lookup by name.
        if (c.pick.find(" [") != std::string::npos) {
            // The remote row, not the local one of the same name.
            const auto shown = rows();
            LONG row = -1;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                if (shown[i] == c.pick) {
                    row = static_cast<LONG>(i);
                }
            }
            ASSERT_GE(row, 0);
            ASSERT_TRUE(driver.select(list(), row));
        } else {
            pick(c.pick);
        }
        clearCommands();
        // The recorder is shared by all cases, so the previous delivery has to go before this
        // click is judged.
        BranchEvents::instance().openAtDelivery.clear();
        ASSERT_TRUE(driver.click(actionButton()));
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(currentBranch(), c.current);
        // Git exits with an error when the branch has no upstream; that is expected in three cases
        // and read as an empty string.
        const auto upstream = git.gitRun({"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}"});
        EXPECT_EQ(upstream.code == 0 ? trimmed(upstream.out) : std::string(), c.upstream);
        EXPECT_FALSE(isOpen());
        // Published while the window was still open, then closed.
        EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{true});
    }
}

TEST_F(SwitchBranch, WithoutAPickedRowItSaysNoSelectionAndRunsNothing)
{
    prepare();
    makeCurrent();
    showDialog();
    dialog().Open();
    clearCommands();
    driver.answerRequester("_Ok");
    // The button is disabled while no row is picked, so the handler is called directly to reach
    // its own check.
    dialog().OnLeftButtonClick();
    EXPECT_EQ(requesterBodies(), std::vector<std::string>{"No Selection!"});
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(BranchEvents::instance().openAtDelivery.empty());
}

// Unlike the rename window, this one still opens after the message, with nothing in it to pick.
TEST_F(SwitchBranch, WithoutACurrentRepositoryTheListStaysEmpty)
{
    showDialog();
    driver.answerRequester("_Ok");
    dialog().Open();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(requesterBodies(), std::vector<std::string>{"\033cNo repository selected."});
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(actionEnabled());
    EXPECT_TRUE(commands().empty());
}

// The button is re-evaluated when the name changes, not when a row is picked. That is why a name
// typed first leaves it disabled, and one more edit after the pick enables it.
TEST_F(CreateBranchFrom, TheButtonNeedsANameEditAfterARowIsPicked)
{
    prepare();
    makeCurrent();
    showDialog();
    Object* field = dialog().nameString().object();
    struct Step {
        // SetText stands beside Type because the last case has to empty the field, which typing
        // cannot do.
        enum Kind { Type, SetText, Pick } kind;
        std::string text;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        bool enabled;
    };
    const std::vector<Case> cases{
        {"name, then row", {{Step::Type, "new"}, {Step::Pick, "main"}}, false},
        {"row, then name", {{Step::Pick, "main"}, {Step::Type, "new"}}, true},
        {"blanks only", {{Step::Pick, "main"}, {Step::Type, "   "}}, false},
        {"name edited after the row", {{Step::Type, "new"}, {Step::Pick, "main"}, {Step::Type, "x"}}, true},
        {"name emptied after the row", {{Step::Pick, "main"}, {Step::Type, "new"}, {Step::SetText, ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening drops the picked row of the previous case, but the name field keeps its text
        // and has to be emptied separately.
        dialog().Close();
        dialog().Open();
        ASSERT_TRUE(driver.setText(field, ""));
        EXPECT_FALSE(actionEnabled());
        for (const Step& step : c.steps) {
            if (step.kind == Step::Type) {
                ASSERT_TRUE(driver.type(field, step.text));
            } else if (step.kind == Step::SetText) {
                ASSERT_TRUE(driver.setText(field, step.text));
            } else {
                pick(step.text);
            }
        }
        EXPECT_EQ(actionEnabled(), c.enabled);
    }
}

TEST_F(CreateBranchFrom, TheNewBranchStartsAtThePickedOneWithItsNameTrimmed)
{
    prepare();
    git.git({"branch", "base"});
    // Moves main one commit past base. Only then can the revisions show that the new branch
    // started at the picked row and not at the checked out branch.
    git.commitFiles({{"b.txt", "b\n"}}, "second");
    makeCurrent();
    showDialog();
    dialog().Open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"base", "main [current branch]", "topic",
                                                "origin/main [remote branch]", "origin/topic [remote branch]"}));
    pick("base");
    ASSERT_TRUE(driver.type(dialog().nameString().object(), "  fresh  "));
    // Trimming happens when the name is read; the field itself keeps its blanks, as the reopening
    // below shows. The plain create window, in contrast, passes blanks on to git.
    EXPECT_EQ(dialog().getName(), "fresh");
    clearCommands();
    ASSERT_TRUE(driver.click(actionButton()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git checkout -b fresh base"});
    EXPECT_EQ(currentBranch(), "fresh");
    EXPECT_EQ(revision("fresh"), revision("base"));
    EXPECT_NE(revision("fresh"), revision("main"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{false});

    // The field keeps its text; the list is loaded again with no row picked.
    dialog().Open();
    EXPECT_EQ(inspector.text(dialog().nameString().object()), "  fresh  ");
    EXPECT_EQ(inspector.get(list(), MUIA_List_Active), static_cast<IPTR>(-1));
    EXPECT_FALSE(actionEnabled());
}

class DeleteBranchFlow : public DeleteBranch {
protected:
    // topic holds a commit that main does not; merged points at main.
    void arrange()
    {
        prepare();
        git.git({"branch", "merged"});
        // The extra commit must be made on topic, and main checked out again afterwards: the
        // window leaves out the current branch, so topic would otherwise be missing from the list.
        git.git({"checkout", "-q", "topic"});
        git.commitFiles({{"t.txt", "t\n"}}, "topic only");
        git.git({"checkout", "-q", "main"});
        makeCurrent();
        showDialog();
        dialog().Open();
        clearCommands();
    }

    // The full refs/heads/ path keeps origin/topic from counting as the local branch, which would
    // hide a successful deletion.
    bool exists(const std::string& branch) const
    {
        return git.gitRun({"rev-parse", "--verify", "-q", "refs/heads/" + branch}).code == 0;
    }
};

TEST_F(DeleteBranchFlow, ListsOnlyLocalBranchesOtherThanTheCurrentOne)
{
    arrange();
    // The remote branches pushed by prepare() are absent as well, not just main.
    EXPECT_EQ(rows(), (std::vector<std::string>{"merged", "topic"}));
    EXPECT_FALSE(actionEnabled());
}

// One window goes through four clicks, and the requester record is never cleared. It grows by one,
// two, two and one, which explains the sizes 1, 3 and 6 and the index 2 for the first force
// question.
TEST_F(DeleteBranchFlow, ConfirmationsDecideWhatRuns)
{
    arrange();
    const std::string confirm = "\033lAre you sure to delete branch?\n\n\0338topic\n\n\033n\0332This action cannot be undone.";
    const std::string force =
        "The branch \0338topic\0332 is not fully merged.\n\nAre you sure you want to delete it (force delete)?";

    // First requester "_Cancel": nothing runs.
    pick("topic");
    driver.answerRequester("_Cancel");
    ASSERT_TRUE(driver.click(actionButton()));
    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].title, "Delete Branch");
    EXPECT_EQ(inspector.requesters()[0].body, confirm);
    EXPECT_EQ(inspector.requesters()[0].gadgets, (std::vector<std::string>{"_Delete", "_Cancel"}));
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(isOpen());

    // Not fully merged, second requester "_Cancel": one unforced command.
    driver.answerRequester("_Delete");
    driver.answerRequester("_Cancel");
    ASSERT_TRUE(driver.click(actionButton()));
    ASSERT_EQ(inspector.requesters().size(), 3u);
    EXPECT_EQ(inspector.requesters()[2].title, "Delete Branch");
    EXPECT_EQ(inspector.requesters()[2].body, force);
    // The double space belongs to the expected text; it sits where --force stands in the forced
    // command.
    EXPECT_EQ(commands(), std::vector<std::string>{"git branch --delete  topic"});
    EXPECT_TRUE(exists("topic"));
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(BranchEvents::instance().openAtDelivery.empty());

    // Second requester "_Delete": forced, published, closed.
    clearCommands();
    driver.answerRequester("_Delete");
    driver.answerRequester("_Delete");
    ASSERT_TRUE(driver.click(actionButton()));
    // Even when force is confirmed, the unforced command runs first, since its refusal is what
    // brings up the second question.
    EXPECT_EQ(commands(), (std::vector<std::string>{"git branch --delete  topic", "git branch --delete --force topic"}));
    EXPECT_FALSE(exists("topic"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{true});

    // A merged branch goes at the first command.
    dialog().Open();
    clearCommands();
    pick("merged");
    driver.answerRequester("_Delete");
    ASSERT_TRUE(driver.click(actionButton()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git branch --delete  merged"});
    EXPECT_FALSE(exists("merged"));
    // Only one requester was added: merged points at the same commit as main, so git deletes it
    // without force.
    EXPECT_EQ(inspector.requesters().size(), 6u);
    EXPECT_FALSE(isOpen());
}

TEST_F(DeleteBranchFlow, EveryOpeningEmptiesTheSelectionAndDisablesTheButton)
{
    arrange();
    pick("topic");
    ASSERT_TRUE(actionEnabled());
    ASSERT_TRUE(driver.closeWindow(dialog().object()));
    // Added while the window is closed, so its appearance in the rows proves that opening reads
    // the branches again.
    git.git({"branch", "later"});
    dialog().Open();
    EXPECT_EQ(inspector.get(list(), MUIA_List_Active), static_cast<IPTR>(-1));
    EXPECT_FALSE(actionEnabled());
    EXPECT_EQ(rows(), (std::vector<std::string>{"later", "merged", "topic"}));
    // With no row picked the entry is null and the name empty; callers have to expect both.
    EXPECT_EQ(dialog().getSelectedEntry(), nullptr);
    EXPECT_EQ(dialog().getSelectedName(), "");

    clearCommands();
    driver.answerRequester("_Ok");
    dialog().OnLeftButtonClick();
    EXPECT_EQ(requesterBodies(), std::vector<std::string>{"No Selection!"});
    EXPECT_TRUE(commands().empty());
}

// A name longer than a row: shown cut, acted on whole.
TEST_F(SwitchBranch, ALongNameIsShownCutAndSwitchedToWhole)
{
    prepare();
    git.git({"branch", LongBranch});
    makeCurrent();
    showDialog();
    dialog().Open();
    // The name begins with a, so it sorts before main and takes row 0. The row stops after 255
    // bytes: four components with their slashes make 244, and 11 letters of the fifth follow.
    EXPECT_EQ(rows()[0], LongBranch.substr(0, 255));
    // Picked by position, because the row text is not the full name and a lookup by name would
    // find nothing.
    ASSERT_TRUE(driver.select(list(), 0));
    EXPECT_EQ(dialog().getSelectedName(), LongBranch);
    ASSERT_TRUE(driver.click(actionButton()));
    EXPECT_EQ(currentBranch(), LongBranch);
}

TEST_F(CreateBranchFrom, ALongNameIsTheStartPointWhole)
{
    prepare();
    git.git({"branch", LongBranch});
    // Puts main ahead of the long branch, so the two start points can be told apart below.
    git.commitFiles({{"b.txt", "b\n"}}, "second");
    makeCurrent();
    showDialog();
    dialog().Open();
    ASSERT_EQ(rows()[0], LongBranch.substr(0, 255));
    ASSERT_TRUE(driver.select(list(), 0));
    ASSERT_TRUE(driver.type(dialog().nameString().object(), "fresh"));
    ASSERT_TRUE(driver.click(actionButton()));
    EXPECT_EQ(currentBranch(), "fresh");
    EXPECT_EQ(revision("fresh"), revision(LongBranch));
    EXPECT_NE(revision("fresh"), revision("main"));
}

TEST_F(DeleteBranch, ALongNameIsDeletedWhole)
{
    prepare();
    git.git({"branch", LongBranch});
    // Acting on the shown text would delete this branch without any error, so its survival is what
    // proves that the whole name was used.
    git.git({"branch", LongBranch.substr(0, 255)});  // what the row shows, a branch of its own
    makeCurrent();
    showDialog();
    dialog().Open();
    ASSERT_EQ(rows()[0], LongBranch.substr(0, 255));
    ASSERT_EQ(rows()[1], LongBranch.substr(0, 255));
    // Both rows read the same, so only the position tells them apart. One answer is enough, as the
    // long branch points at main's commit and needs no force.
    ASSERT_TRUE(driver.select(list(), 1));
    driver.answerRequester("_Delete");
    ASSERT_TRUE(driver.click(actionButton()));
    // Git lists the shorter name first: the second row is the long branch.
    EXPECT_NE(git.gitRun({"rev-parse", "--verify", "-q", "refs/heads/" + LongBranch}).code, 0);
    EXPECT_EQ(git.gitRun({"rev-parse", "--verify", "-q", "refs/heads/" + LongBranch.substr(0, 255)}).code, 0);
}

}  // namespace
