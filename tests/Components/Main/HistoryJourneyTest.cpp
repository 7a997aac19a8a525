/*
 * Walks through one long use of the program, from the History tab over a commit and its file to
 * the git help window, checking at each step what the lists and views show. The steps build on
 * each other: the file list is filled by the chosen commit, and the diff by the chosen file. SetUp
 * prepares the repository and a help page on disk, builds and opens the window, and only then
 * publishes the start-up events that fill the views.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Components/Content/ContentView.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "MainWindowTree.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

// The whole main window with the registry's windows over a repository of
// 120 commits, used as a person would: the History tab, a commit, a file,
// then the git help window.
class HistoryJourney : public ComponentFixture {
protected:
    void SetUp() override
    {
        git.init();
        git.importCommits(120);
        // The help page is on disk before the tree and the help window are used, so there is a
        // git-log text to find.
        programDirectory().makeDirectory("git.help");
        programDirectory().write("git.help/git-log.txt", "git-log(1)\n==========\n\nShow commit logs.\n");
        tree.emplace();
        app = tree->application.object();
        window = tree->appWindow.object();
        MUI::ApplicationContextCore::instance().setApplication(app);
        openWindow();
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        repositories.setCurrent(repositories.add(git.repository()));
        // What the start-up refresh publishes.
        EventBus::instance().publish(EventId::AppStarted);
        EventBus::instance().publish(EventId::RemoteUrlChanged, StringEventArgument("", false));
        EventBus::instance().publish(EventId::Refresh);
    }

    // Takes one column from each row. A column the row does not have throws from at() and fails
    // the test.
    std::vector<std::string> rowsOf(Object* list, std::size_t column = 0) const
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(list)) {
            shown.push_back(row.at(column));
        }
        return shown;
    }

    GitFixture git;
    std::optional<MainWindowTree> tree;
};

TEST_F(HistoryJourney, PagesAHistoryShowsAFileAndReadsGitHelp)
{
    Components::HistoryView& page = tree->historyView;
    Object* commits = tree->leftSideBar.history().getList().object();
    ASSERT_TRUE(driver.clickTab(tree->leftSideBar.tabsContainer().object(), 2));
    EXPECT_TRUE(inspector.visible(commits));
    EXPECT_TRUE(inspector.visible(page.object()));
    // The list starts with 50 commits and gets more when scrolled to its end. The exact 120 after
    // three scrolls also rules out rows loaded twice.
    EXPECT_EQ(rowsOf(commits).size(), 50u);
    ASSERT_TRUE(driver.scrollToEnd(commits));
    ASSERT_TRUE(driver.scrollToEnd(commits));
    ASSERT_TRUE(driver.scrollToEnd(commits));
    EXPECT_EQ(rowsOf(commits).size(), 120u);

    // The newest commit comes first, so the last row, index 119, is the oldest one, "commit 1".
    ASSERT_TRUE(driver.select(commits, 119));
    EXPECT_EQ(page.getSubjectText().getContents(), "commit 1");
    Object* files = page.getFileList().getList().object();
    EXPECT_EQ(rowsOf(files, 1), std::vector<std::string>{"\033lc.txt"});
    ASSERT_TRUE(driver.select(files, 0));
    EXPECT_EQ(page.getDiffView().getPath(), "c.txt");
    const auto& single = page.getDiffView().getContentView().getSingle();
    EXPECT_EQ(single.root().getActivePage(), Components::ContentView::UnifiedPage);
    EXPECT_TRUE(inspector.visible(single.getUnifiedList().object()));

    // Help -> Git Help (the application core opens the registry's window).
    Components::GitHelpWindow& help = WindowRegistry::instance().gitHelp;
    help.Open();
    Object* commands = help.getCommandList().getList().object();
    const auto listed = rowsOf(commands);
    ASSERT_FALSE(listed.empty());
    // An octal escape takes at most three digits, so this is the escape character followed by "8",
    // a MUI pen code. Headings are rows of the list like the commands.
    EXPECT_EQ(listed.front(), "\0338Main Porcelain Commands");
    ASSERT_TRUE(driver.setText(help.getCommandList().getSearch().object(), "log"));
    const auto filtered = rowsOf(commands);
    // The row is looked up, not assumed, because other rows can stand before "log" in the filtered
    // list.
    const auto at = std::find(filtered.begin(), filtered.end(), "log");
    ASSERT_NE(at, filtered.end());
    ASSERT_TRUE(driver.select(commands, static_cast<LONG>(at - filtered.begin())));
    EXPECT_EQ(help.getHelpView().getTitle().getContents(), "Show commit logs");
    // The title has no full stop, so finding the sentence with one shows that the page's text is
    // displayed too.
    EXPECT_NE(inspector.view(help.object()).find("Show commit logs."), std::string::npos);
}

}  // namespace
