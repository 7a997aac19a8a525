#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <standin/dos.h>

#include "AOS/DataTypes/DataTypeInfo.hpp"
#include "Components/Content/ContentView.hpp"
#include "Core/Text.hpp"
#include "DiffFixture.hpp"
#include "support/EveryConflictMerge.hpp"

namespace {

using Components::ContentView;
using Git::FileStatus;

class FileDiffView : public DiffFixture {
protected:
    void chooseMode(LONG mode) { ASSERT_TRUE(driver.chooseCycle(view->getModeMenu().object(), mode)); }

    // The blob files of a prefix that T: holds.
    std::vector<std::string> blobs(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(standin::temporaryDirectory())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("quillmere." + prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    std::string hostOf(const std::string& platformName) const
    {
        return standin::temporaryDirectory() + "/" + platformName.substr(2);
    }
    static std::string readHost(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FileDiffView, ModifiedFileFollowsTheModeAndTheDiffSettings)
{
    git.commitFiles({{"f.txt", "one\ntwo\nthree\nfour\nfive\nsix\nseven\n"}}, "base");
    git.write("f.txt", "one\ntwo\nthree\nFOUR\nfive\nsix\nseven\n");
    makeCurrent();
    showView();

    selectChanged("f.txt", false, FileStatus::Modified);
    EXPECT_EQ(view->getPathLabel().getContents(), "f.txt");
    EXPECT_EQ(view->getStatusImages().getActivePage(), static_cast<LONG>(FileStatus::Modified));
    EXPECT_EQ(singlePage(), ContentView::UnifiedPage);
    EXPECT_TRUE(modeMenuEnabled());
    EXPECT_TRUE(fileButtonEnabled());

    chooseMode(0);
    EXPECT_EQ(floatText(single()), git.git({"diff", "HEAD", "--", "f.txt"}));

    SettingsManagerCore::instance().accuracyMode = "word";
    SettingsManagerCore::instance().linesOfContext = 1;
    selectChanged("f.txt", false, FileStatus::Modified);
    EXPECT_EQ(floatText(single()), git.git({"diff", "HEAD", "--word-diff=porcelain", "--word-diff-regex=.",
                                            "--unified=1", "--", "f.txt"}));
}

// In word mode, a hunk whose old lines git's words cannot give (two old
// lines joined without a blank) is shown in git's line form: old line 10 is
// there, and line 11 keeps its number.
TEST_F(FileDiffView, WordModeShowsAHunkTheWordsCannotGiveInLineForm)
{
    git.commitFiles({{"f.txt", "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chi\npsi omega\nend\n"}},
                    "base");
    git.write("f.txt", "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chipsi omega\nend\n");
    makeCurrent();
    showView();
    SettingsManagerCore::instance().accuracyMode = "word";
    selectChanged("f.txt", false, FileStatus::Modified);
    std::vector<std::vector<std::string>> shown;
    for (const auto& row : inspector.rows(single().getUnifiedList().object())) {
        std::vector<std::string> plain;
        for (const auto& column : row) {
            plain.push_back(sim::Inspector::plainText(column));
        }
        shown.push_back(plain);
    }
    const std::vector<std::vector<std::string>> hunk{
        {"8", "8", " theta"}, {"9", "", "-phi chi"}, {"10", "", "-psi omega"},
        {"", "9", "+phi chipsi omega"}, {"11", "10", " end"},
    };
    SettingsManagerCore::instance().accuracyMode = "line";
    ASSERT_GE(shown.size(), hunk.size());
    EXPECT_EQ(std::vector(shown.end() - static_cast<std::ptrdiff_t>(hunk.size()), shown.end()), hunk);
}

// A staged rename or copy in word mode gets the same check: its hunk that
// the words cannot give shows the line form's rows, numbers and all.
TEST_F(FileDiffView, WordModeChecksStagedRenamesAndCopiesAgainstTheLineForm)
{
    const std::string base = "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chi\npsi omega\nend\n";
    const std::string joined = "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chipsi omega\nend\n";
    git.commitFiles({{"f.txt", base}, {"s.txt", "source\n" + base}}, "base");
    git.git({"mv", "f.txt", "g.txt"});
    git.write("g.txt", joined);
    // A copy is found from a source with a change of its own.
    git.write("c.txt", "source\n" + joined);
    git.write("s.txt", "SOURCE\n" + base);
    git.git({"config", "status.renames", "copies"});
    git.git({"add", "-A"});
    ASSERT_EQ(git.git({"status", "--porcelain"}), "C  s.txt -> c.txt\nR  f.txt -> g.txt\nM  s.txt\n");
    makeCurrent();
    showView();
    const auto rows = [&] {
        std::vector<std::vector<std::string>> shown;
        for (const auto& row : inspector.rows(single().getUnifiedList().object())) {
            std::vector<std::string> plain;
            for (const auto& column : row) {
                plain.push_back(sim::Inspector::plainText(column));
            }
            shown.push_back(plain);
        }
        return shown;
    };
    struct Case {
        const char* file;
        FileStatus status;
        std::vector<std::vector<std::string>> hunk;  // the last rows
    };
    const Case cases[] = {
        {"g.txt", FileStatus::Renamed,
         {{"8", "8", " theta"}, {"9", "", "-phi chi"}, {"10", "", "-psi omega"},
          {"", "9", "+phi chipsi omega"}, {"11", "10", " end"}}},
        {"c.txt", FileStatus::Copied,
         {{"9", "9", " theta"}, {"10", "", "-phi chi"}, {"11", "", "-psi omega"},
          {"", "10", "+phi chipsi omega"}, {"12", "11", " end"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SettingsManagerCore::instance().accuracyMode = "word";
        selectChanged(c.file, true, c.status);
        const auto words = rows();
        SettingsManagerCore::instance().accuracyMode = "line";
        selectChanged(c.file, true, c.status);
        const auto lines = rows();
        ASSERT_GE(words.size(), c.hunk.size());
        ASSERT_GE(lines.size(), c.hunk.size());
        const auto tail = [&](const std::vector<std::vector<std::string>>& all) {
            return std::vector(all.end() - static_cast<std::ptrdiff_t>(c.hunk.size()), all.end());
        };
        EXPECT_EQ(tail(words), c.hunk);
        EXPECT_EQ(tail(lines), c.hunk);
    }
}

TEST_F(FileDiffView, StagedAndUnstagedRowsOfAFileChangedInBoth)
{
    git.commitFiles({{"f.txt", "a\nb\nc\n"}}, "base");
    git.write("f.txt", "A\nb\nc\n");
    git.git({"add", "f.txt"});
    git.write("f.txt", "A\nb\nC\n");
    makeCurrent();
    showView();

    selectChanged("f.txt", true, FileStatus::Modified);
    chooseMode(0);
    EXPECT_EQ(floatText(single()), git.git({"diff", "HEAD", "--staged", "--", "f.txt"}));
    selectChanged("f.txt", false, FileStatus::Modified);
    EXPECT_EQ(floatText(single()), git.git({"diff", "HEAD", "--", "f.txt"}));
}

TEST_F(FileDiffView, UntrackedFilesByKind)
{
    git.commitFiles({{"base.txt", "base\n"}}, "base");
    std::string longText;
    for (int i = 0; longText.size() < 40000; ++i) {
        longText += "line " + std::to_string(i) + "\n";
    }
    git.write("new.txt", "first\nsecond\n");
    git.write("long.txt", longText);
    git.write("empty.txt", "");
    git.write("picture.png", Png);
    git.write("data.bin", std::string("\0\1\2\3\xff\xfe", 6));
    git.write("plain", "no extension\n");
    makeCurrent();
    showView();

    struct Case {
        std::string path;
        LONG page;           // of the single view
        std::string message;  // the label, when the message page shows
        bool modeMenu;
        bool binary;
    };
    const std::vector<Case> cases{
        {"new.txt", ContentView::UnifiedPage, "", true, false},
        {"long.txt", ContentView::UnifiedPage, "", true, false},
        {"empty.txt", ContentView::MessagePage, Text::Messages[6], false, false},
        {"picture.png", ContentView::PicturePage, "", false, true},
        {"data.bin", ContentView::MessagePage, Text::Messages[7], false, true},
        {"plain", ContentView::UnifiedPage, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        selectUntracked(c.path);
        EXPECT_EQ(singlePage(), c.page);
        if (!c.message.empty()) {
            EXPECT_EQ(message(), c.message);
        }
        EXPECT_EQ(modeMenuEnabled(), c.modeMenu);
        EXPECT_TRUE(fileButtonEnabled());
        // Only a text file can be edited.
        driver.answerPopupNone();
        ASSERT_TRUE(driver.click(view->getActionFileButton().object()));
        const auto& items = inspector.popups().back().items;
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().enabled, !c.binary);
    }

    // The group of an unknown binary is named below the message.
    selectUntracked("data.bin");
    const auto group = AOS::DataTypes::getDataTypeInfo(git.repository().path + "/data.bin").groupId;
    EXPECT_EQ(info(), AOS::DataTypes::groupName(group));

    // Shown whole as added lines; the long text ends with the limit's note.
    selectUntracked("new.txt");
    chooseMode(0);
    EXPECT_EQ(floatText(single()), "first\nsecond\n");
    selectUntracked("long.txt");
    const std::string shown = floatText(single());
    EXPECT_NE(shown.find("[... file limited to 32768 bytes]"), std::string::npos);
    EXPECT_EQ(shown.find("line 4000\n"), std::string::npos);
}

// The preview opens only a plain file, never waits on one and reads no
// further than its limit, even within a line; a link shows as git shows it,
// the text it holds, and what it leads to is never read.
TEST_F(FileDiffView, TheNewFilePreviewReadsOnlyPlainFilesUpToItsLimit)
{
    namespace fs = std::filesystem;
    git.commitFiles({{"base.txt", "base\n"}}, "base");
    const std::string fifo = git.hostPath("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(git.repoPath("own-pipe").c_str(), 0600), 0);
    fs::create_symlink(fifo, git.repoPath("to-fifo"));
    fs::create_symlink("/dev/zero", git.repoPath("to-zero"));
    fs::create_symlink("base.txt", git.repoPath("to-base"));
    git.write("one-line.txt", std::string(3 * 1024 * 1024, 'x'));
    makeCurrent();
    showView();

    for (const std::string link : {"to-fifo", "to-zero", "to-base"}) {
        SCOPED_TRACE(link);
        selectUntracked(link);
        EXPECT_TRUE(modeMenuEnabled());
        chooseMode(0);
        EXPECT_EQ(floatText(single()), fs::read_symlink(git.repoPath(link)).string() + "\n");
    }

    selectUntracked("own-pipe");
    chooseMode(0);
    EXPECT_EQ(floatText(single()), "Error opening file: " + git.repository().path + "/own-pipe");

    selectUntracked("one-line.txt");
    chooseMode(0);
    EXPECT_EQ(floatText(single()), std::string(32768, 'x') + "\n\n[... file limited to 32768 bytes]");
}

// A text that .gitattributes calls binary shows both versions as text; the
// working tree's is read as the new-file preview reads: no further than the
// limit, even within one huge line.
TEST_F(FileDiffView, TheWorkingTreeSideOfABinaryFileIsReadUpToTheLimit)
{
    git.commitFiles({{".gitattributes", "*.dat binary\n"}, {"big.dat", "small\n"}}, "base");
    git.write("big.dat", std::string(3 * 1024 * 1024, 'x'));
    makeCurrent();
    showView();

    selectChanged("big.dat", false, FileStatus::Modified);
    EXPECT_EQ(content().root().getActivePage(), 1);
    EXPECT_EQ(floatText(content().getLeft()), "small\n");
    EXPECT_EQ(floatText(content().getRight()), std::string(32768, 'x') + "\n\n[... file limited to 32768 bytes]");
}

// Rows read before their drawer became a symbolic link, to the repository's
// own "sub" or to a drawer outside it: the preview reads nothing through the
// link, and says why in the view and in an error line naming the link.
TEST_F(FileDiffView, NoPreviewOfAPathBeyondASymbolicLink)
{
    namespace fs = std::filesystem;
    git.commitFiles({{"sub/n.txt", "committed\n"}, {"e/p.dat", "old\n"}, {".gitattributes", "*.dat binary\n"}},
                    "base");
    git.write("sub/n.txt", "committed\nuncommitted\n");
    git.write("e/p.dat", "new\n");
    fs::create_directories(git.hostPath("outside"));
    std::ofstream(git.hostPath("outside/x.txt")) << "outside\n";
    std::ofstream(git.hostPath("outside/p.dat")) << "outside\n";
    fs::create_symlink("sub", git.repoPath("Sub"));
    fs::create_symlink(git.hostPath("outside"), git.repoPath("d"));
    makeCurrent();
    showView();

    const std::string note = ": nothing was done. Refresh shows the files as they are now.";
    for (const std::string link : {"Sub", "d"}) {
        SCOPED_TRACE(link);
        const std::string path = link + (link == "d" ? "/x.txt" : "/n.txt");
        events.clear();
        selectUntracked(path);
        const std::string reason = path + " is beyond the symbolic link " + link + note;
        EXPECT_EQ(message(), reason);
        EXPECT_EQ(events.details(EventId::LogError), std::vector<std::string>{reason});
        EXPECT_FALSE(modeMenuEnabled());
    }

    // A binary file's row whose drawer became a link: its working-tree side
    // is not read through the link either.
    fs::remove_all(git.repoPath("e"));
    fs::create_symlink(git.hostPath("outside"), git.repoPath("e"));
    events.clear();
    selectChanged("e/p.dat", false, FileStatus::Modified);
    const std::string reason = "e/p.dat is beyond the symbolic link e" + note;
    EXPECT_EQ(content().root().getActivePage(), 0);
    EXPECT_EQ(message(), reason);
    EXPECT_EQ(events.details(EventId::LogError), std::vector<std::string>{reason});
    EXPECT_NE(floatText(content().getRight()), "outside\n");
}

TEST_F(FileDiffView, BinaryPictureVersions)
{
    git.commitFiles({{"a.png", Png}, {"gone.png", Png}}, "base");
    const std::string changed = Png + "changed";
    git.write("a.png", changed);
    git.remove("gone.png");
    makeCurrent();
    showView();

    // Working tree: HEAD's blob on the left, the file itself on the right.
    selectChanged("a.png", false, FileStatus::Modified);
    EXPECT_EQ(content().root().getActivePage(), 1);
    const std::string left = pictureOf(content().getLeft());
    EXPECT_EQ(left.rfind("T:quillmere.diffA.old.", 0), 0u) << left;
    EXPECT_EQ(readHost(hostOf(left)), Png);
    EXPECT_EQ(pictureOf(content().getRight()), git.repository().path + "/a.png");
    EXPECT_FALSE(modeMenuEnabled());

    // Staged: the index version in a blob of its own.
    git.git({"add", "a.png"});
    selectChanged("a.png", true, FileStatus::Modified);
    const std::string right = pictureOf(content().getRight());
    EXPECT_EQ(right.rfind("T:quillmere.diffB.old.", 0), 0u) << right;
    EXPECT_EQ(readHost(hostOf(right)), changed);

    // Deleted: HEAD's version alone.
    selectChanged("gone.png", false, FileStatus::Deleted);
    EXPECT_EQ(content().root().getActivePage(), 0);
    const std::string only = pictureOf(single());
    EXPECT_EQ(only.rfind("T:quillmere.diffA.old.", 0), 0u) << only;

    // Each queue keeps two files at most; the view deletes the rest.
    for (int i = 0; i < 3; ++i) {
        selectChanged("a.png", true, FileStatus::Modified);
    }
    EXPECT_LE(blobs("diffA.old.").size(), 2u);
    EXPECT_LE(blobs("diffB.old.").size(), 2u);
    disposeTree();
    view.reset();
    EXPECT_TRUE(blobs("diffA.old.").empty());
    EXPECT_TRUE(blobs("diffB.old.").empty());
}

TEST_F(FileDiffView, AddedBinaryWritesNoOldBlob)
{
    git.commitFiles({{"base.txt", "base\n"}}, "base");
    git.write("new.png", Png);
    git.git({"add", "new.png"});
    makeCurrent();
    showView();

    selectChanged("new.png", true, FileStatus::Added);
    EXPECT_EQ(content().root().getActivePage(), 0);
    EXPECT_EQ(single().root().getActivePage(), ContentView::PicturePage);
    EXPECT_TRUE(blobs("diffA.old.").empty());
}

TEST_F(FileDiffView, HeaderOnlyAndInvalidDiffs)
{
    git.commitFiles({{"run.sh", "echo\n"}}, "base");
    git.git({"update-index", "--chmod=+x", "run.sh"});
    git.write("empty.txt", "");
    git.git({"add", "empty.txt"});
    makeCurrent();
    showView();

    selectChanged("run.sh", true, FileStatus::Modified);
    EXPECT_EQ(message(), Text::Messages[8]);
    EXPECT_FALSE(modeMenuEnabled());
    EXPECT_TRUE(fileButtonEnabled());

    selectChanged("empty.txt", true, FileStatus::Added);
    EXPECT_EQ(message(), Text::Messages[6]);

    // git has nothing to say about a path it does not know.
    selectChanged("missing.txt", false, FileStatus::Modified);
    EXPECT_EQ(message(), Text::Errors[0]);
    EXPECT_FALSE(modeMenuEnabled());
    EXPECT_FALSE(fileButtonEnabled());
}

// Both rows of a conflicted path show git's own diff of it, with the file
// actions at hand.
TEST_F(FileDiffView, BothRowsOfAnUnmergedPathShowGitsDiffOfIt)
{
    git.commitFiles({{"a.txt", "one\ntwo\nthree\n"}, {"d.txt", "x\n"}}, "base");
    git.git({"checkout", "-q", "-b", "other"});
    git.write("a.txt", "one\nTWO-other\nthree\n");
    git.remove("d.txt");
    git.commitAll("other");
    git.git({"checkout", "-q", "main"});
    git.write("a.txt", "one\nTWO-main\nthree\n");
    git.write("d.txt", "y\n");
    git.commitAll("main");
    ASSERT_EQ(git.gitRun({"merge", "other"}).code, 1);
    ASSERT_EQ(git.git({"status", "--porcelain"}), "UU a.txt\nUD d.txt\n");
    makeCurrent();
    showView();

    for (const bool staged : {true, false}) {
        SCOPED_TRACE(staged);
        selectChanged("a.txt", staged, FileStatus::Unmerged);
        EXPECT_EQ(singlePage(), ContentView::UnifiedPage);
        EXPECT_TRUE(modeMenuEnabled());
        EXPECT_TRUE(fileButtonEnabled());
        // Old and new numbers past the conflict: the hunk was followed.
        std::vector<std::string> last;
        for (const auto& row : inspector.rows(single().getUnifiedList().object())) {
            last.clear();
            for (const auto& column : row) {
                last.push_back(sim::Inspector::plainText(column));
            }
        }
        EXPECT_EQ(last, (std::vector<std::string>{"3", "7", "  three"}));

        selectChanged("d.txt", staged, FileStatus::Unmerged);
        EXPECT_EQ(message(), "* Unmerged path d.txt");
        EXPECT_TRUE(fileButtonEnabled());
    }
    selectChanged("a.txt", true, FileStatus::Unmerged);
    chooseMode(0);
    EXPECT_EQ(floatText(single()), git.git({"diff", "--", "a.txt"}));
}

// Where one side added or deleted the path git has no diff, only its line;
// it is shown, and nothing is reported on the error stream.
TEST_F(FileDiffView, AConflictWithoutADiffShowsGitsLineQuietly)
{
    ASSERT_EQ(mergeWithEveryConflict(git), "AA aa.txt\nM  both.txt\nDU du.txt\nAU ours.txt\nDD ren.txt\n"
                                           "UA theirs.txt\nUD ud.txt\nUU uu.txt\n");
    makeCurrent();
    showView();

    for (const std::string path : {"ren.txt", "ours.txt", "theirs.txt", "ud.txt", "du.txt"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        selectChanged(path, false, FileStatus::Unmerged);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(message(), "* Unmerged path " + path);
    }
}

// Added by us and deleted by them, the file then edited: git's line comes
// before the file's diff against our side, which is shown as any diff,
// its hunk in the unified page and git's text whole in the raw one.
TEST_F(FileDiffView, AConflictWithOneSideShowsGitsDiffAfterItsLine)
{
    mergeWithEveryConflict(git);
    git.write("ours.txt", git.read("ours.txt") + "added after\n");
    git.write("ud.txt", git.read("ud.txt") + "added after\n");
    makeCurrent();
    showView();

    for (const std::string path : {"ours.txt", "ud.txt"}) {
        SCOPED_TRACE(path);
        const std::string text = git.git({"diff", "--", path});
        ASSERT_EQ(text.rfind("* Unmerged path " + path + "\ndiff --git ", 0), 0u) << text;
        testing::internal::CaptureStderr();
        selectChanged(path, false, FileStatus::Unmerged);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(singlePage(), ContentView::UnifiedPage);
        EXPECT_TRUE(modeMenuEnabled());
        std::vector<std::string> last;
        for (const auto& row : inspector.rows(single().getUnifiedList().object())) {
            last.clear();
            for (const auto& column : row) {
                last.push_back(sim::Inspector::plainText(column));
            }
        }
        ASSERT_EQ(last.size(), 3u);
        EXPECT_EQ(last[2], "+added after");
        chooseMode(0);
        EXPECT_EQ(floatText(single()), text);
        chooseMode(3);  // back to Unified
    }
}

// A staged rename shows what changed beside the move; a rename that
// changed nothing says so.
TEST_F(FileDiffView, AStagedRenameShowsOnlyWhatChanged)
{
    git.commitFiles({{"old.txt", "1\n2\n3\n4\n5\n6\n"}, {"same.txt", "s\n"}}, "base");
    git.git({"mv", "old.txt", "new.txt"});
    git.write("new.txt", "1\n2\n3\n4\n5\n6\n7\n");
    git.git({"mv", "same.txt", "moved.txt"});
    git.git({"add", "-A"});
    SettingsManagerCore::instance().accuracyMode = "line";
    SettingsManagerCore::instance().linesOfContext = 3;
    makeCurrent();
    showView();

    selectChanged("new.txt", true, FileStatus::Renamed);
    EXPECT_EQ(singlePage(), ContentView::UnifiedPage);
    chooseMode(0);
    const std::string text = floatText(single());
    EXPECT_NE(text.find("rename from old.txt\nrename to new.txt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("@@ -4,3 +4,4 @@"), std::string::npos) << text;
    EXPECT_EQ(text.find("@@ -0,0"), std::string::npos) << text;

    selectChanged("moved.txt", true, FileStatus::Renamed);
    EXPECT_EQ(message(), Text::Messages[8]);
}

TEST_F(FileDiffView, ClearAndNoLocalChangesPages)
{
    git.commitFiles({{"f.txt", "a\n"}}, "base");
    git.write("f.txt", "b\n");
    makeCurrent();
    showView();
    selectChanged("f.txt", false, FileStatus::Modified);

    EventBus::instance().publish(EventId::FileSelectionCleared);
    EXPECT_EQ(view->getPathLabel().getContents(), "");
    EXPECT_EQ(view->getStatusImages().getActivePage(), 0);
    EXPECT_EQ(message(), Text::Messages[0]);
    EXPECT_FALSE(modeMenuEnabled());
    EXPECT_FALSE(fileButtonEnabled());

    selectChanged("f.txt", false, FileStatus::Modified);
    EventBus::instance().publish(EventId::NoLocalChanges);
    EXPECT_EQ(view->root().getActivePage(), 1);
    EXPECT_EQ(view->getPathLabel().getContents(), "f.txt");

    EventBus::instance().publish(EventId::Refresh);
    EXPECT_EQ(view->root().getActivePage(), 0);
    EXPECT_EQ(view->getPathLabel().getContents(), "");

    EventBus::instance().publish(EventId::ShowDiffMessage, StringEventArgument("\033cNo file selected.", false));
    EXPECT_EQ(message(), Text::Messages[0]);
}

TEST_F(FileDiffView, HistoryVariantShowsACommitsVersions)
{
    git.commitFiles({{"a.png", Png}, {"t.txt", "one\n"}}, "first");
    const std::string commit = git.commitFiles({{"a.png", Png + "second"}, {"t.txt", "two\n"}}, "second");
    makeCurrent();
    showView(false);
    EXPECT_EQ(message(), Text::Messages[0]);

    // The changes list's events do not reach it.
    selectChanged("t.txt", false, FileStatus::Modified);
    EXPECT_EQ(message(), Text::Messages[0]);

    EventBus::instance().publish(EventId::LogFileSelected, GitLogFileEventArgument("a.png", FileStatus::Modified, commit));
    EXPECT_EQ(pictureOf(content().getLeft()).rfind("T:quillmere.logA.old.", 0), 0u);
    EXPECT_EQ(pictureOf(content().getRight()).rfind("T:quillmere.logB.old.", 0), 0u);
    EXPECT_EQ(readHost(hostOf(pictureOf(content().getLeft()))), Png);
    EXPECT_EQ(inspector.get(view->getActionLogFileButton().object(), MUIA_Disabled), 0u);

    EventBus::instance().publish(EventId::LogFileSelected, GitLogFileEventArgument("t.txt", FileStatus::Modified, commit));
    EXPECT_EQ(singlePage(), ContentView::UnifiedPage);
}

TEST_F(FileDiffView, RepositoryWithoutCommitsShowsFilesAsAdded)
{
    git.write("staged.txt", "staged\n");
    git.write("picture.png", Png);
    git.git({"add", "staged.txt", "picture.png"});
    git.write("staged.txt", "staged\nand changed\n");
    makeCurrent();
    showView();

    selectChanged("staged.txt", true, FileStatus::Added);
    chooseMode(0);
    EXPECT_NE(floatText(single()).find("+staged\n"), std::string::npos) << floatText(single());
    EXPECT_EQ(floatText(single()).find("and changed"), std::string::npos);

    selectChanged("staged.txt", false, FileStatus::Modified);
    EXPECT_NE(floatText(single()).find("+and changed\n"), std::string::npos) << floatText(single());

    selectChanged("picture.png", true, FileStatus::Added);
    EXPECT_EQ(single().root().getActivePage(), ContentView::PicturePage);
    // A working-tree row of a file new in the index: no old blob asked for.
    selectChanged("picture.png", false, FileStatus::Modified);
    EXPECT_EQ(content().root().getActivePage(), 0);
    EXPECT_EQ(single().root().getActivePage(), ContentView::PicturePage);
    EXPECT_TRUE(blobs("diffA.old.").empty());
}

}  // namespace
