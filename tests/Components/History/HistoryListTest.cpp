#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Text.hpp"
#include "HistoryWorld.hpp"

namespace {

using HistoryList = HistoryWorld;

// Paging through the stand-in's list (10 lines of 16 pixels unless a case
// sets its height; each row is two lines, the subject and the author):
// rows after the reload and after each scroll to the end, the skips git
// received and when the list turned complete.
TEST_F(HistoryList, PagesAsTheListIsScrolledToItsEnd)
{
    struct Case {
        const char* name;
        int commits;
        ULONG batch;
        LONG visibleRows;
        std::vector<std::size_t> rows;  // after the reload, then after each scroll
        std::vector<int> skips;
        std::size_t completeAt;  // index into rows
    } cases[] = {
        {"r120", 120, 50, 10, {50, 100, 120, 120}, {0, 50, 100}, 2},
        {"r50", 50, 50, 10, {50, 50, 50}, {0, 50}, 1},
        {"r10", 10, 50, 10, {10, 10}, {0}, 0},
        // The rows fit: pages follow at once until the list is complete
        // (the fifth page is empty).
        {"r20", 20, 5, 60, {20, 20}, {0, 5, 10, 15, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        git.init(c.name);
        git.use(c.name);
        makeCommits(c.commits);
        useRepository(c.name, git.platformPath(c.name));
        setBatch(c.batch);
        if (app == nullptr) {
            showHistory();
        }
        ASSERT_TRUE(driver.setVisibleRows(list(), c.visibleRows));
        GitEvents::instance().clear();
        reload();
        std::vector<std::size_t> counts{rowCount()};
        std::size_t completeAt = navBar.isAllLoaded() ? 0 : c.rows.size();
        for (std::size_t step = 1; step < c.rows.size(); ++step) {
            ASSERT_TRUE(driver.scrollToEnd(list()));
            counts.push_back(rowCount());
            if (navBar.isAllLoaded() && completeAt == c.rows.size()) {
                completeAt = step;
            }
        }
        EXPECT_EQ(counts, c.rows);
        EXPECT_EQ(skips(), c.skips);
        EXPECT_EQ(completeAt, c.completeAt);
        EXPECT_EQ(navBar.getLoadedCount(), c.rows.back());
        EXPECT_EQ(listPage(), 1);
        // Newest first, in git's order.
        EXPECT_EQ(rows().front().rfind("\033bcommit " + std::to_string(c.commits) + "\033n\n", 0), 0u) << rows().front();
        EXPECT_EQ(rows().back().rfind("\033bcommit 1\033n\n", 0), 0u) << rows().back();
    }
}

TEST_F(HistoryList, ScrollingShortOfTheEndAsksForNothing)
{
    makeCommits(60);
    useRepo();
    showHistory();
    reload();
    GitEvents::instance().clear();
    // 50 rows of two lines, a view of ten lines.
    ASSERT_TRUE(driver.scrollTo(list(), 2 * 16 * 50 - 160 - 1));
    EXPECT_TRUE(commandLines().empty());
    EXPECT_EQ(rowCount(), 50u);
}

// Picking a row brings it into view, so paging follows the active row: the
// last loaded row picked (by a script, or by the keyboard going down past
// the rows in view) loads the next page; a row in view loads nothing.
TEST_F(HistoryList, PickingTheLastLoadedRowLoadsTheNextPage)
{
    makeCommits(120);
    useRepo();
    showHistory();
    reload();
    GitEvents::instance().clear();
    ASSERT_TRUE(driver.select(list(), 5));
    EXPECT_EQ(rowCount(), 50u);
    EXPECT_TRUE(skips().empty());
    ASSERT_TRUE(driver.select(list(), 49));
    EXPECT_EQ(rowCount(), 100u);
    EXPECT_EQ(skips(), (std::vector<int>{50}));
}

TEST_F(HistoryList, AListMadeTallerAfterTheLoadReadsUntilItsRowsFillIt)
{
    makeCommits(120);
    useRepo();
    showHistory();
    reload();
    EXPECT_EQ(rowCount(), 50u);
    ASSERT_TRUE(driver.setVisibleRows(list(), 120));
    // 50 rows of two lines do not fill 120 lines; 100 do.
    EXPECT_EQ(rowCount(), 100u);
    EXPECT_EQ(skips(), (std::vector<int>{0, 50}));
    EXPECT_FALSE(navBar.isAllLoaded());
    ASSERT_TRUE(driver.setVisibleRows(list(), 400));
    EXPECT_EQ(rowCount(), 120u);
    EXPECT_TRUE(navBar.isAllLoaded());
}

TEST_F(HistoryList, AListNeverLoadedWaitsForItsReload)
{
    makeCommits(3);
    useRepo();
    showHistory();
    ASSERT_TRUE(driver.setVisibleRows(list(), 20));
    EXPECT_TRUE(commandLines().empty());
    EXPECT_TRUE(rows().empty());
    reload();
    EXPECT_EQ(skips(), (std::vector<int>{0}));
    EXPECT_EQ(rowCount(), 3u);
}

TEST_F(HistoryList, WithoutRepositoryNoGitRunsAndTheCheckEnds)
{
    showHistory();
    ASSERT_TRUE(driver.setVisibleRows(list(), 40));
    reload();
    EXPECT_EQ(listPage(), 0);
    EXPECT_NE(inspector.byLabel(navBar.object(), "No history.").size(), 0u);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(navBar.isAllLoaded());
    navBar.loadNextPage(true);
    ASSERT_TRUE(driver.setVisibleRows(list(), 50));
    EXPECT_TRUE(commandLines().empty());
    EXPECT_EQ(viewPage(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[3]);
}

// A branch without commits has an empty history: no error line at a refresh.
TEST_F(HistoryList, RepositoryWithoutCommitsShowsAnEmptyHistoryAndNoError)
{
    useRepo();
    showHistory();
    reload();
    EXPECT_EQ(listPage(), 0);
    EXPECT_TRUE(navBar.isAllLoaded());
    EXPECT_TRUE(rows().empty());
    for (const int id : {EventId::LogErrorOutput, EventId::LogError, EventId::LogFatal}) {
        EXPECT_TRUE(GitEvents::instance().texts(id).empty()) << id;
    }
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[35]);
}

TEST_F(HistoryList, ADateFormatChangedBetweenPagesShowsInTheNextPageOnly)
{
    makeCommits(8);
    useRepo();
    setBatch(4);
    SettingsManagerCore::instance().logDateFormat = "iso";
    showHistory();
    ASSERT_TRUE(driver.setVisibleRows(list(), 2));
    reload();
    SettingsManagerCore::instance().logDateFormat = "short";
    ASSERT_TRUE(driver.scrollToEnd(list()));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 8u);
    // commit 8 (the newest) is the first row; its date is 1700000480.
    EXPECT_NE(shown[0].find("2023-11-14 22:21:20 +0000"), std::string::npos) << shown[0];
    EXPECT_NE(shown[3].find("2023-11-14 22:18:20 +0000"), std::string::npos) << shown[3];
    EXPECT_TRUE(shown[4].ends_with(" \0338" "2023-11-14")) << shown[4];
    const auto lines = commandLines();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("--date=iso -4 --skip=0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("--date=short -4 --skip=4"), std::string::npos) << lines[1];
}

TEST_F(HistoryList, ReloadWhileThreePagesAreShownStartsOver)
{
    makeCommits(30);
    useRepo();
    setBatch(10);
    showHistory();
    ASSERT_TRUE(driver.setVisibleRows(list(), 5));
    reload();
    ASSERT_TRUE(driver.scrollToEnd(list()));
    ASSERT_TRUE(driver.scrollToEnd(list()));
    ASSERT_EQ(rowCount(), 30u);
    ASSERT_TRUE(driver.select(list(), 25));
    EXPECT_EQ(viewPage(), 1);
    GitEvents::instance().clear();
    EventBus::instance().publish(EventId::Committed);
    EXPECT_EQ(rowCount(), 10u);
    EXPECT_EQ(inspector.get(list(), MUIA_List_Active), static_cast<IPTR>(static_cast<LONG>(MUIV_List_Active_Off)));
    EXPECT_EQ(viewPage(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[35]);
    EXPECT_TRUE(view.getSubject().empty());
    EXPECT_EQ(skips(), (std::vector<int>{0}));
    EXPECT_FALSE(navBar.isAllLoaded());
    EXPECT_FALSE(inspector.get(list(), MUIA_List_Quiet));
}

TEST_F(HistoryList, ALongSubjectIsCutInTheRow)
{
    git.commitFiles({{"a.txt", "a\n"}}, std::string(300, 's'));
    useRepo();
    showHistory();
    reload();
    ASSERT_EQ(rowCount(), 1u);
    ASSERT_TRUE(driver.select(list(), 0));
    EXPECT_EQ(view.getSubject(), std::string(255, 's'));
    EXPECT_EQ(rows().front().rfind("\033b" + std::string(48, 's') + "...", 0), 0u) << rows().front();
}

}  // namespace
