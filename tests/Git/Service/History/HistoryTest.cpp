/*
 * Runs the log parser on hand-made text, then the history queries of GitService against a
 * repository that GitFixture builds. SetUp gives each History test five commits and then empties
 * the shared GitEvents recorder, so entries from earlier work do not shift what a test reads
 * there. Several tests compare the events as well as the result, because a refusal and an empty
 * history can return the same empty value.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Git/GitService.hpp"
#include "Git/Parsers/LogParser.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using Git::Parsers::LogParser;

// A commit is four lines: hash, author, date and subject. It counts once the fourth line has
// ended; a group cut short yields nothing, and the complete groups before it stay.
TEST(LogParser, CompleteGroupsOnly)
{
    const std::string h1(40, 'a');
    const std::string h2(40, 'b');
    EXPECT_EQ(LogParser::parse(h1 + "\nAnn\nd1\nfirst\n" + h2 + "\nBob\nd2\nsecond\n", nullptr).size(), 2u);
    // The last subject without a line break: that commit is lost.
    const auto logs = LogParser::parse(h1 + "\nAnn\nd1\nfirst\n" + h2 + "\nBob\nd2\nsecond", nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].hash, h1);
    EXPECT_EQ(logs[0].author, "Ann");
    EXPECT_EQ(logs[0].date, "d1");
    EXPECT_EQ(logs[0].comment, "first");
    EXPECT_TRUE(LogParser::parse(h1 + "\nAnn\n", nullptr).empty());
    // An empty subject is still a line.
    EXPECT_EQ(LogParser::parse(h1 + "\nAnn\nd1\n\n", nullptr).at(0).comment, "");

    std::ostringstream trace;
    LogParser::parse(h1 + "\nAnn\nd1\nfirst\n", &trace);
    EXPECT_EQ(trace.str(), "commit:" + h1 + "\nauthor:Ann\ndate:d1\ncomment:first\n");
}

class History : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        for (int i = 1; i <= 5; ++i) {
            // Inserting at the front leaves hashes[0] as commit 5 and hashes[4] as the root,
            // commit 1, so hashes[i] has 5 - i commits up to and including itself. f.txt gets a
            // new number each time, which gives each commit a change to record.
            hashes.insert(hashes.begin(), git.commitFiles({{"f.txt", std::to_string(i) + "\n"}}, "commit " + std::to_string(i)));
        }
        GitEvents::instance().clear();
    }

    GitFixture git;
    Git::GitService service;
    std::vector<std::string> hashes;  // newest first
};

TEST_F(History, LogPages)
{
    auto page = service.getLog(git.repository(), "iso", 2, 0);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].hash, hashes[0]);
    EXPECT_EQ(page[0].shortHash, hashes[0].substr(0, 7));
    EXPECT_EQ(page[0].author, "Fixture Author");
    EXPECT_EQ(page[0].date, "2020-01-02 03:04:10 +0000");
    EXPECT_EQ(page[0].comment, "commit 5");
    EXPECT_EQ(page[1].comment, "commit 4");

    // Skipping 4 of 5 commits leaves one, so the page is shorter than the 2 asked for; skipping 5
    // leaves none.
    page = service.getLog(git.repository(), "short", 2, 4);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].hash, hashes[4]);
    EXPECT_EQ(page[0].date, "2020-01-02");
    EXPECT_TRUE(service.getLog(git.repository(), "", 2, 5).empty());

    // No date option: two blanks before the count.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back(),
              "git --no-pager log --encoding=UTF-8 --pretty=%H%n%an%n%ad%n%s  -2 --skip=5");
}

TEST_F(History, LogDateFormatsAndRefusal)
{
    for (const char* format : {"local", "human", "relative", "iso", "short", ""}) {
        EXPECT_EQ(service.getLog(git.repository(), format, 1, 0).size(), 1u) << format;
    }
    GitEvents::instance().clear();
    for (const char* format : {"format:%s", "iso --all", "raw\n"}) {
        EXPECT_TRUE(service.getLog(git.repository(), format, 1, 0).empty()) << format;
    }
    // Nothing ran; each refusal is an error line.
    EXPECT_EQ(GitEvents::instance().ids(),
              (std::vector<int>{EventId::LogErrorOutput, EventId::LogErrorOutput, EventId::LogErrorOutput}));
}

// An unborn branch has an empty history, and no error line says otherwise.
TEST_F(History, LogOfARepositoryWithoutCommits)
{
    git.init("empty");
    git.use("empty");
    GitEvents::instance().clear();
    EXPECT_TRUE(service.getLog(git.repository(), "iso", 10, 0).empty());
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
}

TEST_F(History, LogMessageKeepsEveryLine)
{
    git.write("g.txt", "g\n");
    git.git({"add", "g.txt"});
    git.git({"commit", "-q", "-m", "subject line", "-m", "body one\nbody two"});
    // Each -m is a paragraph, hence the blank line after the subject. %B ends with the message's
    // own line break and git log adds one more, hence two at the end.
    const std::string expected = "subject line\n\nbody one\nbody two\n\n";
    EXPECT_EQ(service.getLogMessage(git.repository(), git.head()), expected);
    // An empty commit names no revision: HEAD's message.
    EXPECT_EQ(service.getLogMessage(git.repository(), ""), expected);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back(), "git --no-pager log --encoding=UTF-8 --format=%B -n 1 ");
}

// A repository that keeps its commits in ISO-8859-1: the log and a whole
// message come in UTF-8; a commit the program makes is stored as the UTF-8
// it is (and so reads right in the repository's own encoding), as is the
// message of a stash.
TEST_F(History, TextsOfARepositoryInAnotherEncoding)
{
    // With this setting git puts an encoding header into the commits it makes, and writes its log
    // in ISO-8859-1 unless told otherwise. The plain git log calls below therefore return one
    // byte, \xe9, where the service returns \xc3\xa9.
    git.git({"config", "i18n.commitEncoding", "ISO-8859-1"});
    git.write("g.txt", "g\n");
    git.git({"add", "g.txt"});
    ASSERT_EQ(git.gitRun({"commit", "-q", "--author=Ren\xe9 <rene@example.invalid>", "-F", "-"},
                         "Caf\xe9 cr\xe8me\n\nD\xe9j\xe0 vu\n")
                  .code,
              0);
    const auto logs = service.getLog(git.repository(), "iso", 1, 0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].comment, "Caf\xc3\xa9 cr\xc3\xa8me");
    EXPECT_EQ(logs[0].author, "Ren\xc3\xa9");
    EXPECT_EQ(service.getLogMessage(git.repository(), ""), "Caf\xc3\xa9 cr\xc3\xa8me\n\nD\xc3\xa9j\xc3\xa0 vu\n\n");

    git.write("g.txt", "g2\n");
    git.git({"add", "g.txt"});
    ASSERT_TRUE(service.commit(git.repository(), "Th\xc3\xa9 vert\n"));
    // Without the header git takes the message for UTF-8. Were it labelled ISO-8859-1, the pair
    // \xc3\xa9 would count as two letters and the next line would not get the single byte \xe9.
    EXPECT_EQ(git.git({"cat-file", "commit", "HEAD"}).find("\nencoding "), std::string::npos);
    EXPECT_EQ(git.git({"log", "-1", "--format=%s"}), "Th\xe9 vert\n");
    EXPECT_EQ(service.getLog(git.repository(), "", 1, 0).at(0).comment, "Th\xc3\xa9 vert");
    // What git said of the new commit came in UTF-8 too.
    EXPECT_NE(GitEvents::instance().texts(EventId::LogOutput).back().find("] Th\xc3\xa9 vert\n"), std::string::npos);

    git.write("g.txt", "g3\n");
    service.stash(git.repository(), "Cr\xc3\xaape");
    EXPECT_EQ(git.git({"cat-file", "commit", "stash@{0}"}).find("\nencoding "), std::string::npos);
    EXPECT_EQ(git.git({"log", "-1", "--format=%s", "stash@{0}"}), "On main: Cr\xeape\n");
}

TEST_F(History, Counts)
{
    EXPECT_EQ(service.commitsCount(git.repository(), "main"), 5u);
    EXPECT_EQ(service.commitsCount(git.repository(), hashes[2]), 3u);
    git.git({"branch", "old", hashes[3]});
    // Counts the commits the second name has and the first lacks: old sits on commit 2, so main is
    // ahead by commits 3, 4 and 5, and the other way round there are none. An unknown name gives 0
    // too, so the number alone does not tell the cases apart.
    EXPECT_EQ(service.commitsCountBetweenBranches(git.repository(), "old", "main"), 3u);
    EXPECT_EQ(service.commitsCountBetweenBranches(git.repository(), "main", "old"), 0u);
    EXPECT_EQ(service.commitsCount(git.repository(), "no-such-branch"), 0u);
    EXPECT_EQ(service.commitsCountBetweenBranches(git.repository(), "main", "nothing"), 0u);
}

TEST_F(History, CountsWithAwkwardBranchNames)
{
    for (const std::string name : {"x>y", "q\"t", "g{}h", "a$b;c"}) {
        git.git({"branch", name, hashes[1]});
        EXPECT_EQ(service.commitsCount(git.repository(), name), 4u) << name;
        EXPECT_EQ(service.commitsCountBetweenBranches(git.repository(), name, "main"), 1u) << name;
        EXPECT_EQ(service.commitsCountBetweenBranches(git.repository(), "main", name), 0u) << name;
    }
    // A shell given x>y unquoted would redirect into a file y.
    EXPECT_FALSE(git.exists("y"));
}

TEST_F(History, PreviousCommit)
{
    EXPECT_EQ(service.previousCommit(git.repository(), hashes[0]), hashes[1]);
    EXPECT_EQ(service.previousCommit(git.repository(), hashes[4]), hashes[4]);  // root: its own hash
    EXPECT_EQ(service.previousCommit(git.repository(), "0000000000000000000000000000000000000000"), "");

    // side starts at commit 4 while main is already at commit 5, so the merge has two parents.
    // Both come back with a blank between them, main's former tip first.
    git.git({"checkout", "-q", "-b", "side", hashes[1]});
    const auto side = git.commitFiles({{"side.txt", "s\n"}}, "side");
    git.git({"checkout", "-q", "main"});
    git.git({"merge", "-q", "--no-ff", "-m", "merge", "side"});
    EXPECT_EQ(service.previousCommit(git.repository(), "HEAD"), hashes[0] + " " + side);
}

TEST_F(History, CurrentCommit)
{
    EXPECT_EQ(service.currentCommit(git.repository(), false), hashes[0]);
    const auto shortHash = service.currentCommit(git.repository(), true);
    // git lengthens a short hash that would be ambiguous, so only a minimum length and a prefix
    // match with the full hash are asked for.
    EXPECT_GE(shortHash.size(), 7u);
    EXPECT_EQ(hashes[0].rfind(shortHash, 0), 0u);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git rev-parse  HEAD");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back(), "git rev-parse --short HEAD");
}

TEST_F(History, CurrentCommitWithoutCommits)
{
    git.init("empty");
    git.use("empty");
    for (const bool shortForm : {false, true}) {
        GitEvents::instance().clear();
        EXPECT_EQ(service.currentCommit(git.repository(), shortForm), "") << shortForm;
        EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand}) << shortForm;
    }
}

TEST_F(History, RevisionsThatLookLikeOptionsAreRefused)
{
    const auto repository = git.repository();
    EXPECT_EQ(service.getLogMessage(repository, "--output=../leak"), "");
    EXPECT_EQ(service.commitsCount(repository, "--all"), 0u);
    EXPECT_EQ(service.commitsCountBetweenBranches(repository, "--output=x", "main"), 0u);
    EXPECT_EQ(service.previousCommit(repository, "-h"), "");
    // Round brackets make four copies of one id, one for each call above; braces would make a list
    // of two numbers.
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(4, EventId::LogErrorOutput));
    // --output has git log write to a file, so a file here would show that the option had reached
    // git.
    EXPECT_FALSE(git.exists("../leak"));
    EXPECT_FALSE(git.exists("x"));
}

}  // namespace
