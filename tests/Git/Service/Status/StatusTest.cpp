/*
 * Checks how git's short status becomes a CurrentStatus record, first from literal text and then
 * from real repositories. The parser tests cover the branch line, the file lines with their
 * quoting and the optional trace. The fixture tests call GitService::getStatus on a repository
 * prepared through GitFixture and compare branch, distances and files. Commands and errors are
 * observed through the shared GitEvents log, which SetUp empties before each of them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using Git::CurrentStatus;
using Git::Parsers::StatusParser;

// One branch line and the fields it must give; an empty remote means that no upstream was named.
struct BranchCase {
    const char* output;
    const char* local;
    const char* remote;
    std::uint32_t ahead;
    std::uint32_t behind;
};

// Ahead and behind are recognised by their words, not their position: "[behind 7, ahead 2]" gives
// 2 and 7 just like the reverse order. A "[gone]" upstream keeps its name with both distances 0,
// and a detached head keeps git's whole phrase as the branch. The newline at the end is optional.
TEST(StatusParser, BranchLineForms)
{
    const BranchCase cases[] = {
        {"## main\n", "main", "", 0, 0},
        {"## main...origin/main\n", "main", "origin/main", 0, 0},
        {"## main...origin/main [behind 4]\n", "main", "origin/main", 0, 4},
        {"## main...origin/main [ahead 2, behind 7]\n", "main", "origin/main", 2, 7},
        {"## main...origin/main [behind 7, ahead 2]\n", "main", "origin/main", 2, 7},
        {"## main...origin/main [gone]\n", "main", "origin/main", 0, 0},
        {"## No commits yet on trunk\n", "trunk", "", 0, 0},
        {"## HEAD (no branch)\n", "HEAD (no branch)", "", 0, 0},
        {"## main", "main", "", 0, 0},
    };
    for (const auto& c : cases) {
        // A null stream turns the trace off.
        const CurrentStatus status = StatusParser::parse(c.output, nullptr);
        EXPECT_EQ(status.localBranch, c.local) << c.output;
        EXPECT_EQ(status.remoteBranch, c.remote) << c.output;
        EXPECT_EQ(status.ahead, c.ahead) << c.output;
        EXPECT_EQ(status.behind, c.behind) << c.output;
        EXPECT_TRUE(status.files.empty()) << c.output;
    }
    EXPECT_EQ(StatusParser::parse("", nullptr).localBranch, "");
}

// The names are decoded in place, in git's own text: a decoded name is
// shorter than its line, and the lines after it must still read as git
// wrote them.
TEST(StatusParser, FileLines)
{
    const std::string output =
        "## main\n"
        " M plain.txt\n"
        " M_x1\n"            // the separator is not looked at
        "??\n"               // too short
        "A  b\n"
        "?? \"a b.txt\"\n"
        "?? \"q\\\"t\\\\\\303\\251\"\n"
        "R  \"old name\" -> \"new name\"\n"
        "R  old -> new\n"
        "C  src -> \"copy \\\"1\\\"\"\n"
        "?? \" lead \"\n"
        "R  \"a -> b\" -> c\n"     // the arrow inside the quoted old name is part of it
        "R  \"x\\ty\" -> d e\n"
        "R  a -> b -> c\n"         // unquoted: the first arrow parts the names
        "?? \"unclosed\n"          // no quoted name after all: as it is
        "?? \"a\"b\"\n"
        "?? \"nul\\000cut\"\n"     // a name ends at a NUL
        "?? \"\\303\\251\\303\\251\\303\\251\"\n"
        " D last line";            // no newline after the last line
    const auto status = StatusParser::parse(output, nullptr);
    // Renames and copies are listed by their new name. For "a -> b -> c" the first arrow parts the
    // names, leaving "b -> c", whereas a quoted old name is skipped whole, so "a -> b" in quotes
    // leaves "c".
    const std::vector<std::pair<std::string, std::string>> expected{
        {"plain.txt", " M"},          {"x1", " M"},          {"b", "A "},
        {"a b.txt", "??"},            {"q\"t\\\xc3\xa9", "??"}, {"new name", "R "},
        {"new", "R "},                {"copy \"1\"", "C "},  {" lead ", "??"},
        {"c", "R "},                  {"d e", "R "},         {"b -> c", "R "},
        {"\"unclosed", "??"},         {"\"a\"b\"", "??"},    {"nul", "??"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "??"}, {"last line", " D"},
    };
    std::vector<std::pair<std::string, std::string>> parsed;
    for (const auto& file : status.files) {
        parsed.emplace_back(file.file, file.statusText);
        // The byte just past each name must be a NUL, so that the name can also be read as a C
        // string, even on the last line, which has no newline.
        EXPECT_EQ(file.file.data()[file.file.size()], '\0') << file.file;
    }
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(status.files.size(), expected.size());
    // Entry 9, counted from 0, is "c", the rename whose quoted old name contains an arrow. Its
    // first letter R sets the index status.
    EXPECT_EQ(status.files[9].indexStatus, Git::FileStatus::Renamed);
}

// The branch line is reported by its parsed fields and file lines are echoed as received, followed
// by the number of files.
TEST(StatusParser, TraceLines)
{
    std::ostringstream trace;
    StatusParser::parse("## main...up [ahead 1]\n?? a\n", &trace);
    EXPECT_EQ(trace.str(), "localBranch=main remoteBranch=up ahead=1 behind=0\nLINE>?? a\nreturn files.size()=1\n");
}

// Starts from an initialised repository without commits; tests that need history make their own.
class Status : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        GitEvents::instance().clear();
    }

    GitFixture git;
    Git::GitService service;
};

// With no commit yet git words the branch line differently, and the branch name must still come
// out as plain "main".
TEST_F(Status, NewRepositoryWithoutCommits)
{
    git.write("new.txt", "x\n");
    const auto status = service.getStatus(git.repository());
    EXPECT_EQ(status.localBranch, "main");
    ASSERT_EQ(status.files.size(), 1u);
    EXPECT_EQ(status.files[0].file, "new.txt");
    EXPECT_EQ(status.files[0].workTreeStatus, Git::FileStatus::Untracked);
    // Quiet: only the command line reaches the output log.
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{
                  {EventId::LogCommand, "git status --short --branch --untracked-files --verbose"}}));
}

// Quotes, tabs, non-ASCII letters, outer spaces and wildcard characters must survive git's quoting
// and the parser's decoding unchanged.
TEST_F(Status, AwkwardNamesAndRenames)
{
    git.commitFiles({{"a b.txt", "one\n"}, {"keep.txt", "k\n"}, {"tab\there", "t\n"}}, "first");
    // Moved through git, so the rename is staged and shows in the first letter. The edit and the
    // removal below are not staged and show in the second.
    git.git({"mv", "a b.txt", "c \"d\".txt"});
    git.write("keep.txt", "changed\n");
    git.write("\xc3\xa9t\xc3\xa9 \xe2\x98\x83", "u\n");
    git.write(" lead and trail ", "u\n");
    git.write("x?", "u\n");
    git.write("dir/*.c", "u\n");
    git.remove("tab\there");

    const auto status = service.getStatus(git.repository());
    // Keyed by name, so the comparison does not depend on the order in which git lists the files.
    std::map<std::string, std::string> files;
    for (const auto& file : status.files) {
        files[std::string(file.file)] = file.statusText;
    }
    const std::map<std::string, std::string> expected{
        {"c \"d\".txt", "R "},
        {"keep.txt", " M"},
        {"tab\there", " D"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x98\x83", "??"},
        {" lead and trail ", "??"},
        {"x?", "??"},
        {"dir/*.c", "??"},
    };
    EXPECT_EQ(files, expected);
}

TEST_F(Status, UpstreamDistanceAndDetachedHead)
{
    git.commitAll("one");
    git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    // No file is written between these commits, so commitAll has to make a commit even without
    // changes for the distance to reach 2.
    git.commitAll("two");
    git.commitAll("three");
    auto status = service.getStatus(git.repository());
    EXPECT_EQ(status.localBranch, "main");
    EXPECT_EQ(status.remoteBranch, "origin/main");
    EXPECT_EQ(status.ahead, 2u);
    EXPECT_EQ(status.behind, 0u);
    EXPECT_TRUE(status.files.empty());

    git.git({"push", "-q"});
    // The remote now has "three" while the local branch steps back to "two" and adds "diverged":
    // one commit ahead and one behind.
    git.git({"reset", "-q", "--hard", "HEAD~1"});
    git.commitAll("diverged");
    status = service.getStatus(git.repository());
    EXPECT_EQ(status.ahead, 1u);
    EXPECT_EQ(status.behind, 1u);

    // A detached head has no upstream, so the remote name must be empty again.
    git.git({"checkout", "-q", "--detach"});
    status = service.getStatus(git.repository());
    EXPECT_EQ(status.localBranch, "HEAD (no branch)");
    EXPECT_EQ(status.remoteBranch, "");
}

// When git refuses to run, the caller gets an empty record instead of an exception, and the reason
// shows up in the log alone.
TEST_F(Status, NotARepositoryGivesTheDefaultRecord)
{
    const Repository elsewhere("none", git.platformPath("home"), Repository::Kind::Git);
    const auto status = service.getStatus(elsewhere);
    EXPECT_EQ(status.localBranch, "");
    EXPECT_TRUE(status.files.empty());
    // git's refusal reaches the output log as an error line (or a failure).
    const auto ids = GitEvents::instance().ids();
    // Stops the test here if the log is too short, before its first entry is read.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], EventId::LogCommand);
    // Searched for anywhere in the log, because a failure event may stand before the error line.
    EXPECT_NE(std::find(ids.begin(), ids.end(), EventId::LogErrorOutput), ids.end());
}

}  // namespace
