#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AOS/SafeFormat.hpp"
#include "ChangesFixture.hpp"
#include "Core/Text.hpp"
#include "support/EveryConflictMerge.hpp"

namespace {

class Discard : public ChangesFixture {
protected:
    void SetUp() override
    {
        ChangesFixture::SetUp();
        git.commitFiles({{"t1.txt", "t1\n"}, {"t 2.txt", "t2\n"}}, "base");
        makeCurrent();
        showPanel();
    }

    // The list position of the row with that status letter and path.
    LONG rowOf(const std::string& path, const std::string& letter = "") const
    {
        const auto rows = shownRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && rows[i][1] == path && rows[i][0] != "" &&
                (letter.empty() || rows[i][0] == letter)) {
                return static_cast<LONG>(i);
            }
        }
        ADD_FAILURE() << path << " is not listed";
        return -1;
    }

    // Discard All Changes from the pop-up menu, answered so.
    void discardAll(LONG answer)
    {
        driver.answerPopup(Components::ActionButton::DiscardAll);
        driver.answerRequester(answer);
        ASSERT_TRUE(driver.click(bar().action().object()));
    }

    // "Discard Changes..." on the marked rows, answered so.
    void discardRows(const std::vector<LONG>& rows, LONG answer)
    {
        ASSERT_TRUE(driver.mark(list(), rows));
        driver.answerPopup(Components::ActionButton::Discard);
        driver.answerRequester(answer);
        ASSERT_TRUE(driver.click(bar().action().object()));
    }

    // Back to HEAD, without a file of the last case.
    void clean()
    {
        git.git({"clean", "-fdqx"});
        git.git({"reset", "-q", "--hard"});
        git.git({"clean", "-fdqx"});
    }

    std::vector<std::string> split(const std::string& gadgets) const
    {
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t bar = gadgets.find('|'); bar != std::string::npos; bar = gadgets.find('|', from)) {
            parts.push_back(gadgets.substr(from, bar - from));
            from = bar + 1;
        }
        parts.push_back(gadgets.substr(from));
        return parts;
    }
};

TEST_F(Discard, RequesterAndOutcomeFollowTheKindsOfFiles)
{
    const std::vector<std::string> tracked{"t1.txt", "t 2.txt"};
    const std::vector<std::string> untracked{"u1.txt", "u2 %s.txt"};
    struct Case {
        std::size_t t;
        std::size_t u;
        std::string text;
        std::string gadgets;
        LONG answer;
        bool trackedDiscarded;
        bool untrackedDeleted;
    };
    const std::string mixed1 = safeFormat(Text::Labels[262], "2", "1");
    const std::string mixed2 = safeFormat(Text::Labels[262], "4", "2");
    const std::vector<Case> cases{
        {1, 0, safeFormat(Text::Messages[17], "t1.txt"), Text::Labels[255], 1, true, false},
        {1, 0, safeFormat(Text::Messages[17], "t1.txt"), Text::Labels[255], 0, false, false},
        {2, 0, safeFormat(Text::Messages[21], "2"), Text::Labels[255], 1, true, false},
        {2, 0, safeFormat(Text::Messages[21], "2"), Text::Labels[255], 0, false, false},
        {0, 1, safeFormat(Text::Messages[18], "u1.txt"), Text::Labels[250], 1, false, true},
        {0, 1, safeFormat(Text::Messages[18], "u1.txt"), Text::Labels[250], 0, false, false},
        {0, 2, safeFormat(Text::Messages[22], "2"), Text::Labels[264], 1, false, true},
        {0, 2, safeFormat(Text::Messages[22], "2"), Text::Labels[264], 0, false, false},
        {1, 1, safeFormat(Text::Messages[20], "u1.txt"), mixed1, 1, true, true},
        {1, 1, safeFormat(Text::Messages[20], "u1.txt"), mixed1, 2, true, false},
        {1, 1, safeFormat(Text::Messages[20], "u1.txt"), mixed1, 0, false, false},
        {2, 2, safeFormat(Text::Messages[19], "2"), mixed2, 1, true, true},
        {2, 2, safeFormat(Text::Messages[19], "2"), mixed2, 2, true, false},
        {2, 2, safeFormat(Text::Messages[19], "2"), mixed2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + "/" + std::to_string(c.u) + " answer " + std::to_string(c.answer));
        for (std::size_t i = 0; i < c.t; ++i) {
            git.write(tracked[i], "changed\n");
        }
        for (std::size_t i = 0; i < c.u; ++i) {
            git.write(untracked[i], "new\n");
        }
        refresh();
        events.clear();
        GitEvents::instance().clear();
        driver.answerRequester(c.answer);
        EventBus::instance().publish(ReturnId::DiscardAllChanges);

        const auto& asked = inspector.requesters().back();
        EXPECT_EQ(asked.title, Text::Labels[84]);
        EXPECT_EQ(asked.body, c.text);
        EXPECT_EQ(asked.gadgets, split(c.gadgets));
        for (std::size_t i = 0; i < c.t; ++i) {
            EXPECT_EQ(git.read(tracked[i]) != "changed\n", c.trackedDiscarded) << tracked[i];
        }
        std::vector<std::string> deleted;
        for (std::size_t i = 0; i < c.u; ++i) {
            EXPECT_EQ(!git.exists(untracked[i]), c.untrackedDeleted) << untracked[i];
            if (c.untrackedDeleted) {
                deleted.push_back("dos.library::DeleteFile(" + untracked[i] + ")");
            }
        }
        EXPECT_EQ(events.details(EventId::LogInfo), deleted);
        // Untracked files alone never run git; a cancel runs nothing.
        EXPECT_EQ(commands().empty(), c.answer == 0 || c.t == 0);
        EXPECT_EQ(events.ids().empty(), c.answer == 0);

        git.git({"checkout", "--", "."});
        git.git({"clean", "-fdq"});
    }
}

// Deleting the untracked rows: each that fails (gone since the list was
// read, a nested repository that is not empty) is an error line with the
// reason and touches nothing else; the others are deleted.
TEST_F(Discard, EachFailedDeleteIsAnErrorLine)
{
    git.commitFiles({{"A.txt", "tracked\n"}}, "upper");
    git.write("a.txt", "untracked\n");
    git.write("u1.txt", "untracked\n");
    git.git({"init", "-q", "nested"});
    git.write("nested/kept.txt", "kept\n");
    refresh();
    std::filesystem::remove(git.repoPath("a.txt"));
    events.clear();
    driver.answerRequester(1);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);

    EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[22], "3"));
    EXPECT_EQ(events.details(EventId::LogInfo), std::vector<std::string>{"dos.library::DeleteFile(u1.txt)"});
    EXPECT_EQ(events.details(EventId::LogError),
              (std::vector<std::string>{"dos.library::DeleteFile(a.txt) failed: object not found. The file is gone: "
                                        "Refresh shows the files as they are now.",
                                        "dos.library::DeleteFile(nested/) failed: directory not empty."}));
    EXPECT_EQ(git.read("A.txt"), "tracked\n");
    EXPECT_EQ(git.read("nested/kept.txt"), "kept\n");
    EXPECT_FALSE(git.exists("u1.txt"));
}

// Rows read before their drawer became a symbolic link (to the repository's
// own "sub", to a drawer outside it): Discard All refuses the whole action,
// with an error line naming each link, and touches nothing, not even the
// other rows' changes. Keeping the untracked files, only the tracked paths
// are looked at.
TEST_F(Discard, RowsBeyondASymbolicLinkRefuseTheWholeAction)
{
    namespace fs = std::filesystem;
    git.commitFiles({{"sub/n.txt", "committed\n"}}, "sub");
    git.write("sub/n.txt", "committed\nuncommitted\n");
    git.write("t1.txt", "changed\n");
    git.write("Sub/n.txt", "untracked\n");
    git.write("d/x.txt", "untracked\n");
    fs::create_directories(git.hostPath("outside"));
    git.write("u.txt", "untracked\n");
    refresh();
    fs::remove_all(git.repoPath("Sub"));
    fs::create_symlink("sub", git.repoPath("Sub"));
    fs::remove_all(git.repoPath("d"));
    std::ofstream(git.hostPath("outside/x.txt")) << "outside\n";
    fs::create_symlink(git.hostPath("outside"), git.repoPath("d"));
    const std::string before = status();

    const std::string note = ": nothing was done. Refresh shows the files as they are now.";
    events.clear();
    GitEvents::instance().clear();
    driver.answerRequester(1);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(events.details(EventId::LogError),
              (std::vector<std::string>{"Sub/n.txt is beyond the symbolic link Sub" + note,
                                        "d/x.txt is beyond the symbolic link d" + note}));
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(status(), before);
    EXPECT_EQ(git.read("sub/n.txt"), "committed\nuncommitted\n");
    EXPECT_EQ(git.read("t1.txt"), "changed\n");
    EXPECT_TRUE(git.exists("u.txt"));
    std::ifstream outside(git.hostPath("outside/x.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside\n");

    // "Discard only": the untracked rows are kept, so they are not looked at.
    events.clear();
    driver.answerRequester(2);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_TRUE(events.details(EventId::LogError).empty());
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_EQ(git.read("sub/n.txt"), "committed\n");
    EXPECT_TRUE(git.exists("u.txt"));
}

TEST_F(Discard, SelectedRowsOnlyAndACleanTree)
{
    git.write("t1.txt", "changed\n");
    git.write("t 2.txt", "changed\n");
    refresh();
    // 0 header, 1 header, 2 "t 2.txt", 3 t1.txt
    ASSERT_TRUE(driver.mark(list(), {3}));
    driver.answerPopup(Components::ActionButton::Discard);
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(bar().action().object()));
    EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[17], "t1.txt"));
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_EQ(git.read("t 2.txt"), "changed\n");

    git.git({"checkout", "--", "."});
    refresh();
    driver.answerRequester(0);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(inspector.requesters().back().body, Text::Errors[14]);
    EXPECT_EQ(inspector.requesters().back().gadgets, std::vector<std::string>{"_Ok"});
}

TEST_F(Discard, FilesNewInTheIndexAreUnstagedAndKept)
{
    git.write("t1.txt", "changed\n");
    git.write("n.txt", "new\n");
    git.git({"add", "n.txt"});
    git.write("n.txt", "new and changed\n");  // "AM": a row in each group
    refresh();
    driver.answerRequester(1);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[21], "3"));
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_EQ(git.read("n.txt"), "new and changed\n");
    EXPECT_EQ(status(), "?? n.txt\n");
    // After the refresh it is untracked; discarding it again deletes it.
    driver.answerRequester(1);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[18], "n.txt"));
    EXPECT_FALSE(git.exists("n.txt"));
}

// Untracked content standing where a tracked path was (a drawer holding
// files where a file was, a file where a drawer was, the file of a path
// staged as deleted) is never destroyed by a restore: the path is left in
// place and named, unless the user chose to delete the untracked rows too;
// then they go first (one at the very path is replaced by the restore) and
// the path ends as in HEAD.
TEST_F(Discard, UntrackedContentInATrackedPathsPlaceIsKeptUnlessChosen)
{
    namespace fs = std::filesystem;
    git.commitFiles({{"d", "d\n"}, {"dir/f", "f\n"}, {"f.txt", "f\n"}}, "shapes");
    struct Shape {
        std::string tracked;  // the path to discard
        std::string letter;   // its row's
        std::string untracked;  // what stands in its place
        std::vector<std::string> deletedFirst;
    };
    const std::vector<Shape> shapes{
        {"d", "D", "d/x", {"dos.library::DeleteFile(d/x)"}},
        {"dir/f", "D", "dir", {"dos.library::DeleteFile(dir)"}},
        {"f.txt", "D", "f.txt", {}},
    };
    const auto make = [&](const Shape& shape) {
        if (shape.tracked == "d") {
            git.remove("d");
            git.write("d/x", "precious\n");
        } else if (shape.tracked == "dir/f") {
            fs::remove_all(git.repoPath("dir"));
            git.write("dir", "precious\n");
        } else {
            git.git({"rm", "-q", "--cached", "f.txt"});
            git.write("f.txt", "precious\n");
        }
        git.write("t1.txt", "changed\n");
        refresh();
        events.clear();
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.tracked);
        const std::vector<std::string> left{"Left in place (untracked files in the way): " + shape.tracked};

        // "Discard 2 Tracked File(s)": t1.txt is restored, the path is not.
        make(shape);
        discardAll(2);
        EXPECT_EQ(inspector.requesters().back().gadgets, split(safeFormat(Text::Labels[262], "3", "2")));
        EXPECT_EQ(events.details(EventId::LogInfo), left);
        EXPECT_EQ(git.read(shape.untracked), "precious\n");
        EXPECT_EQ(git.read("t1.txt"), "t1\n");

        // The tracked row alone.
        git.write("t1.txt", "changed\n");
        refresh();
        events.clear();
        discardRows({rowOf(shape.tracked, shape.letter)}, 1);
        EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[17], shape.tracked));
        EXPECT_EQ(events.details(EventId::LogInfo), left);
        EXPECT_EQ(git.read(shape.untracked), "precious\n");
        EXPECT_EQ(git.read("t1.txt"), "changed\n");

        // "Discard All 3 Files": everything as in HEAD.
        clean();
        make(shape);
        discardAll(1);
        EXPECT_EQ(events.details(EventId::LogInfo), shape.deletedFirst);
        EXPECT_EQ(status(), "");
        EXPECT_EQ(git.read(shape.tracked), git.git({"show", "HEAD:" + shape.tracked}));
        clean();
    }
}

// An empty drawer where a file was holds nothing to lose: the file is
// restored. One holding a file deeper down is left.
TEST_F(Discard, OnlyADrawerWithFilesAtAnyDepthKeepsItsPlace)
{
    namespace fs = std::filesystem;
    git.commitFiles({{"d", "d\n"}, {"e", "e\n"}}, "files");
    git.remove("d");
    git.remove("e");
    fs::create_directories(git.repoPath("d/empty/emptier"));
    git.write("e/deep/er/x", "precious\n");
    refresh();
    events.clear();
    discardAll(2);
    EXPECT_EQ(events.details(EventId::LogInfo),
              std::vector<std::string>{"Left in place (untracked files in the way): e"});
    EXPECT_EQ(git.read("d"), "d\n");
    EXPECT_EQ(git.read("e/deep/er/x"), "precious\n");
}

// A path staged as deleted and untracked at once: git refuses the restore
// (another git holds the index), so its file is not deleted either.
TEST_F(Discard, ARefusedRestoreKeepsTheUntrackedFileAtThePath)
{
    git.git({"rm", "-q", "--cached", "t1.txt"});
    git.write("t1.txt", "precious\n");
    refresh();
    git.write(".git/index.lock", "");
    discardAll(1);
    EXPECT_EQ(git.read("t1.txt"), "precious\n");
    std::filesystem::remove(git.repoPath(".git/index.lock"));
    EXPECT_EQ(status(), "D  t1.txt\n?? t1.txt\n");
}

// Discarding a staged rename undoes it whole: the old path comes back from
// HEAD after the unstage and the new file stays, untracked, as an added
// file does. An untracked file at the old path is not overwritten unless
// its row was chosen for deletion too.
TEST_F(Discard, AStagedRenameIsUndoneWholeAndItsNewFileKept)
{
    const auto rename = [&](bool untrackedAtOld) {
        git.git({"mv", "t1.txt", "u.txt"});
        if (untrackedAtOld) {
            git.write("t1.txt", "precious\n");
        }
        refresh();
        events.clear();
    };
    rename(false);
    discardAll(1);
    EXPECT_EQ(status(), "?? u.txt\n");
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    clean();

    rename(false);
    discardRows({rowOf("u.txt")}, 1);
    EXPECT_EQ(status(), "?? u.txt\n");
    clean();

    const std::vector<std::string> left{"Left in place (untracked files in the way): t1.txt"};
    rename(true);
    discardRows({rowOf("u.txt")}, 1);
    EXPECT_EQ(events.details(EventId::LogInfo), left);
    EXPECT_EQ(git.read("t1.txt"), "precious\n");
    EXPECT_EQ(status(), " M t1.txt\n?? u.txt\n");
    clean();

    rename(true);
    discardAll(2);
    EXPECT_EQ(events.details(EventId::LogInfo), left);
    EXPECT_EQ(git.read("t1.txt"), "precious\n");
    clean();

    rename(true);
    discardAll(1);
    EXPECT_EQ(status(), "?? u.txt\n");
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
}

// An ignored file is untracked content as much as a listed one, though it
// is never a row: at a path staged as deleted (rm --cached, the copy kept
// and edited), or at a staged rename's old path, it is left in place and
// named whatever the answer, since deleting untracked files never takes an
// ignored one.
TEST_F(Discard, AnIgnoredFileAtAPathToRestoreIsKeptWhateverTheAnswer)
{
    git.commitFiles({{"f.log", "f\n"}, {"g.log", "g\n"}}, "tracked first");
    git.commitFiles({{".gitignore", "*.log\n"}}, "then ignored");
    struct State {
        std::string name;
        std::string row;   // the row to discard alone
        std::string kept;  // the ignored file's path
        std::string statusAfter;  // tracked files, after a discard that kept it
    };
    const std::vector<State> states{
        {"rm --cached", "f.log", "f.log", "D  f.log\n"},
        {"rename", "moved.txt", "g.log", " M g.log\n"},
    };
    struct Way {
        bool all;
        LONG answer;
    };
    const std::vector<Way> ways{{true, 1}, {true, 2}, {true, 0}, {false, 1}, {false, 0}};
    for (const State& state : states) {
        for (const Way& way : ways) {
            SCOPED_TRACE(state.name + (way.all ? ", Discard All" : ", the row's Discard") + ", answer " +
                         std::to_string(way.answer));
            if (state.name == "rm --cached") {
                git.git({"rm", "-q", "--cached", "f.log"});
            } else {
                git.git({"mv", "g.log", "moved.txt"});
            }
            git.write(state.kept, "precious\n");
            git.write("u.txt", "untracked\n");
            refresh();
            events.clear();
            if (way.all) {
                discardAll(way.answer);
            } else {
                discardRows({rowOf(state.row)}, way.answer);
            }
            EXPECT_EQ(git.read(state.kept), "precious\n");
            EXPECT_EQ(git.exists("u.txt"), !(way.all && way.answer == 1));
            if (way.answer == 0) {
                EXPECT_TRUE(events.details(EventId::LogInfo).empty());
            } else {
                const std::vector<std::string> info = events.details(EventId::LogInfo);
                EXPECT_EQ(std::count(info.begin(), info.end(), "Left in place (untracked files in the way): " + state.kept), 1);
                EXPECT_EQ(git.git({"status", "--porcelain", "--untracked-files=no"}), state.statusAfter);
            }
            clean();
        }
    }
}

// An intent to add whose file was deleted shows as " D", as a deleted file
// of HEAD does; HEAD has nothing to give back for it: its entry leaves the
// index as a new path's does, and the other paths are restored.
TEST_F(Discard, ADeletedIntentToAddLeavesTheIndexAndTheRestIsRestored)
{
    const auto make = [&] {
        git.write("n.txt", "new\n");
        git.git({"add", "-N", "n.txt"});
        git.remove("n.txt");
        git.write("t1.txt", "changed\n");
        git.remove("t 2.txt");
        refresh();
        ASSERT_EQ(status(), " D n.txt\n D \"t 2.txt\"\n M t1.txt\n");
        events.clear();
    };
    make();
    discardAll(1);
    EXPECT_EQ(status(), "");
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_EQ(git.read("t 2.txt"), "t2\n");
    EXPECT_FALSE(git.exists("n.txt"));
    EXPECT_TRUE(events.details(EventId::LogError).empty());
    clean();

    // Its own row, then with a deleted file of HEAD.
    make();
    discardRows({rowOf("n.txt")}, 1);
    EXPECT_EQ(status(), " D \"t 2.txt\"\n M t1.txt\n");
    make();
    discardRows({rowOf("n.txt"), rowOf("t 2.txt")}, 1);
    EXPECT_EQ(status(), " M t1.txt\n");
    EXPECT_EQ(git.read("t 2.txt"), "t2\n");
}

// Past the command line's limit: 300 deleted files with long names and a
// deleted intent to add are all discarded; a look-up of HEAD's names that
// fails stops the discard with an error line, nothing touched.
TEST_F(Discard, ManyDeletedFilesBesideADeletedIntentToAddAreDiscardedWhole)
{
    std::map<std::string, std::string> files;
    for (int i = 0; i < 300; ++i) {
        files["deleted-" + std::string(48, 'x') + std::to_string(1000 + i) + ".txt"] = "kept\n";
    }
    git.commitFiles(files, "many");
    const auto make = [&] {
        for (const auto& [path, text] : files) {
            git.remove(path);
        }
        git.write("n.txt", "new\n");
        git.git({"add", "-N", "n.txt"});
        git.remove("n.txt");
        refresh();
        events.clear();
    };
    make();
    discardAll(1);
    EXPECT_TRUE(status().empty()) << status().substr(0, 200);
    EXPECT_EQ(git.read(files.begin()->first), "kept\n");
    EXPECT_TRUE(events.details(EventId::LogError).empty());

    // HEAD unreadable once the rows are listed: an error line, and every
    // row as it was.
    make();
    const std::string listed = status();
    const std::string head = git.read(".git/HEAD");
    git.write(".git/HEAD", git.gitRun({"hash-object", "-w", "--stdin"}, "not a tree\n").out);
    discardAll(1);
    git.write(".git/HEAD", head);
    EXPECT_EQ(events.details(EventId::LogError),
              std::vector<std::string>{"Nothing discarded: git did not say which of 301 chosen files HEAD holds."});
    EXPECT_TRUE(status() == listed) << status().substr(0, 200);
}

// A staged copy's new path has nothing to restore: it is unstaged and kept,
// its source discarded as any modified file.
TEST_F(Discard, AStagedCopyLeavesItsNewFileUntracked)
{
    git.git({"config", "status.renames", "copies"});
    git.write("t1.txt", "t1\nmore\n");
    git.write("c.txt", "t1\n");
    git.git({"add", "t1.txt", "c.txt"});
    refresh();
    ASSERT_EQ(git.git({"status", "--porcelain"}), "C  t1.txt -> c.txt\nM  t1.txt\n");
    discardAll(1);
    EXPECT_EQ(status(), "?? c.txt\n");
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
}

// After a merge that stopped on conflicts, an unmerged row takes no part in
// a discard, whichever of git's seven pairs it is: one info line says it is
// left, the other rows are discarded, and the conflict stays as git left it.
class DiscardInAMerge : public Discard {
protected:
    void SetUp() override
    {
        Discard::SetUp();
        ASSERT_EQ(mergeWithEveryConflict(git), "AA aa.txt\nM  both.txt\nDU du.txt\nAU ours.txt\nDD ren.txt\n"
                                               "UA theirs.txt\nUD ud.txt\nUU uu.txt\n");
        conflicts = conflictState();
        edit();
    }

    // t1.txt edited and untracked.txt new, as the list then shows them.
    void edit()
    {
        git.write("t1.txt", "changed\n");
        git.write("untracked.txt", "new\n");
        refresh();
        events.clear();
        GitEvents::instance().clear();
    }

    LONG row(const std::string& path) const
    {
        const auto rows = shownRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && rows[i][1] == path && rows[i][0] != "") {
                return static_cast<LONG>(i);
            }
        }
        ADD_FAILURE() << path << " is not listed";
        return -1;
    }

    // The index's stages of the conflicts and their files in the working tree.
    std::string conflictState() const
    {
        std::string state = git.git({"ls-files", "-u"});
        for (const std::string& path : Unmerged) {
            state += path + (git.exists(path) ? ":\n" + git.read(path) : " is gone\n");
        }
        return state;
    }

    // The git command lines run, without git's own notes ("Updated 2 paths
    // from the index") that come as command lines too.
    std::vector<std::string> gitLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : commands()) {
            if (line.rfind("git ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    static std::string left(const std::string& names)
    {
        return "Left for git to resolve (unmerged, not discarded): " + names;
    }

    const std::vector<std::string> Unmerged{"aa.txt",     "du.txt", "ours.txt", "ren.txt",
                                            "theirs.txt", "ud.txt", "uu.txt"};
    std::string conflicts;
};

TEST_F(DiscardInAMerge, DiscardAllLeavesEveryConflict)
{
    const std::string all = "aa.txt, du.txt, ours.txt, ren.txt, theirs.txt, ud.txt, uu.txt";
    // "Discard All 3 Files", then "Discard 2 Tracked File(s)": both.txt and
    // t1.txt are tracked, the conflicts are not counted.
    for (const LONG answer : {1, 2}) {
        SCOPED_TRACE(answer);
        driver.answerPopup(Components::ActionButton::DiscardAll);
        driver.answerRequester(answer);
        ASSERT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(inspector.requesters().back().body, safeFormat(Text::Messages[20], "untracked.txt"));
        EXPECT_EQ(inspector.requesters().back().gadgets, split(safeFormat(Text::Labels[262], "3", "2")));

        EXPECT_EQ(git.read("t1.txt"), "t1\n");
        EXPECT_EQ(git.exists("untracked.txt"), answer == 2);
        EXPECT_EQ(conflictState(), conflicts);
        std::vector<std::string> info{left(all)};
        if (answer == 1) {
            info.push_back("dos.library::DeleteFile(untracked.txt)");
        }
        EXPECT_EQ(events.details(EventId::LogInfo), info);
        EXPECT_TRUE(events.details(EventId::LogError).empty());
        EXPECT_EQ(gitLines(), std::vector<std::string>{"git checkout HEAD -- both.txt t1.txt"});
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
        git.git({"checkout", "-q", "MERGE_HEAD", "--", "both.txt"});
        edit();
    }
}

TEST_F(DiscardInAMerge, MarkedRowsLeaveEachConflict)
{
    for (const std::string& path : Unmerged) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(driver.mark(list(), {row(path), row("t1.txt"), row("untracked.txt")}));
        driver.answerPopup(Components::ActionButton::Discard);
        driver.answerRequester(1);
        ASSERT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(inspector.requesters().back().gadgets, split(safeFormat(Text::Labels[262], "2", "1")));

        EXPECT_EQ(git.read("t1.txt"), "t1\n");
        EXPECT_FALSE(git.exists("untracked.txt"));
        EXPECT_EQ(conflictState(), conflicts);
        EXPECT_EQ(events.details(EventId::LogInfo),
                  (std::vector<std::string>{left(path), "dos.library::DeleteFile(untracked.txt)"}));
        EXPECT_EQ(gitLines(), std::vector<std::string>{"git checkout HEAD -- t1.txt"});
        edit();
    }

    // Only a conflict marked: nothing to ask about and nothing run.
    const std::size_t asked = inspector.requesters().size();
    ASSERT_TRUE(driver.mark(list(), {row("du.txt")}));
    driver.answerPopup(Components::ActionButton::Discard);
    ASSERT_TRUE(driver.click(bar().action().object()));
    EXPECT_EQ(inspector.requesters().size(), asked);
    EXPECT_EQ(events.details(EventId::LogInfo), std::vector<std::string>{left("du.txt")});
    EXPECT_TRUE(gitLines().empty());
    EXPECT_EQ(git.read("t1.txt"), "changed\n");
    EXPECT_EQ(conflictState(), conflicts);
}

// A rename that a merge staged is undone like one of the user's: the old
// path comes back from HEAD, the new file stays untracked, the conflicts
// stay as git left them.
TEST_F(Discard, AStagedRenameInAMergeIsUndoneWhole)
{
    git.commitFiles({{"c.txt", "base\n"}}, "conflict base");
    git.git({"checkout", "-q", "-b", "side"});
    git.git({"mv", "t1.txt", "moved.txt"});
    git.write("c.txt", "side\n");
    git.commitAll("side");
    git.git({"checkout", "-q", "main"});
    git.write("c.txt", "main\n");
    git.commitAll("main");
    git.gitRun({"merge", "side"});
    ASSERT_EQ(status(), "UU c.txt\nR  t1.txt -> moved.txt\n");
    const std::string conflict = git.read("c.txt");
    refresh();
    discardAll(1);
    EXPECT_EQ(status(), "UU c.txt\n?? moved.txt\n");
    EXPECT_EQ(git.read("t1.txt"), "t1\n");
    EXPECT_EQ(git.read("c.txt"), conflict);
}

// git refuses the restore (another git holds the index): the untracked
// file is kept, since the discard as a whole did not happen.
TEST_F(DiscardInAMerge, ARefusedRestoreDeletesNothing)
{
    git.write(".git/index.lock", "");
    driver.answerPopup(Components::ActionButton::DiscardAll);
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(bar().action().object()));
    EXPECT_FALSE(GitEvents::instance().texts(EventId::LogFatal).empty());
    EXPECT_EQ(git.read("t1.txt"), "changed\n");
    EXPECT_TRUE(git.exists("untracked.txt"));
    EXPECT_EQ(events.details(EventId::LogInfo),
              std::vector<std::string>{left("aa.txt, du.txt, ours.txt, ren.txt, theirs.txt, ud.txt, uu.txt")});
    std::filesystem::remove(git.repoPath(".git/index.lock"));
    EXPECT_EQ(conflictState(), conflicts);
}

}  // namespace
