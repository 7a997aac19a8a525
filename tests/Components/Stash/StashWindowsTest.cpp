/*
 * Drives the two windows that make stashes, one for all changes and one for a given list of paths,
 * on a git repository. A test changes files, opens a window, sets its boxes and name, and presses
 * a button. The result is then read from git's stash list, the files on disk and the published
 * events. After a successful stash the window closes and a refresh goes out before the news of
 * changed stashes. The window for all changes keeps its settings from one opening to the next,
 * which the tests both check and have to allow for.
 */
#include <gtest/gtest.h>

#include "Components/Stash/StashAllWindow.hpp"
#include "Components/Stash/StashWindow.hpp"
#include "StashWorld.hpp"

namespace {

using Components::StashAllWindow;
using Components::StashWindow;

class StashWindows : public StashWorld {
protected:
    // A main window, with the two stash windows closed beside it.
    void showWindows()
    {
        useRepo();
        // A bare rectangle serves as the content of the main window, since these tests press
        // nothing there.
        show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)}, {stashAll.object(), stash.object()});
    }

    // Asks the window object itself, so it also notices a window that was closed by its own close
    // gadget.
    bool isOpen(const Components::WindowRoot& window) const { return inspector.get(window.object(), MUIA_Window_Open) != 0; }

    StashAllWindow stashAll;
    StashWindow stash;
};

// All cases run on one window object and one repository, so each starts with the boxes, the name
// and the stashes that the case before left behind.
TEST_F(StashWindows, StashAllWithAndWithoutUntrackedAndNames)
{
    showWindows();
    git.write("new.txt", "n\n");

    struct Case {
        const char* name;
        bool untracked;
        bool tickName;
        std::string typed;
        std::string message;  // git's listed message, "WIP" for its own
        bool untrackedStashed;
    };
    // Blanks around a name are cut off, so "  my name  " is listed as "On main: my name". A name
    // of blanks becomes empty that way, and git's own message is used as if there were no name.
    const std::vector<Case> cases{
        {"plain", false, false, "", "WIP", false},
        {"untracked with a name", true, true, "  my name  ", "On main: my name", true},
        {"name of blanks", false, true, "   ", "WIP", false},
        // Unticked: the text left in the field is ignored.
        {"name left unticked", false, false, "", "WIP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a new change, because the stash before put a.txt back and git makes no
        // stash of a clean tree.
        git.write("a.txt", std::string("change ") + c.name + "\n");
        stashAll.open();
        // The box still stands as the last case left it, so it is clicked just when it differs; a
        // click without this test would turn a right setting wrong.
        if (stashAll.getUntrackedCheckBox().getSelected() != c.untracked) {
            ASSERT_TRUE(driver.click(stashAll.getUntrackedCheckBox().object()));
        }
        if (stashAll.getNameCheckBox().getSelected() != c.tickName) {
            ASSERT_TRUE(driver.click(stashAll.getNameCheckBox().object()));
        }
        EXPECT_EQ(inspector.enabled(stashAll.getNameString().object()), c.tickName);
        if (c.tickName) {
            ASSERT_TRUE(driver.setText(stashAll.getNameString().object(), c.typed));
        }
        events().clear();
        ASSERT_TRUE(driver.click(stashAll.getStashButton().object()));

        EXPECT_FALSE(isOpen(stashAll));
        EXPECT_EQ(events(), (std::vector<int>{EventId::Refresh, EventId::StashesChanged}));
        const std::string listed = stashMessages().front();
        // Compares as many characters as are expected, since git's own message goes on after "WIP"
        // with the branch and the commit.
        EXPECT_EQ(listed.substr(0, c.message.size()), c.message) << listed;
        EXPECT_EQ(git.read("a.txt"), "a\n");
        EXPECT_EQ(git.exists("new.txt"), !c.untrackedStashed);
        if (c.untrackedStashed) {
            // The stash took new.txt away, so it is written again for the cases that follow, which
            // expect it to stay.
            git.write("new.txt", "n\n");
        }
    }
    // The field still holds the text typed for the blank name.
    EXPECT_EQ(stashAll.getNameString().getContents(), "   ");
}

// Leaves the window once by Cancel and once by its close gadget. Neither may stash or publish
// anything, and what was ticked and typed must survive the Cancel.
TEST_F(StashWindows, StashAllOpensAgainAsItWasLeft)
{
    showWindows();
    stashAll.open();
    ASSERT_TRUE(driver.click(stashAll.getUntrackedCheckBox().object()));
    ASSERT_TRUE(driver.click(stashAll.getNameCheckBox().object()));
    ASSERT_TRUE(driver.setText(stashAll.getNameString().object(), "kept"));
    ASSERT_TRUE(driver.click(stashAll.getCancelButton().object()));
    EXPECT_FALSE(isOpen(stashAll));

    stashAll.open();
    EXPECT_TRUE(stashAll.getUntrackedCheckBox().getSelected());
    EXPECT_TRUE(stashAll.getNameCheckBox().getSelected());
    EXPECT_EQ(stashAll.getNameString().getContents(), "kept");
    ASSERT_TRUE(driver.closeWindow(stashAll.object()));
    EXPECT_FALSE(isOpen(stashAll));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(stashMessages().empty());
}

TEST_F(StashWindows, StashOfChosenPathsOnly)
{
    showWindows();
    git.write("a.txt", "a2\n");
    git.write("b.txt", "b2\n");
    git.write("new file.txt", "n\n");

    // One changed tracked file and one untracked file are handed over, while b.txt is changed but
    // left out and must keep its text.
    stash.open({"a.txt", "new file.txt"});
    ASSERT_TRUE(isOpen(stash));
    EXPECT_EQ(inspector.rows(stash.getFileList().object()),
              (std::vector<std::vector<std::string>>{{"a.txt"}, {"new file.txt"}}));
    ASSERT_TRUE(driver.click(stash.getNameCheckBox().object()));
    ASSERT_TRUE(driver.setText(stash.getNameString().object(), "two"));
    ASSERT_TRUE(driver.click(stash.getStashButton().object()));

    EXPECT_FALSE(isOpen(stash));
    EXPECT_EQ(events(), (std::vector<int>{EventId::Refresh, EventId::StashesChanged}));
    EXPECT_EQ(stashMessages(), std::vector<std::string>{"On main: two"});
    EXPECT_EQ(git.read("a.txt"), "a\n");
    // An untracked path goes into the stash because it was chosen; no box had to be ticked for it.
    EXPECT_FALSE(git.exists("new file.txt"));
    EXPECT_EQ(git.read("b.txt"), "b2\n");
}

TEST_F(StashWindows, StashWithoutPathsSaysSoAndStaysClosed)
{
    showWindows();
    // The requester has a single gadget, and as the last one it answers 0. The answer is queued
    // first because open() itself asks.
    driver.answerRequester(0);
    stash.open({});
    EXPECT_FALSE(isOpen(stash));
    ASSERT_FALSE(inspector.requesters().empty());
    EXPECT_EQ(inspector.requesters().back().body, "No file(s) selected.");
    EXPECT_EQ(inspector.requesters().back().gadgets, std::vector<std::string>{"_Ok"});
    EXPECT_TRUE(commandLines().empty());
}

TEST_F(StashWindows, WithoutARepositoryNothingRunsAndTheWindowStaysOpen)
{
    // The same windows as in showWindows(), but without making the repository the current one.
    show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)}, {stashAll.object(), stash.object()});
    git.write("a.txt", "a2\n");
    stashAll.open();
    // The message goes to the error output, so it is captured around the click; reading it below
    // also ends the capture.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver.click(stashAll.getStashButton().object()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no current repository"), std::string::npos);
    // Staying open leaves the settings in front of the user, in contrast to a successful stash,
    // which closes the window.
    EXPECT_TRUE(isOpen(stashAll));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(commandLines().empty());
    EXPECT_EQ(git.read("a.txt"), "a2\n");
}

}  // namespace
