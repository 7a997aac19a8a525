/*
 * Drives the two windows that ask for a branch name, one creating a branch and one renaming the
 * current branch, and compares the commands they run with the state git reports afterwards. The
 * fixtures prepare a repository, show the window and open it; the tests then fill the field, click
 * and look at the recorded commands, requesters and events. The create window keeps its text
 * between openings, while the rename window asks git again each time. A last test inspects both
 * windows without any application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/WindowIds.hpp"
#include "Components/Windows/CreateBranchWindow.hpp"
#include "Components/Windows/RenameBranchWindow.hpp"
#include "WindowsFixture.hpp"

namespace {

// Each test starts with the window already open on a repository with one commit. The commit comes
// before makeCurrent and Open, so that the window meets a repository with a real main branch.
class CreateBranch : public WindowsFixture<Components::CreateBranchWindow> {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        makeCurrent();
        showDialog();
        dialog().Open();
    }

    Object* field() { return dialog().valueString().object(); }
    Object* createButton() { return dialog().actionButton().object(); }
};

TEST_F(CreateBranch, BlankNamesAskForANameAndRunNothing)
{
    // A refused name leaves the window open, so the next blank can be tried without opening it
    // again.
    for (const std::string blank : {"", "   ", "\t "}) {
        SCOPED_TRACE("[" + blank + "]");
        ASSERT_TRUE(driver.setText(field(), blank));
        driver.answerRequester("_Ok");
        ASSERT_TRUE(driver.click(createButton()));
        // Requesters pile up over the loop, so back() is the one raised by this click.
        EXPECT_EQ(inspector.requesters().back().body, "Empty name!");
        EXPECT_EQ(inspector.requesters().back().gadgets, std::vector<std::string>{"_Ok"});
        EXPECT_TRUE(commands().empty());
        EXPECT_TRUE(isOpen());
    }
    // Checked once after the loop: none of the three blanks may have published anything.
    EXPECT_TRUE(BranchEvents::instance().openAtDelivery.empty());
}

TEST_F(CreateBranch, CreatesAndChecksOutTheBranchAndKeepsTheTextForTheNextOpening)
{
    ASSERT_TRUE(driver.type(field(), "topic"));
    ASSERT_TRUE(driver.click(createButton()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git checkout -b topic"});
    EXPECT_EQ(currentBranch(), "topic");
    EXPECT_FALSE(isOpen());
    // Closed first, then published.
    EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{false});

    // The reopened window still shows the name just used, although its branch now exists.
    dialog().Open();
    EXPECT_EQ(inspector.text(field()), "topic");
}

// Quoting is visible in the expected commands: a plain name such as topic goes bare, while names
// with spaces, a redirection sign or a quote are wrapped in double quotes. Inside them a quote is
// written *\", the AmigaDOS escape. Git accepts a>b but refuses the other two because of their
// spaces.
TEST_F(CreateBranch, TheNameReachesGitAsTypedAndAsOneArgument)
{
    struct Case {
        std::string name;
        std::string command;
        std::string refusal;  // git's answer when it refuses the name, "" when it creates it
    };
    // Git names the refused names in its answer: they arrived whole and
    // untrimmed. The window closes and publishes whatever git answered.
    const std::vector<Case> cases{
        {" padded ", "git checkout -b \" padded \"", "fatal: ' padded ' is not a valid branch name"},
        {"a>b", "git checkout -b \"a>b\"", ""},
        {"q\"uote {}", "git checkout -b \"q*\"uote {}\"", "fatal: 'q\"uote {}' is not a valid branch name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is already open for the first case; the later ones need this, since each
        // click closes it.
        dialog().Open();
        clearCommands();
        ASSERT_TRUE(driver.setText(field(), c.name));
        ASSERT_TRUE(driver.click(createButton()));
        EXPECT_EQ(commands(), std::vector<std::string>{c.command});
        // The second case expects no error right after the first one caused one, so the error
        // record must start empty in each case, just like the command list.
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        if (c.refusal.empty()) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(currentBranch(), c.name);
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(trimmed(errors.front()), c.refusal);
        }
        EXPECT_FALSE(isOpen());
    }
    // The deliveries are not cleared between cases, so all three are expected here, including
    // those of the two refused names.
    EXPECT_EQ(BranchEvents::instance().openAtDelivery, (std::vector<bool>{false, false, false}));
}

TEST_F(CreateBranch, CancelAndTheCloseGadgetRunNothing)
{
    // One text has to survive both ways of leaving: the cancel button first, then the close
    // gadget.
    ASSERT_TRUE(driver.type(field(), "kept"));
    ASSERT_TRUE(driver.click(dialog().cancelButton().object()));
    EXPECT_FALSE(isOpen());
    dialog().Open();
    ASSERT_TRUE(driver.closeWindow(dialog().object()));
    EXPECT_FALSE(isOpen());
    dialog().Open();
    EXPECT_EQ(inspector.text(field()), "kept");
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(BranchEvents::instance().openAtDelivery.empty());
}

// There is no SetUp that opens the window, because opening already reads the current branch. Each
// test has to arrange its repository, or the lack of one, before calling open().
class RenameBranch : public WindowsFixture<Components::RenameBranchWindow> {
protected:
    Object* field() { return dialog().valueString().object(); }
};

TEST_F(RenameBranch, OpensWithTheCurrentBranchAsGitReportsItAndRenames)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    makeCurrent();
    showDialog();

    dialog().open();
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(inspector.text(field()), "main");
    EXPECT_EQ(commands(), std::vector<std::string>{"git branch --show-current"});

    // Drops the query made by the opening, so that the list compared below holds the rename alone.
    clearCommands();
    ASSERT_TRUE(driver.setText(field(), "trunk"));
    ASSERT_TRUE(driver.click(dialog().actionButton().object()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git branch --move trunk"});
    EXPECT_EQ(currentBranch(), "trunk");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{false});

    dialog().open();
    EXPECT_EQ(inspector.text(field()), "trunk");

    // Read again at each opening, whatever the field held.
    dialog().Close();
    // Renamed through the fixture, so the window has no part in the change and can learn of it
    // only by asking git.
    git.git({"branch", "--move", "elsewhere"});
    dialog().open();
    EXPECT_EQ(inspector.text(field()), "elsewhere");
}

TEST_F(RenameBranch, BlankNameAsksForANameAndRunsNothing)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    makeCurrent();
    showDialog();
    dialog().open();
    // Without this the query from open() would still be recorded, and the check that nothing ran
    // would fail.
    clearCommands();
    ASSERT_TRUE(driver.setText(field(), "  "));
    driver.answerRequester("_Ok");
    ASSERT_TRUE(driver.click(dialog().actionButton().object()));
    EXPECT_EQ(requesterBodies(), std::vector<std::string>{"Empty name!"});
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(currentBranch(), "main");
}

// Opening needs a branch name to show, so without a repository the window gives up before any
// command. The \\033c at the start of the message is MUI's code for centred text.
TEST_F(RenameBranch, WithoutACurrentRepositoryItSaysSoAndStaysClosed)
{
    showDialog();
    driver.answerRequester("_Ok");
    dialog().open();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(requesterBodies(), std::vector<std::string>{"\033cNo repository selected."});
    EXPECT_TRUE(commands().empty());
}

TEST(StringEntryWindows, CreateAndRenameShareTheOneIdentifierAndTheirTexts)
{
    struct Case {
        std::string title;
        std::string info;
        std::string button;
    };
    // Built without an application: the texts and identifiers are what the
    // window holds from its construction.
    MuiMasterBaseScope muiMaster;
    // Declared after the library scope, so the library is available when these windows build their
    // objects and is released only after the test has disposed of them.
    Components::CreateBranchWindow create;
    Components::RenameBranchWindow rename;
    sim::Inspector inspector;
    const std::vector<std::pair<const Components::EnterStringValueWindow*, Case>> cases{
        {&create,
         {"Create Branch...", "Your new branch will be based on your currently checked out branch.", "Create Branch"}},
        {&rename, {"Rename Branch...", "Please provide a new name for current branch.", "Rename Branch"}},
    };
    for (const auto& [window, expected] : cases) {
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(window->root().getTitle(), expected.title);
        // Both windows carry the same identifier, which MUI uses to remember window positions and
        // sizes.
        EXPECT_EQ(window->root().getID(), WindowIds::EnterStringValue);
        EXPECT_FALSE(window->root().isOpen());
        EXPECT_EQ(inspector.byLabel(window->object(), expected.info).size(), 1u);
        EXPECT_EQ(inspector.byLabel(window->object(), expected.button).size(), 1u);
        EXPECT_EQ(inspector.byLabel(window->object(), "Name").size(), 1u);
        EXPECT_EQ(inspector.get(window->valueString().object(), MUIA_String_Placeholder) != 0, true);
    }
    // No application owns these windows, so the test disposes of them itself. The custom classes
    // are cleared afterwards, since a class must outlive its objects.
    MUI_DisposeObject(create.object());
    MUI_DisposeObject(rename.object());
    MUI::CustomClassManagerCore::instance().clear();
}

}  // namespace
