/*
 * Exercises stashing at two levels: the parser tests feed literal git output to StashParser, and
 * the fixture tests drive real git through GitService in a repository that SetUp creates. The
 * service's effects are read back through file contents, the stash list and the events collected
 * in the GitEvents singleton. That event list is shared and keeps growing, so a test clears it
 * before checking an exact log. Stash ids are positions, with stash@{0} the newest, so the order
 * of saves, pops and drops decides which stash a later id means.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AOS/Dos/Library.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StashParser.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using Git::Parsers::StashParser;

// The id ends at the first colon, so "On main: fix: the thing" keeps its own colons. The blank
// line gives no entry, and a line without a colon becomes an id with an empty message: the five
// lines here yield three stashes.
TEST(StashParser, ListSplitsAtTheFirstColon)
{
    const auto stashes = StashParser::parseList(
        "stash@{0}: On main: fix: the thing\n\nstash@{1}: WIP on main: abc1234 first\nodd line\n");
    ASSERT_EQ(stashes.size(), 3u);
    EXPECT_EQ(stashes[0].id, "stash@{0}");
    EXPECT_EQ(stashes[0].message, "On main: fix: the thing");
    EXPECT_EQ(stashes[1].id, "stash@{1}");
    EXPECT_EQ(stashes[1].message, "WIP on main: abc1234 first");
    EXPECT_EQ(stashes[2].id, "odd line");
    EXPECT_EQ(stashes[2].message, "");
    EXPECT_TRUE(StashParser::parseList("").empty());
}

// With tabs as separators, the first two part commit, id and message. Later tabs and colons belong
// to the message, so "On main: a\tb: c" must come back unsplit.
TEST(StashParser, ListOfTheProgramsFormatKeepsTheCommit)
{
    const std::string commit(40, 'c');
    const auto stashes = StashParser::parseList(commit + "\tstash@{0}\tOn main: a\tb: c\n");
    ASSERT_EQ(stashes.size(), 1u);
    EXPECT_EQ(stashes[0].id, "stash@{0}");
    EXPECT_EQ(stashes[0].message, "On main: a\tb: c");
    EXPECT_EQ(stashes[0].commit, commit);
}

// Records end in NUL, so names arrive raw, quotes and pipes included. A rename has an empty name
// after its counts, followed by the old and the new path; the new one is kept. A binary file has
// dashes in place of counts. The last line, trimmed, is the summary text.
TEST(StashParser, NumstatSummary)
{
    using namespace std::string_literals;
    // The s suffix keeps the text beyond the first NUL, which a plain literal would lose on
    // conversion. The literal is split after some NULs because "\0" followed directly by a digit
    // would be read as one longer octal escape.
    const auto summary = StashParser::parseSummary(
        "-\t-\tbin.dat\0" "0\t0\t\0dir/old.txt\0dir/new.txt\0" "1\t0\tq\"t|x.txt\0"
        " 3 files changed, 1 insertion(+)\n"s);
    EXPECT_EQ(summary.files, (std::vector<std::string>{"bin.dat", "dir/new.txt", "q\"t|x.txt"}));
    EXPECT_EQ(summary.summary, "3 files changed, 1 insertion(+)");

    const auto empty = StashParser::parseSummary("");
    EXPECT_TRUE(empty.isEmpty());
}

// Every test starts with two committed files, "a.txt" and "b c.txt", on a clean tree without
// stashes. The log is cleared last, so checks on the first event or the event count see the test's
// own commands.
class Stashes : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.commitFiles({{"a.txt", "a\n"}, {"b c.txt", "b\n"}}, "first");
        GitEvents::instance().clear();
    }

    // Declared before the service, the fixture is destroyed after it.
    GitFixture git;
    Git::GitService service;
};

// The repository has a commit but no stash. Listing, counting and reading a missing stash must all
// give empty results instead of throwing.
TEST_F(Stashes, EmptyRepositoryState)
{
    EXPECT_TRUE(service.getStashList(git.repository()).empty());
    // Drops the events of the listing, so the loop below judges the count alone.
    GitEvents::instance().clear();
    EXPECT_EQ(service.stashesCount(git.repository()), 0u);
    // No stash yet is no failure: nothing but the command line is logged.
    for (const auto& event : GitEvents::instance().events) EXPECT_EQ(event.first, EventId::LogCommand) << event.second;
    const auto summary = service.getStashSummary(git.repository(), "stash@{0}");
    EXPECT_TRUE(summary.files.empty());
    EXPECT_TRUE(service.getStash(git.repository(), "stash@{0}").text.empty());
}

TEST_F(Stashes, SummaryKeepsLongAndPipedNamesWhole)
{
    const auto repository = git.repository();
    const std::string deep = "a/rather/long/directory/path/that/git/would/shorten/in/a/stat/line";
    // Long enough that git's stat output would shorten it, while the pipe in the other name is the
    // character that stat output puts between name and count. Numstat with NUL separators has
    // neither problem.
    const std::string longName = deep + "/with-a-long-file-name.txt";
    git.commitFiles({{longName, "x\n"}, {"p|q r", "p\n"}}, "second");
    git.write(longName, "y\n");
    git.write("p|q r", "q\n");
    service.stash(repository, "");
    const auto summary = service.getStashSummary(repository, "stash@{0}");
    EXPECT_EQ(summary.files, (std::vector<std::string>{longName, "p|q r"}));
    // One line was replaced in each of the two files, and a replaced line counts as one insertion
    // and one deletion.
    EXPECT_EQ(summary.summary, "2 files changed, 2 insertions(+), 2 deletions(-)");
    // The summary was the last operation, so its command is the last one logged.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back(),
              "git stash show --include-untracked --numstat -z --shortstat stash@{0}");
}

// Each stash's summary: every file by a whole, existing path in git's order
// (untracked files first), a rename by its new path.
TEST_F(Stashes, SummaryTable)
{
    const auto repository = git.repository();
    // A path of 185 characters: 120 for the directory, the slash, 60 for the name and 4 for the
    // suffix.
    const std::string longName = std::string(120, 'l') + "/" + std::string(60, 'n') + ".txt";
    git.commitFiles({{"dir/old.txt", "old\n"}, {"deep/renme", "r\n"}, {"p|q", "p\n"}, {"q\"t.txt", "q\n"}}, "second");
    // The change is a function because it must run inside the loop, once the cases before it have
    // been stashed, restored and committed.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> files;
        std::string summary;
    };
    // The rows share one repository and run in order. "pipe in a name" replaces one line, hence 1
    // insertion and 1 deletion; the renames move unchanged content, hence zeros; the last row adds
    // a one-line file and replaces one line, hence 2 insertions and 1 deletion.
    const std::vector<Case> cases{
        {"long path", [&] { git.write(longName, "x\n"); git.git({"add", longName}); }, {longName},
         "1 file changed, 1 insertion(+)"},
        {"pipe in a name", [&] { git.write("p|q", "p2\n"); }, {"p|q"}, "1 file changed, 1 insertion(+), 1 deletion(-)"},
        {"rename inside a drawer", [&] { git.git({"mv", "dir/old.txt", "dir/new.txt"}); }, {"dir/new.txt"},
         "1 file changed, 0 insertions(+), 0 deletions(-)"},
        {"rename across drawers", [&] { git.git({"mv", "deep/renme", "renamed"}); }, {"renamed"},
         "1 file changed, 0 insertions(+), 0 deletions(-)"},
        {"untracked and quoted", [&] { git.write("new file.txt", "n\n"); git.write("q\"t.txt", "q2\n"); },
         {"new file.txt", "q\"t.txt"}, "2 files changed, 2 insertions(+), 1 deletion(-)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        service.stashWithUntracked(repository, c.name);
        const auto summary = service.getStashSummary(repository, "stash@{0}");
        EXPECT_EQ(summary.files, c.files);
        EXPECT_EQ(summary.summary, c.summary);
        // Popping puts the change back and removes the stash, and the commit leaves a clean tree.
        // Without both steps the next case would stash leftovers of this one as well.
        git.git({"stash", "pop", "-q"});
        git.git({"add", "-A"});
        git.commitAll(c.name);
    }
    EXPECT_TRUE(service.getStashSummary(repository, "stash@{7}").isEmpty());
}

// One long sequence in which each step relies on the stash list and working tree left by the step
// before. The checkouts in between discard restored changes, since git refuses to apply a stash
// over modified files that it touches.
TEST_F(Stashes, SaveListShowApplyPopDropClear)
{
    const auto repository = git.repository();
    git.write("a.txt", "a2\n");
    git.write("b c.txt", "b2\n");
    service.stash(repository, "");
    // An empty message adds no --message option, so the logged command ends in the space after
    // "stash".
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 stash ");
    EXPECT_EQ(git.read("a.txt"), "a\n");

    git.write("a.txt", "a3\n");
    // Quotes, redirection, a variable, a wildcard and a backslash must reach git as plain text. If
    // the redirection were acted on, a file named "out" would appear, which is checked below.
    const std::string message = "say \"hi\" > out; $HOME * \\ dev: wip";
    service.stash(repository, message);

    const auto stashes = service.getStashList(repository);
    ASSERT_EQ(stashes.size(), 2u);
    EXPECT_EQ(stashes[0].id, "stash@{0}");
    EXPECT_EQ(stashes[0].message, "On main: " + message);
    EXPECT_EQ(stashes[1].id, "stash@{1}");
    // The stash saved without a message carries git's default text. Searching backwards from
    // position 0 makes this a prefix test, as the rest of the text holds a commit hash.
    EXPECT_EQ(stashes[1].message.rfind("WIP on main:", 0), 0u);
    EXPECT_EQ(service.stashesCount(repository), 2u);
    EXPECT_FALSE(git.exists("out"));

    const auto summary = service.getStashSummary(repository, "stash@{1}");
    EXPECT_EQ(summary.files, (std::vector<std::string>{"a.txt", "b c.txt"}));
    EXPECT_EQ(summary.summary, "2 files changed, 2 insertions(+), 2 deletions(-)");

    const auto patch = service.getStash(repository, "stash@{0}");
    EXPECT_NE(patch.text.find("diff --git a/a.txt b/a.txt"), std::string::npos);
    EXPECT_NE(patch.text.find("+a3"), std::string::npos);
    EXPECT_FALSE(patch.lines.empty());

    // Applying restores the files but keeps the stash, so the count stays at 2.
    service.stashApply(repository, "stash@{1}");
    EXPECT_EQ(git.read("b c.txt"), "b2\n");
    EXPECT_EQ(service.stashesCount(repository), 2u);
    git.git({"checkout", "-q", "--", "."});

    // Without an id the newest stash is popped, the one holding "a3". The older one moves up to
    // stash@{0}, which is the id dropped next.
    service.stashPop(repository);
    EXPECT_EQ(git.read("a.txt"), "a3\n");
    EXPECT_EQ(service.stashesCount(repository), 1u);
    git.git({"checkout", "-q", "--", "."});

    service.stashDrop(repository, "stash@{0}");
    EXPECT_EQ(service.stashesCount(repository), 0u);

    git.write("a.txt", "a4\n");
    service.stash(repository, "one");
    git.write("a.txt", "a5\n");
    service.stash(repository, "two");
    // "one" was pushed down to stash@{1} by "two", so this restores "a4" and leaves "two" in the
    // list. The apply without an id then finds "two" and restores "a5".
    service.stashPop(repository, "stash@{1}");
    EXPECT_EQ(git.read("a.txt"), "a4\n");
    git.git({"checkout", "-q", "--", "."});
    service.stashApply(repository);
    EXPECT_EQ(git.read("a.txt"), "a5\n");
    service.stashClear(repository);
    EXPECT_EQ(service.stashesCount(repository), 0u);
}

TEST_F(Stashes, ChosenFilesAndUntracked)
{
    const auto repository = git.repository();
    git.write("a.txt", "a2\n");
    git.write("b c.txt", "b2\n");
    git.write("new file.txt", "n\n");

    // An empty list of files must run no command at all. Passed on to git without any path, it
    // would stash every change instead of none.
    service.stash(repository, {}, "nothing");
    service.stashWithUntracked(repository, {}, "nothing");
    EXPECT_TRUE(GitEvents::instance().events.empty());

    // The other modified file and the untracked one must stay as they are, which shows that the
    // named path limits the stash.
    service.stash(repository, {"b c.txt"}, "only b");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(),
              "git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 stash --message \"only b\" -- \"b c.txt\"");
    EXPECT_EQ(git.read("a.txt"), "a2\n");
    EXPECT_EQ(git.read("b c.txt"), "b\n");
    EXPECT_TRUE(git.exists("new file.txt"));

    service.stashWithUntracked(repository, {"new file.txt"}, "");
    EXPECT_FALSE(git.exists("new file.txt"));
    EXPECT_EQ(git.read("a.txt"), "a2\n");
    auto summary = service.getStashSummary(repository, "stash@{0}");
    EXPECT_EQ(summary.files, std::vector<std::string>{"new file.txt"});

    git.write("other.txt", "o\n");
    // Without a list of files this takes all that is left: the modified "a.txt" and the untracked
    // "other.txt". It is the third stash, after "only b" and the unnamed one.
    service.stashWithUntracked(repository, "all");
    EXPECT_FALSE(git.exists("other.txt"));
    EXPECT_EQ(git.read("a.txt"), "a\n");
    summary = service.getStashSummary(repository, "stash@{0}");
    EXPECT_EQ(summary.files, (std::vector<std::string>{"a.txt", "other.txt"}));
    EXPECT_EQ(service.stashesCount(repository), 3u);
}

// More names than fit on a command line: one stash of exactly the named
// files (tracked ones, then untracked ones), handed to git in a file.
TEST_F(Stashes, ManyNamedFilesMakeOneStash)
{
    const auto repository = git.repository();
    // A quote, a leading dash and a line feed would each break a path list that is split by lines
    // or read as options.
    std::vector<std::string> tracked{"q\"uote", "-leading", "line\nfeed"};
    const std::string longPart(100, 's');
    while (tracked.size() < 3000) {
        // The number at the end keeps the names distinct and the remainder spreads them over five
        // directories. The first one made here is "d 3/", a hundred s and "3"; together the names
        // pass 300,000 characters.
        tracked.push_back("d " + std::to_string(tracked.size() % 5) + "/" + longPart + std::to_string(tracked.size()));
    }
    for (const auto& name : tracked) {
        git.write(name, "one\n");
    }
    git.commitAll("many");
    for (const auto& name : tracked) {
        git.write(name, "two\n");
    }
    // Changed but not named, so it must be the one entry left in the status after both stashes.
    git.write("a.txt", "not named\n");
    GitEvents::instance().clear();

    // The dashes and braces in the message must come through literally, neither ending the options
    // nor being filled in.
    service.stash(repository, tracked, "many -- {}");
    EXPECT_EQ(service.stashesCount(repository), 1u);
    EXPECT_EQ(git.git({"status", "--porcelain"}), " M a.txt\n");
    EXPECT_EQ(service.getStashList(repository).at(0).message, "On main: many -- {}");
    const auto line = GitEvents::instance().texts(EventId::LogCommand).at(0);
    // Compared as a prefix, because the name of the path file after "T:" is left open.
    EXPECT_EQ(line.rfind("git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 stash --message \"many -- {}\" --pathspec-from-file=T:", 0), 0u) << line;

    std::vector<std::string> untracked{"new blank", "-new"};
    for (int i = 0; untracked.size() < 3000; ++i) {
        untracked.push_back("u/" + longPart + std::to_string(i));
    }
    for (const auto& name : untracked) {
        git.write(name, "u\n");
    }
    service.stashWithUntracked(repository, untracked, "");
    EXPECT_EQ(service.stashesCount(repository), 2u);
    EXPECT_EQ(git.git({"status", "--porcelain"}), " M a.txt\n");
    EXPECT_FALSE(git.exists("-new"));
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
    // No path file may remain in T: after the two stashes. "#?" is the AmigaDOS pattern for any
    // text.
    EXPECT_TRUE(AOS::Dos::Library::ScanDirectory("T:", "quillmere.pathspec#?", true).empty());
}

TEST_F(Stashes, EventsOfAStash)
{
    git.write("a.txt", "a2\n");
    service.stash(git.repository(), "m");
    // A reference to the shared list, so clearing the log below empties it too.
    const auto& events = GitEvents::instance().events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (GitEvents::Event{EventId::LogCommand, "git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 stash --message \"m\""}));
    EXPECT_EQ(events[1].first, EventId::LogOutput);
    EXPECT_NE(events[1].second.find("On main: m"), std::string::npos);

    // Reading operations are quiet: only the command line.
    GitEvents::instance().clear();
    service.getStashList(git.repository());
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});

    // A missing stash: git's failure and its error line reach the log.
    GitEvents::instance().clear();
    service.stashDrop(git.repository(), "stash@{5}");
    EXPECT_EQ(GitEvents::instance().ids(),
              (std::vector<int>{EventId::LogCommand, EventId::LogFatal, EventId::LogErrorOutput}));
}

// The trace goes to standard output and appears only while the flag is set. It holds the method's
// signature, the command and git's raw reply, compared to the letter; cutting rev-parse's output
// to 40 characters drops its newline.
TEST_F(Stashes, DebugTrace)
{
    git.write("a.txt", "a2\n");
    service.stash(git.repository(), "m");
    testing::internal::CaptureStdout();
    service.getStashList(git.repository());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    service.debug = true;
    testing::internal::CaptureStdout();
    service.getStashList(git.repository());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "virtual std::vector<Git::Stash> Git::GitService::getStashList(const Repository&) const\n"
              "$> git stash list --format=%H%x09%gd%x09%gs\n"
              "RESULT>\n" + git.git({"rev-parse", "stash@{0}"}).substr(0, 40) + "\tstash@{0}\tOn main: m\n\n");
}

// An id starting with a dash would be read by git as an option. Each of the four calls must log
// one error line and no command, which shows that git was not started.
TEST_F(Stashes, StashIdsThatLookLikeOptionsAreRefused)
{
    git.write("a.txt", "a2\n");
    service.stash(git.repository(), "keep");
    GitEvents::instance().clear();
    service.stashDrop(git.repository(), "--quiet");
    service.stashPop(git.repository(), "-q");
    service.stashApply(git.repository(), "--index");
    EXPECT_TRUE(service.getStashSummary(git.repository(), "--stat").files.empty());
    // Parentheses make this four copies of one id; braces would make a list of two numbers.
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(4, EventId::LogErrorOutput));
    // Counted after the ids are compared, since counting logs a command of its own.
    EXPECT_EQ(service.stashesCount(git.repository()), 1u);
    EXPECT_EQ(git.read("a.txt"), "a\n");
}

}  // namespace
