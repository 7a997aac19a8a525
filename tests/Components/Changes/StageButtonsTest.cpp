/*
 * Clicks the stage, unstage, refresh and action buttons over a list of changed files and compares
 * what follows with the git commands recorded, git's own status, the ids published and the windows
 * opened. A test brings a repository into a known state, shows the panel, marks rows by their
 * index and then clicks. Answers to popups and requesters are set before the click or call that
 * asks for them. Recorded commands and events pile up, so they are cleared wherever a later check
 * expects an exact list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangesFixture.hpp"

namespace {

class StageButtons : public ChangesFixture {
protected:
    // a.txt modified and staged, then changed again (MM); n.txt untracked.
    void prepare()
    {
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        // The order makes the two states: "a2" goes into the index, then "a3" stays in the working
        // tree, while HEAD still holds "a". Without the second write a.txt would have one row
        // instead of two.
        git.write("a.txt", "a2\n");
        git.git({"add", "a.txt"});
        git.write("a.txt", "a3\n");
        git.write("n.txt", "n\n");
        makeCurrent();
        showPanel();
        refresh();
        // 0 header, 1 a.txt (staged), 2 header, 3 a.txt, 4 n.txt
        ASSERT_EQ(shownRows().size(), 5u);
        // Drops what the setup recorded, so that commands() starts empty for the test's own
        // clicks.
        GitEvents::instance().clear();
    }
};

TEST_F(StageButtons, StageAndUnstageTheMarkedRows)
{
    prepare();
    ASSERT_TRUE(driver.mark(list(), {3, 4}));
    ASSERT_TRUE(driver.click(bar().stage().object()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git add -- a.txt n.txt"});
    // The index took "a3" from the working tree, so the second letter of a.txt is blank now.
    EXPECT_EQ(status(), "M  a.txt\nA  n.txt\n");
    // The list reloaded: both files are staged now.
    ASSERT_EQ(shownRows().size(), 4u);

    GitEvents::instance().clear();
    // The rows are 0 header, 1 a.txt, 2 n.txt, 3 header: the second heading stays with nothing
    // under it. It names no file and adds no path to the command.
    ASSERT_TRUE(driver.mark(list(), {1, 3}));  // a.txt and the second heading
    ASSERT_TRUE(driver.click(bar().unstage().object()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git restore --staged -- a.txt"});
    // Unstaging put HEAD's "a" back in the index and left "a3" in the working tree; n.txt was not
    // marked and stays added.
    EXPECT_EQ(status(), " M a.txt\nA  n.txt\n");
}

TEST_F(StageButtons, HeadersAloneRunNothingAndBothRowsOfAFileStageItOnce)
{
    prepare();
    ASSERT_TRUE(driver.mark(list(), {0, 2}));
    ASSERT_TRUE(driver.click(bar().stage().object()));
    ASSERT_TRUE(driver.click(bar().unstage().object()));
    EXPECT_TRUE(commands().empty());

    // Rows 1 and 3 are the staged and the unstaged row of the same a.txt, so its path must appear
    // once in the command.
    ASSERT_TRUE(driver.mark(list(), {1, 3}));
    ASSERT_TRUE(driver.click(bar().stage().object()));
    EXPECT_EQ(commands(), std::vector<std::string>{"git add -- a.txt"});
    EXPECT_EQ(status(), "M  a.txt\n?? n.txt\n");
}

TEST_F(StageButtons, UnstageWorksOnABranchWithoutCommits)
{
    git.write("a.txt", "a\n");
    git.write("b.txt", "b\n");
    git.git({"add", "a.txt", "b.txt"});
    makeCurrent();
    showPanel();
    refresh();
    // Row 1 is a.txt, below the first heading. With no commit there is no HEAD to restore from, so
    // the test checks the resulting status and not a particular command: a.txt is untracked again,
    // b.txt still added.
    ASSERT_TRUE(driver.mark(list(), {1}));
    ASSERT_TRUE(driver.click(bar().unstage().object()));
    EXPECT_EQ(status(), "A  b.txt\n?? a.txt\n");
}

TEST_F(StageButtons, RefreshReloads)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    makeCurrent();
    showPanel();
    // Written after the panel is shown, so its row has to come from the reload. The 3 rows are two
    // headings and n.txt; a.txt is committed and unchanged.
    git.write("n.txt", "n\n");
    ASSERT_TRUE(driver.click(bar().refresh().object()));
    EXPECT_EQ(shownRows().size(), 3u);
}

TEST_F(StageButtons, ActionMenuDisablesSelectionItemsAndPublishesTheReturnIds)
{
    prepare();
    ASSERT_TRUE(driver.mark(list(), {0, 2}));
    driver.answerPopupNone();
    ASSERT_TRUE(driver.click(bar().action().object()));
    ASSERT_FALSE(inspector.popups().empty());
    std::vector<std::pair<std::string, bool>> items;
    for (const auto& item : inspector.popups().back().items) {
        if (!item.separator) {
            items.emplace_back(sim::Inspector::plainText(item.title), item.enabled);
        }
    }
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Stage All Changes", true},
                                                               {"Unstage All Changes", true},
                                                               {"Ignore Files (add to .gitignore)", false},
                                                               {"Stash...", false},
                                                               {"Stash All Files...", true},
                                                               {"Discard Changes...", false},
                                                               {"Discard All Changes", true}}));

    struct Case {
        ULONG item;
        int published;
    };
    // The item numbers count from 1 without the separators, as in the list above: "Stash All
    // Files..." is the fifth.
    for (const Case c : {Case{1, ReturnId::StageAllChanges}, Case{2, ReturnId::UnstageAllChanges},
                         Case{5, ReturnId::StashAllFiles}}) {
        events.clear();
        driver.answerPopup(c.item);
        ASSERT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(events.ids(), std::vector<int>{c.published});
    }
}

TEST_F(StageButtons, IgnoreAndStashOpenTheirWindowsWithTheSelectedPaths)
{
    prepare();
    struct Case {
        ULONG item;
        Object* window;
        Object* list;
    };
    WindowRegistry& registry = WindowRegistry::instance();
    for (const Case c : {Case{3, registry.ignoreFiles.object(), registry.ignoreFiles.itemList().object()},
                         Case{4, registry.stash.object(), registry.stash.getFileList().object()}}) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(driver.mark(list(), {1, 3, 4}));
        driver.answerPopup(c.item);
        ASSERT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(inspector.get(c.window, MUIA_Window_Open), 1u);
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(c.list)) {
            shown.push_back(row.front());
        }
        // The path of a.txt comes twice, once for each marked row: these windows do not merge the
        // two as the stage button does.
        EXPECT_EQ(shown, (std::vector<std::string>{"a.txt", "a.txt", "n.txt"}));
    }
    // Without a selected file the user is told so, and nothing opens.
    registry.stash.Close();
    ASSERT_TRUE(driver.mark(list(), {0}));
    const auto before = inspector.requesters().size();
    driver.answerRequester(0);
    // Items 3 and 4 are disabled then; the stash window's own check answers
    // a call with no file.
    registry.stash.open({});
    ASSERT_EQ(inspector.requesters().size(), before + 1);
    EXPECT_EQ(inspector.requesters().back().body, "No file(s) selected.");
    EXPECT_EQ(inspector.get(registry.stash.object(), MUIA_Window_Open), 0u);
}

}  // namespace
