#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST_F(Discard, AStagedRenameLeavesTheOldPathDeletedAndDeletesNothing)
{
    git.git({"mv", "t1.txt", "u.txt"});
    refresh();
    driver.answerRequester(1);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    // Unstaging the new name unstages the whole rename: the old file stays
    // deleted, in the working tree only.
    EXPECT_EQ(status(), " D t1.txt\n?? u.txt\n");
    EXPECT_TRUE(git.exists("u.txt"));
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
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
