/*
 * Drives the commit history page and its list against throw-away git repositories and checks what
 * the page shows for a selected commit. The usual order is to make the commits, make the
 * repository current, show the window, publish a refresh and then select a row. Rows run from the
 * newest commit, so row n belongs to hashes()[n]. Results are read back from the page's header
 * texts, file list and diff view, and from the process-wide record of published file selections,
 * which the fixture empties for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <standin/clipboard.h>

#include "Components/Content/ContentView.hpp"
#include "Core/Text.hpp"
#include "Git/FileStatus.hpp"
#include "HistoryWorld.hpp"

namespace {

using Components::ContentView;
using Git::FileStatus;

class HistoryPage : public HistoryWorld {
protected:
    // Rows of the commit file list as shown: the status column, then the
    // path column, each with its pre-parse.
    std::vector<std::vector<std::string>> fileRows() const
    {
        return inspector.rows(view.getFileList().getList().object());
    }
    std::vector<std::string> filePaths() const
    {
        std::vector<std::string> paths;
        for (const auto& row : fileRows()) {
            // Each shown path starts with the two characters ESC and l, which substr(2) removes.
            // EXPECT is used because ASSERT cannot stand in a function that returns a value.
            EXPECT_EQ(row.at(1).rfind("\033l", 0), 0u);
            paths.push_back(row.at(1).substr(2));
        }
        return paths;
    }
    Object* fileList() const { return view.getFileList().getList().object(); }
    const ContentView& diffSingle() const { return view.getDiffView().getContentView().getSingle(); }
    LONG diffPage() const { return diffSingle().root().getActivePage(); }
    std::string diffMessage() const { return diffSingle().getLabel().getLabel(); }
    // The commit hashes of the current repository, newest first.
    std::vector<std::string> hashes() const
    {
        std::vector<std::string> result;
        const std::string out = git.git({"log", "--format=%H"});
        // Each line, the last included, must end in a newline, because at moves to one past it.
        // Two 40-digit hashes make 82 characters: at goes 0, 41, 82 and the loop stops.
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            result.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return result;
    }
    // Shows the history and selects row index of the list.
    void choose(LONG index)
    {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(driver.select(list(), index));
    }
};

TEST_F(HistoryPage, InformationTextFollowsTheRepository)
{
    // The fixture has created the repository but not made it current, so this is the page's text
    // while none is selected.
    showHistory();
    EXPECT_EQ(viewPage(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[3]);

    // A refresh without a current repository must not change the text.
    reload();
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[3]);

    git.commitFiles({{"a.txt", "a\n"}}, "first");
    useRepo();
    reload();
    // Now there is a commit to show but no selected row, so the page stays at 0 with another text
    // and an empty header.
    EXPECT_EQ(viewPage(), 0);
    EXPECT_EQ(view.getInfo().getLabel(), Text::Messages[35]);
    EXPECT_TRUE(view.getSubjectText().getContents().empty());
    EXPECT_TRUE(view.getDetailsText().getContents().empty());
}

TEST_F(HistoryPage, ASelectedCommitShowsItsHeaderAndFiles)
{
    git.commitFiles({{"a.txt", "a\n"}, {"b.txt", "b\n"}}, "first");
    // b.txt is changed, c.txt is new and a.txt is left alone, so the file list of this commit must
    // name b.txt and c.txt but not a.txt.
    git.commitFiles({{"b.txt", "b2\n"}, {"c.txt", "c\n"}}, "second");
    git.remove("a.txt");
    git.commitAll("third: drop a");
    useRepo();
    // Set before the commit is selected, so that the date on the page has the same form as the
    // --date=iso output it is compared with.
    SettingsManagerCore::instance().logDateFormat = "iso";
    showHistory();
    reload();
    const auto all = hashes();
    choose(1);

    EXPECT_EQ(viewPage(), 1);
    EXPECT_EQ(view.getSubject(), "second");
    EXPECT_EQ(view.getSubjectText().getContents(), "second");
    // Row 1 of three is "second", so all[1] is its hash.
    const std::string date = git.git({"log", "-1", "--format=%ad", "--date=iso", all[1]});
    // An octal escape takes at most three digits, so \0338 is ESC followed by the character 8. The
    // last character of the date is git's newline, which the page does not show.
    const std::string expected = "Fixture Author \0338" + all[1] + " \0332" + date.substr(0, date.size() - 1);
    EXPECT_EQ(view.getDetails(), expected);
    EXPECT_EQ(view.getDetailsText().getContents(), expected);
    EXPECT_EQ(view.getActionButton().getHash(), all[1]);
    EXPECT_EQ(view.getActionButton().getAuthor(), "Fixture Author");
    EXPECT_EQ(view.getActionButton().getMessage(), "second");
    EXPECT_EQ(view.getFileList().getCommit(), all[1]);
    EXPECT_EQ(filePaths(), (std::vector<std::string>{"b.txt", "c.txt"}));
    // A newly shown commit has no active file, so no diff is asked for until the user picks one.
    EXPECT_EQ(inspector.get(fileList(), MUIA_List_Active), static_cast<IPTR>(static_cast<LONG>(MUIV_List_Active_Off)));

    // Choosing a file: its change in that commit, in the page's diff view.
    ASSERT_TRUE(driver.select(fileList(), 1));
    // The record holds this one entry, so selecting the commit itself published no file selection.
    // The hash travels with the path because the same path can occur in many commits.
    EXPECT_EQ(selections(), (std::vector<std::string>{"29:c.txt," + std::to_string(static_cast<ULONG>(FileStatus::Added)) +
                                                       "," + all[1]}));
    EXPECT_EQ(view.getDiffView().getPath(), "c.txt");
    EXPECT_EQ(diffPage(), ContentView::UnifiedPage);

    // Another commit: the diff view is cleared before the new files show.
    choose(0);
    EXPECT_EQ(view.getSubject(), "third: drop a");
    EXPECT_TRUE(view.getDiffView().getPath().empty());
    EXPECT_EQ(diffPage(), ContentView::MessagePage);
    // The whole row is compared here, so the status letter and its colour are covered as well as
    // the path of the deleted file.
    EXPECT_EQ(fileRows(), (std::vector<std::vector<std::string>>{
                              {"\033c\033c\033P[" + Git::fileStatusColor(FileStatus::Deleted) + "]D", "\033la.txt"}}));
    // The diff view must be cleared without a published diff message. rfind with position 0 looks
    // at the start of the text alone, so this is a test for the prefix.
    for (const auto& seen : selections()) {
        EXPECT_NE(seen.rfind("30:", 0), 0u) << seen;
    }
}

// A repository that keeps its commits in ISO-8859-1: subject, author and
// list row read in UTF-8, as git gives them when asked for it.
TEST_F(HistoryPage, ACommitInAnotherEncodingReadsInUtf8)
{
    // Git writes this setting into the header of each new commit but does not convert the message,
    // so the bytes passed below must already be ISO-8859-1.
    git.git({"config", "i18n.commitEncoding", "ISO-8859-1"});
    git.write("a.txt", "a\n");
    git.git({"add", "a.txt"});
    // The message goes in through standard input. A hex escape runs on while hex digits follow;
    // here a space, m or j ends each one.
    ASSERT_EQ(git.gitRun({"commit", "-q", "--author=Ren\xe9 <rene@example.invalid>", "-F", "-"},
                         "Caf\xe9 cr\xe8me\n\nD\xe9j\xe0 vu\n")
                  .code,
              0);
    // Makes sure the commit really carries the encoding header, since without it the checks below
    // would not exercise the conversion.
    ASSERT_NE(git.git({"cat-file", "commit", "HEAD"}).find("\nencoding ISO-8859-1\n"), std::string::npos);
    useRepo();
    showHistory();
    reload();
    choose(0);

    // The single byte e9 becomes the two bytes c3 a9, and e8 becomes c3 a8.
    const std::string subject = "Caf\xc3\xa9 cr\xc3\xa8me";
    EXPECT_EQ(view.getSubject(), subject);
    EXPECT_EQ(view.getActionButton().getAuthor(), "Ren\xc3\xa9");
    EXPECT_EQ(view.getDetails().rfind("Ren\xc3\xa9 ", 0), 0u) << view.getDetails();
    const auto shown = inspector.rows(navBar.getList().object());
    ASSERT_EQ(shown.size(), 1u);
    // The row starts with the subject between the bold and normal codes, then a line break. What
    // follows is left unchecked.
    EXPECT_EQ(shown[0].at(0).rfind("\033b" + subject + "\033n\n", 0), 0u) << shown[0].at(0);
}

// In a SHA-256 repository the whole 64-digit hash is shown, copied and
// used.
TEST_F(HistoryPage, ASha256CommitKeepsItsWholeHash)
{
    // The object format is fixed when a repository is created, so the one made by the fixture is
    // removed and created again before the first commit.
    std::filesystem::remove_all(git.repoPath());
    ASSERT_EQ(git.gitRun({"init", "-q", "--object-format=sha256", git.repoPath()}, "", git.root()).code, 0);
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    git.commitFiles({{"b.txt", "b\n"}}, "second");
    useRepo();
    showHistory();
    reload();
    const auto all = hashes();
    ASSERT_EQ(all.size(), 2u);
    // 256 bits at four bits a digit give 64 digits. This stops the test early if git did not use
    // the requested format.
    ASSERT_EQ(all[1].size(), 64u);
    choose(1);

    EXPECT_NE(view.getDetails().find(" \0338" + all[1] + " \0332"), std::string::npos) << view.getDetails();
    EXPECT_EQ(view.getFileList().getCommit(), all[1]);
    EXPECT_EQ(filePaths(), std::vector<std::string>{"a.txt"});
    standin::clipboard::reset();
    // The answer has to be in place before the click, because the click opens the menu.
    driver.answerPopup(std::string("Copy SHA Hash"));
    ASSERT_TRUE(driver.click(view.getActionButton().object()));
    const auto clip = standin::clipboard::clip();
    // FORM, size, FTXT, CHRS, size: then the text.
    ASSERT_GT(clip.size(), 20u);
    // The hash has an even length, so no pad byte follows it and the rest of the clip is exactly
    // the text.
    EXPECT_EQ(std::string(clip.begin() + 20, clip.end()), all[1]);
}

TEST_F(HistoryPage, FileListsInGitsOrder)
{
    // The files are given in the order z, a, m/n, so the sorted order expected below cannot come
    // from the order of creation.
    const std::string root = git.commitFiles({{"z.txt", "z\n"}, {"a.txt", "a\n"}, {"m/n.txt", "n\n"}}, "root");
    git.git({"checkout", "-q", "-b", "side"});
    git.commitFiles({{"side.txt", "s\n"}}, "on side");
    git.git({"checkout", "-q", "main"});
    git.commitFiles({{"x", "one character\n"}}, "one character name");
    git.git({"merge", "-q", "--no-ff", "-m", "merge side", "side"});
    useRepo();
    showHistory();
    reload();
    const auto all = hashes();
    // Newest first: merge, then the two parents' commits by date, then root.
    ASSERT_EQ(all.size(), 4u);
    choose(0);
    EXPECT_EQ(view.getSubject(), "merge side");
    // The merge had no conflict and lists no files, so nothing can be selected and the diff view
    // has no path.
    EXPECT_TRUE(filePaths().empty());
    EXPECT_EQ(view.getDiffView().getPath(), "");
    choose(3);
    EXPECT_EQ(view.getSubject(), "root");
    EXPECT_EQ(filePaths(), (std::vector<std::string>{"a.txt", "m/n.txt", "z.txt"}));
    // Rows 1 and 2 hold the commits of the two branches. Their order depends on the commit dates,
    // so the commit is found by its subject and not by its row.
    for (LONG row = 1; row < 3; ++row) {
        choose(row);
        if (view.getSubject() == "one character name") {
            EXPECT_EQ(filePaths(), (std::vector<std::string>{"x"}));
        }
    }
    // The empty file list of the merge must not have been reported as an error either.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogError), std::vector<std::string>{});
}

TEST_F(HistoryPage, ALongPathIsShownAndPublishedWhole)
{
    const std::string directory(200, 'd');
    // 200 + 1 + 100 + 4 makes 305 characters, which would not fit a 256-byte field, while each
    // part of the path stays below 255.
    const std::string path = directory + "/" + std::string(100, 'f') + ".txt";
    git.commitFiles({{path, "long\n"}}, "long path");
    useRepo();
    showHistory();
    reload();
    choose(0);
    EXPECT_EQ(filePaths(), std::vector<std::string>{path});
    ASSERT_TRUE(driver.select(fileList(), 0));
    // Selecting the commit published nothing, so the one entry comes from the file.
    ASSERT_EQ(selections().size(), 1u);
    EXPECT_EQ(selections()[0], "29:" + path + "," + std::to_string(static_cast<ULONG>(FileStatus::Added)) + "," +
                                   view.getFileList().getCommit());
    EXPECT_EQ(view.getDiffView().getPath(), path);
    EXPECT_EQ(diffPage(), ContentView::UnifiedPage);
}

}  // namespace
