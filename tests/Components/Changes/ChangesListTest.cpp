/*
 * Builds git repositories in the state each test needs, loads them into the changes panel, and
 * compares the rows shown with what git reports. A test usually arranges files, makes the
 * repository current, shows the panel and calls refresh(). It then reads shownRows() for the list
 * and the recorded events for what was published and in which order. Later steps select, stage,
 * unstage, discard or double-click, and check the outcome in git's status, in files on disk or in
 * the log events. Row positions count the two headings, so staging or unstaging shifts the
 * numbers. The event record keeps growing until events.clear(), which therefore comes before a
 * step whose own events are compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <standin/invalidate.h>

#include "ChangesFixture.hpp"
#include "Core/Text.hpp"
#include "Git/FileStatus.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "support/EveryConflictMerge.hpp"
#include "support/XServer.hpp"

namespace {

using Rows = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

// 101 + 1 + 101 + 1 + 60 bytes: shown and acted on whole.
const std::string LongPath = std::string(101, 'x') + "/" + std::string(101, 'y') + "/" + std::string(56, 'z') + ".txt";

class ChangesList : public ChangesFixture {};

// One repository holds a file for each ordinary state, so grouping, sorting, letters and counts
// can be checked against a single expected table.
TEST_F(ChangesList, GroupsStagedAndWorkingTreeRowsAndPublishesInOrder)
{
    // am-base.txt is committed and never touched again, so it must not appear in the list. The
    // names with a space and with a two-byte UTF-8 letter check that paths come through unquoted.
    git.commitFiles({{"am-base.txt", "x\n"},
                     {"b c.txt", "b\n"},
                     {"d.txt", "d\n"},
                     {"m.txt", "m\n"},
                     {"mm.txt", "mm\n"},
                     {"t.txt", "t\n"},
                     {"\xc3\xbc.txt", "u\n"}},
                    "base");
    git.write("a.txt", "a\n");
    git.write("am.txt", "am\n");
    git.write("b c.txt", "b2\n");
    git.write("m.txt", "m2\n");
    git.write("mm.txt", "mm2\n");
    // Only what is on disk at this moment enters the index. The writes to am.txt and mm.txt
    // further down therefore give each of them a second row, under Changes, beside the staged one.
    git.git({"add", "a.txt", "am.txt", "b c.txt", "m.txt", "mm.txt"});
    // The move is staged by git itself and shows as one R row under the new name; t.txt gets no
    // row.
    git.git({"mv", "t.txt", "r.txt"});
    git.write("am.txt", "am2\n");
    git.write("mm.txt", "mm3\n");
    git.remove("d.txt");
    git.write("\xc3\xbc.txt", "u2\n");
    git.write(LongPath, "long\n");
    git.write("q\"uote.txt", "q\n");
    git.write("u.txt", "u\n");
    makeCurrent();
    showPanel();

    refresh();

    // Each group is sorted by bytes, with untracked rows after the tracked ones: the name starting
    // with byte 0xc3 follows mm.txt, and the long path starting with x follows u.txt. The headings
    // stand at 0 and 7.
    const Rows expected{
        {"", "Staged Changes"}, {"A", "a.txt"}, {"A", "am.txt"}, {"M", "b c.txt"}, {"M", "m.txt"},
        {"M", "mm.txt"},        {"R", "r.txt"}, {"", "Changes"},  {"M", "am.txt"},  {"D", "d.txt"},
        {"M", "mm.txt"},        {"M", "\xc3\xbc.txt"},           {"?", "q\"uote.txt"},
        {"?", "u.txt"},         {"?", LongPath},
    };
    EXPECT_EQ(shownRows(), expected);
    EXPECT_EQ(events.ids(), (std::vector<int>{EventId::Refresh, EventId::ShowDiffMessage, EventId::CurrentBranchChanged,
                                              EventId::CommitsStatsChanged, EventId::ChangesStatsChanged}));
    // Each entry is the event's number, a colon and its payload; Refresh carries none and so is
    // missing here. "24:6,7" counts six staged rows and seven others, so am.txt and mm.txt count
    // once in each group. The part after "main," is empty because the branch has no upstream.
    EXPECT_EQ(events.details(), (std::vector<std::string>{"30:\033cNo file selected.", "22:main,", "25:0,0", "24:6,7"}));

    // Each row tells what it is: headers clear, untracked rows, changed rows
    // with their group.
    struct Case {
        LONG position;
        // Either the expected number and payload, or the bare "31" for a heading, whose event has
        // no payload to compare.
        std::string published;
    };
    // Builds the expected payload as number, path, staged flag and numeric status. Number 27
    // stands for a tracked file's row and 28 for an untracked one.
    const auto file = [](int id, const std::string& path, bool staged, Git::FileStatus status) {
        return std::to_string(id) + ":" + path + "," + (staged ? "1" : "0") + "," +
               std::to_string(static_cast<ULONG>(status));
    };
    // mm.txt is selected at 5 and again at 10: path and status are the same, so only the staged
    // flag tells the two rows apart.
    const std::vector<Case> cases{
        {0, "31"},
        {1, file(27, "a.txt", true, Git::FileStatus::Added)},
        {5, file(27, "mm.txt", true, Git::FileStatus::Modified)},
        {6, file(27, "r.txt", true, Git::FileStatus::Renamed)},
        {7, "31"},
        {9, file(27, "d.txt", false, Git::FileStatus::Deleted)},
        {10, file(27, "mm.txt", false, Git::FileStatus::Modified)},
        {11, file(27, "\xc3\xbc.txt", false, Git::FileStatus::Modified)},
        {12, file(28, "q\"uote.txt", false, Git::FileStatus::Untracked)},
        {14, file(28, LongPath, false, Git::FileStatus::Untracked)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        events.clear();
        ASSERT_TRUE(driver.select(list(), c.position));
        if (c.published == "31") {
            EXPECT_EQ(events.ids(), std::vector<int>{EventId::FileSelectionCleared});
        } else {
            // An assertion rather than an expectation, because front() on an empty vector is
            // undefined.
            ASSERT_EQ(events.details().size(), 1u);
            EXPECT_EQ(events.details().front(), c.published);
        }
    }

    // The long path is acted on whole: staged, it comes back whole.
    ASSERT_TRUE(driver.select(list(), 14));
    ASSERT_TRUE(driver.click(bar().stage().object()));
    EXPECT_NE(status().find("A  " + LongPath), std::string::npos) << status();
    events.clear();
    // Staging added a seventh row to the first group, so position 7, the Changes heading until
    // now, holds the long path and that heading has moved to 8.
    ASSERT_TRUE(driver.select(list(), 7));  // last of the staged group now
    EXPECT_EQ(events.details(EventId::ChangedFileSelected), std::vector<std::string>{LongPath + ",1,1"});
}

// Two paths alike in their first 90 bytes stay apart, extensions shown, and
// each row is the file git names.
TEST_F(ChangesList, LongPathsAlikeAtTheStartShowWholeAndApart)
{
    // 26 bytes of drawer name and 64 of "s" make 90; with the dot, the two paths first differ at
    // byte 92. A display or lookup that cut them earlier would mix them up.
    const std::string stem = "a-drawer-with-a-long-name/" + std::string(64, 's');
    git.commitFiles({{stem + ".cpp", "c\n"}, {stem + ".hpp", "h\n"}}, "base");
    git.write(stem + ".cpp", "c2\n");
    git.write(stem + ".hpp", "h2\n");
    // Staging just one of the pair puts them in different groups, so a row that resolved to the
    // wrong file would show in the status after the unstage.
    git.git({"add", stem + ".hpp"});
    makeCurrent();
    showPanel();

    refresh();

    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"M", stem + ".hpp"}, {"", "Changes"}, {"M", stem + ".cpp"}}));
    ASSERT_TRUE(driver.select(list(), 1));
    ASSERT_TRUE(driver.click(bar().unstage().object()));
    // Both files are now changed in the working tree only. Had the click acted on the .cpp path,
    // the .hpp line would still begin with "M ".
    EXPECT_EQ(status(), " M " + stem + ".cpp\n M " + stem + ".hpp\n");
}

// A merge that stopped on conflicts: each of git's seven pairs for an
// unmerged path is one Unmerged row among the changes, never a staged row
// as well; staging one marks it resolved, as git add does.
TEST_F(ChangesList, EachUnmergedPathIsOneUnmergedRow)
{
    // Checks the starting point before the panel is involved: seven conflict pairs, plus both.txt,
    // which merged without conflict and is the only staged row.
    ASSERT_EQ(mergeWithEveryConflict(git), "AA aa.txt\nM  both.txt\nDU du.txt\nAU ours.txt\nDD ren.txt\n"
                                           "UA theirs.txt\nUD ud.txt\nUU uu.txt\n");
    makeCurrent();
    showPanel();

    refresh();

    const Rows expected{
        {"", "Staged Changes"}, {"M", "both.txt"}, {"", "Changes"},   {"U", "aa.txt"},  {"U", "du.txt"},
        {"U", "ours.txt"},      {"U", "ren.txt"},  {"U", "theirs.txt"}, {"U", "ud.txt"}, {"U", "uu.txt"},
    };
    EXPECT_EQ(shownRows(), expected);
    // The conflicts are counted as changes and not as staged: one for both.txt, seven for the
    // unmerged paths.
    EXPECT_EQ(events.details(EventId::ChangesStatsChanged), std::vector<std::string>{"1,7"});
    const std::string unmerged = std::to_string(static_cast<ULONG>(Git::FileStatus::Unmerged));
    // Positions 3 to 9 are the seven conflicts; 0 and 2 are headings and 1 is both.txt. The
    // expected path is taken from the table above, and the staged flag must be 0 for each.
    for (LONG position = 3; position < 10; ++position) {
        SCOPED_TRACE(position);
        events.clear();
        ASSERT_TRUE(driver.select(list(), position));
        EXPECT_EQ(events.details(EventId::ChangedFileSelected),
                  std::vector<std::string>{expected[static_cast<std::size_t>(position)][1] + ",0," + unmerged});
    }

    // The file is given resolved text first, since staging records whatever content is on disk.
    git.write("uu.txt", "one\nTWO-both\nthree\n");
    ASSERT_TRUE(driver.select(list(), 9));
    ASSERT_TRUE(driver.click(bar().stage().object()));
    EXPECT_NE(status().find("M  uu.txt\n"), std::string::npos) << status();
    // uu.txt has left the Changes group and follows both.txt, which keeps position 1 in the staged
    // group.
    EXPECT_EQ(shownRows()[2], (std::vector<std::string>{"M", "uu.txt"}));
}

// An empty status that was read successfully publishes NoLocalChanges in the place where a tree
// with changes publishes ShowDiffMessage. Listeners can tell the two apart without looking at the
// counts.
TEST_F(ChangesList, CleanTreeHasOnlyTheHeadersAndSelectsNothing)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    makeCurrent();
    showPanel();

    refresh();
    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}}));
    EXPECT_EQ(events.ids(), (std::vector<int>{EventId::Refresh, EventId::NoLocalChanges, EventId::CurrentBranchChanged,
                                              EventId::CommitsStatsChanged, EventId::ChangesStatsChanged}));
    EXPECT_EQ(events.details(EventId::ChangesStatsChanged), std::vector<std::string>{"0,0"});

    // With no file rows in the list, selecting a heading publishes nothing at all, unlike a
    // heading in a list with files, which publishes FileSelectionCleared.
    events.clear();
    ASSERT_TRUE(driver.select(list(), 0));
    ASSERT_TRUE(driver.select(list(), 1));
    EXPECT_TRUE(events.ids().empty());
}

// A status that cannot be read is no clean tree: the reason is shown in its
// place, in one line, and the counts of 0 keep the commit button disabled.
TEST_F(ChangesList, AStatusThatCannotBeReadIsNoCleanTree)
{
    stageOneChange();
    // The button has to be enabled beforehand, or finding it disabled later would prove nothing.
    ASSERT_TRUE(inspector.enabled(panel->commitButton().object()));

    std::filesystem::remove_all(git.repoPath(".git"));
    events.clear();
    refresh();
    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}}));
    EXPECT_EQ(events.ids(), (std::vector<int>{EventId::Refresh, EventId::ShowDiffMessage, EventId::CurrentBranchChanged,
                                              EventId::CommitsStatsChanged, EventId::ChangesStatsChanged}));
    const auto message = events.details(EventId::ShowDiffMessage);
    ASSERT_EQ(message.size(), 1u);
    // rfind with position 0 is a starts-with test, which leaves the remainder of git's own wording
    // open.
    EXPECT_EQ(message[0].rfind("\033cThe status could not be read: fatal: not a git repository", 0), 0u) << message[0];
    EXPECT_EQ(message[0].find('\n'), std::string::npos) << message[0];
    EXPECT_FALSE(inspector.enabled(panel->commitButton().object()));

    // A repository moved away: its drawer is gone.
    std::filesystem::rename(git.repoPath(), git.repoPath() + ".moved");
    events.clear();
    refresh();
    // A missing drawer takes the same path as a missing .git: five events in the same order, with
    // a message instead of NoLocalChanges.
    EXPECT_EQ(events.ids(), (std::vector<int>{EventId::Refresh, EventId::ShowDiffMessage, EventId::CurrentBranchChanged,
                                              EventId::CommitsStatsChanged, EventId::ChangesStatsChanged}));
    EXPECT_FALSE(inspector.enabled(panel->commitButton().object()));
}

// The repository's drawer is its exact path: when "Proj" is gone, the
// sibling "proj" (another repository) never stands in for it.
TEST_F(ChangesList, AGoneDrawerIsNeverReplacedByASiblingOfAnotherCase)
{
    // The two repositories hold the same file and the same staged change and differ only in the
    // commit subject. The names differ only in case, so the host's file system has to tell case
    // apart.
    for (const std::string name : {"Proj", "proj"}) {
        git.init(name);
        git.use(name);
        git.commitFiles({{"a.txt", "a\n"}}, "first " + name);
        git.write("a.txt", "a2\n");
        git.git({"add", "a.txt"});
    }
    git.use("Proj");
    makeCurrent();
    showPanel();
    std::filesystem::rename(git.hostPath("Proj"), git.hostPath("Moved"));
    refresh();
    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}}));
    const auto message = events.details(EventId::ShowDiffMessage);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].rfind("\033cThe status could not be read: ", 0), 0u) << message[0];
    EXPECT_FALSE(inspector.enabled(panel->commitButton().object()));
    // An action that runs all the same reaches no repository.
    EXPECT_FALSE(Git::ServiceManager().commit(RepositoryManagerCore::instance().getCurrent(), "into proj?"));
    // Had the commit reached the sibling, its log would show a second subject and its a.txt would
    // no longer be staged.
    git.use("proj");
    EXPECT_EQ(git.git({"log", "--format=%s"}), "first proj\n");
    EXPECT_EQ(git.git({"status", "--porcelain"}), "M  a.txt\n");
}

// A drawer without .git inside another repository is no repository of its
// own: its status cannot be read, with the reason, and Discard All Changes
// finds nothing to act on.
TEST_F(ChangesList, ADrawerInsideAnotherRepositoryIsNoRepository)
{
    git.init("P");
    git.use("P");
    git.commitFiles({{"top.txt", "top\n"}, {"inner/in.txt", "in\n"}}, "first");
    // These two changes lie outside "inner" but inside the repository git finds from there, so
    // they are what a discard running in the outer repository would destroy.
    git.write("top.txt", "changed\n");
    git.write("notes.txt", "notes\n");
    // The drawer is added by its path although it has no .git of its own; in.txt inside it is
    // tracked by the outer repository.
    Repository* inner = RepositoryManagerCore::instance().add(
        Repository("inner", git.platformPath("P") + "/inner", Repository::Kind::Git));
    ASSERT_NE(inner, nullptr);
    RepositoryManagerCore::instance().setCurrent(inner);
    showPanel();
    refresh();

    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}}));
    const auto message = events.details(EventId::ShowDiffMessage);
    ASSERT_EQ(message.size(), 1u);
    // The path in the message has its links resolved, so the expected one goes through canonical()
    // as well.
    EXPECT_EQ(message[0], "\033cThe status could not be read: the drawer is not the top level of a repository: "
                          "git works in " + std::filesystem::canonical(git.hostPath("P")).string());
    EXPECT_FALSE(inspector.enabled(panel->commitButton().object()));

    // The answer is queued before the event is published, because the requester opens and is
    // answered while publish() runs.
    driver.answerRequester(0);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(inspector.requesters().back().body, Text::Errors[14]);
    EXPECT_EQ(git.read("top.txt"), "changed\n");
    EXPECT_EQ(git.read("notes.txt"), "notes\n");

    // The drawer made a repository of its own is read as one.
    git.git({"-C", "inner", "init", "-q"});
    // The new repository has no commits, so in.txt, tracked by the outer one, is untracked here
    // and is listed relative to the inner drawer.
    events.clear();
    refresh();
    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}, {"?", "in.txt"}}));
}

// A repository whose core.worktree names another drawer: git lists that
// drawer's files, which the program would take in the listed one. It is
// refused with an output log line, and Discard All deletes nothing in
// either drawer. Set back, it is read again.
TEST_F(ChangesList, ARepositoryWorkingElsewhereIsRefused)
{
    git.init("cw");
    git.use("cw");
    fs::create_directories(git.hostPath("EXT"));
    const std::string elsewhere = fs::canonical(git.hostPath("EXT")).string();
    git.git({"config", "core.worktree", elsewhere});
    git.write("notes.txt", "the drawer's own\n");
    // Both drawers hold a notes.txt with different text, so a deletion or overwrite in either one
    // can be seen.
    git.write("../EXT/notes.txt", "git's\n");
    // Confirms the trap: git lists a bare "notes.txt" and means the one in EXT, while the same
    // name joined to the repository's drawer is another file.
    ASSERT_EQ(git.git({"status", "--porcelain"}), "?? notes.txt\n");
    makeCurrent();
    showPanel();
    refresh();

    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}}));
    const std::string reason = "the drawer is not the top of git's working tree (core.worktree names another): "
                               "git works in " + elsewhere + ", whose files the program would take in the drawer";
    // The reason goes out twice: in the output log with a prefix and a full stop, and in the diff
    // message without the stop.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogErrorOutput), std::vector<std::string>{"Not read: " + reason + "."});
    const auto message = events.details(EventId::ShowDiffMessage);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0], "\033cThe status could not be read: " + reason);

    driver.answerRequester(0);
    EventBus::instance().publish(ReturnId::DiscardAllChanges);
    EXPECT_EQ(inspector.requesters().back().body, Text::Errors[14]);
    EXPECT_EQ(git.read("notes.txt"), "the drawer's own\n");
    EXPECT_EQ(git.read("../EXT/notes.txt"), "git's\n");

    // With the setting gone, git works in the drawer itself, so the row now stands for the
    // drawer's own notes.txt.
    git.git({"config", "--unset", "core.worktree"});
    refresh();
    EXPECT_EQ(shownRows(), (Rows{{"", "Staged Changes"}, {"", "Changes"}, {"?", "notes.txt"}}));
}

// A file is written but no repository is made current. The list then lacks even its headings,
// which a current repository shows also when its status cannot be read, and no git command runs.
TEST_F(ChangesList, WithoutCurrentRepositoryTheListStaysEmptyAndSilent)
{
    git.write("a.txt", "a\n");
    showPanel();
    refresh();
    EXPECT_TRUE(shownRows().empty());
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::Refresh});
    EXPECT_TRUE(commands().empty());
}

// Two things are measured for each event: whether the list was read again, seen in the row count,
// and whether the list object received an Update invalidation, which only Refresh causes.
TEST_F(ChangesList, EverySubscribedEventReloadsAndOnlyRefreshUpdates)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    makeCurrent();
    showPanel();
    int updates = 0;
    Object* fileList = list();
    // The hook sees invalidations of other objects too, so it counts only those of the list object
    // fetched beforehand.
    sim::onInvalidate = [&](Object* object, sim::Invalidation what) {
        if (object == fileList && what == sim::Invalidation::Update) {
            ++updates;
        }
    };

    struct Case {
        int eventId;
        int updates;
    };
    int files = 0;
    for (const Case c : {Case{EventId::Refresh, 1}, Case{EventId::Committed, 0}, Case{EventId::ReloadChanges, 0},
                         Case{EventId::StashPopped, 0}, Case{EventId::StashApplied, 0}}) {
        SCOPED_TRACE(c.eventId);
        // A new file before each event makes a skipped reload visible: files add up, so the third
        // pass expects 2 headings + 3 files = 5 rows.
        git.write("new" + std::to_string(++files) + ".txt", "n\n");
        updates = 0;
        EventBus::instance().publish(c.eventId);
        EXPECT_EQ(shownRows().size(), static_cast<std::size_t>(2 + files));
        EXPECT_EQ(updates, c.updates);
    }
    // The hook holds references to this test's local variables and must be removed before they go
    // out of scope.
    sim::onInvalidate = nullptr;
}

// The viewer hands the host's opener the file's host path as one argument.
TEST_F(ChangesList, DoubleClickOpensTheFileInTheViewerAsOneArgument)
{
    XServer x;
    ASSERT_TRUE(x.running()) << x.failure();
    setenv("DISPLAY", x.display().c_str(), 1);
    TemporaryDirectory bin;
    const std::string record = bin.file("record");
    // The script writes its arguments, one per line, and then its working directory. It fills a
    // temporary file and renames it at the end, so the waiting loop cannot find a half-written
    // record.
    bin.write("xdg-open", "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > \"" + record +
                               ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
    std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH");
    // Putting the script's directory first makes its xdg-open win over one installed on the host.
    setenv("PATH", (bin.path() + ":" + oldPath).c_str(), 1);

    // Quotes and a space would split a badly quoted argument, and a leading dash could be taken
    // for an option.
    git.write("a \"b\".txt", "a\n");
    git.write("-n.txt", "n\n");
    makeCurrent();
    showPanel();
    refresh();
    ASSERT_EQ(shownRows().size(), 4u);

    struct Case {
        LONG position;
        std::string argument;
    };
    for (const Case& c : {Case{2, "-n.txt"}, Case{3, "a \"b\".txt"}}) {
        SCOPED_TRACE(c.argument);
        // Without this the second pass would find the first pass's record and not wait for its
        // own.
        std::filesystem::remove(record);
        ASSERT_TRUE(driver.doubleClick(list(), c.position));
        // The opener may still be running when the double click returns, so this polls up to 500
        // times at 10 ms, about five seconds.
        for (int wait = 0; wait < 500 && !std::filesystem::exists(record); ++wait) {
            usleep(10000);
        }
        ASSERT_TRUE(std::filesystem::exists(record));
        std::ifstream in(record);
        std::string argument;
        std::string directory;
        std::getline(in, argument);
        // The second line is the working directory only if the path arrived as one argument; a
        // split path would put its next piece here and fail the comparison below.
        std::getline(in, directory);
        EXPECT_EQ(std::filesystem::path(argument).filename(), c.argument);
        EXPECT_EQ(std::filesystem::canonical(argument), std::filesystem::canonical(git.repoPath(c.argument)));
        EXPECT_EQ(std::filesystem::canonical(directory), std::filesystem::canonical(git.repoPath()));
        EXPECT_EQ(events.details(EventId::LogInfo).back().rfind("run multiview ", 0), 0u);
    }
    // A heading opens nothing.
    events.clear();
    ASSERT_TRUE(driver.doubleClick(list(), 0));
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("DISPLAY");
}

// A row whose drawer became a symbolic link after the list was read is not
// opened through the link: an error line names the link, no viewer runs.
TEST_F(ChangesList, DoubleClickOfARowBeyondASymbolicLinkOpensNothing)
{
    git.commitFiles({{"sub/n.txt", "n\n"}}, "base");
    // "Sub" and "sub" differ only in case; the first holds an untracked file, the second the
    // committed one.
    git.write("Sub/n.txt", "untracked\n");
    makeCurrent();
    showPanel();
    refresh();
    const Rows rows = shownRows();
    // The row is looked up by path, and -1 marks it as not found, which the assertion below turns
    // into a failure before the value is used.
    LONG position = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() > 1 && rows[i][1] == "Sub/n.txt") {
            position = static_cast<LONG>(i);
        }
    }
    ASSERT_GE(position, 0);
    std::filesystem::remove_all(git.repoPath("Sub"));
    // Sub/n.txt now resolves to the committed sub/n.txt, so opening it would succeed on the wrong
    // file. There is no refresh after this, because the list has to keep its old row.
    std::filesystem::create_symlink("sub", git.repoPath("Sub"));
    events.clear();
    ASSERT_TRUE(driver.doubleClick(list(), position));
    EXPECT_TRUE(events.details(EventId::LogInfo).empty());
    EXPECT_EQ(events.details(EventId::LogError),
              std::vector<std::string>{"Sub/n.txt is beyond the symbolic link Sub: nothing was done. Refresh shows "
                                       "the files as they are now."});
}

}  // namespace
