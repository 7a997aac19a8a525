/*
 * Checks how branch and remote listings are parsed and how the Git service works with branches, by
 * running real git commands in throwaway repositories. The first tests feed fixed text to the
 * parsers and to the error classifier, so they need no repository. The fixture tests prepare a
 * state with plain git calls, act through the service, and then compare what it returns, what git
 * now reports and which events were logged. The event log is one shared instance, so a test that
 * compares events exactly depends on it being cleared before the calls it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Git/GitService.hpp"
#include "Git/Parsers/BranchParser.hpp"
#include "Git/Parsers/RemoteParser.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using Git::BranchListMode;
using Git::ErrorCode;
using Git::Parsers::BranchParser;
using Git::Parsers::RemoteParser;

// Keeps the order and any duplicates, so comparing its result checks the order of a listing as
// well as its content.
std::vector<std::string> namesOf(const std::vector<Git::Branch>& branches)
{
    std::vector<std::string> names;
    for (const auto& branch : branches) {
        names.push_back(branch.name);
    }
    return names;
}

TEST(BranchParser, Lines)
{
    // One output line and what it must yield. When named is false the line yields no branch, and
    // name and current are not looked at.
    struct Case {
        std::string line;
        BranchListMode mode;
        bool withoutCurrent;
        bool named;
        std::string name;
        bool current;
    };
    // The arrow cases differ: "x->y" is a legal branch name and stays whole, while "origin/HEAD ->
    // origin/main" is a pointer to another branch and yields nothing. The same "* main" gives a
    // branch or nothing depending only on withoutCurrent. All yields nothing even for a plain
    // name, because a line is read as either local or remote; the combined listing is made from
    // two separate commands.
    const Case cases[] = {
        {"* main", BranchListMode::Local, false, true, "main", true},
        {"* main", BranchListMode::Local, true, false, "", false},
        {"  x->y", BranchListMode::Local, false, true, "x->y", false},
        {"  feature/a", BranchListMode::Local, true, true, "feature/a", false},
        {"  a", BranchListMode::Local, false, true, "a", false},
        {"* ", BranchListMode::Local, false, false, "", false},
        {"  origin/HEAD -> origin/main", BranchListMode::Remote, false, false, "", false},
        {"  origin/main", BranchListMode::Remote, false, true, "origin/main", false},
        {"  main", BranchListMode::All, false, false, "", false},
        // A detached HEAD is no branch; a name that begins with "(" is.
        {"* (HEAD detached at 1a2b3c4)", BranchListMode::Local, false, false, "", false},
        {"* (HEAD detached from 1a2b3c4)", BranchListMode::Local, false, false, "", false},
        {"* (no branch, rebasing main)", BranchListMode::Local, false, false, "", false},
        {"  (x)", BranchListMode::Local, false, true, "(x)", false},
    };
    for (const auto& c : cases) {
        const auto branch = BranchParser::parseLine(c.line, c.mode, c.withoutCurrent);
        // An ASSERT here ends the whole test at the first wrong case, so later cases do not run;
        // the line is printed to show which one it was.
        ASSERT_EQ(branch.has_value(), c.named) << c.line;
        if (branch) {
            EXPECT_EQ(branch->name, c.name) << c.line;
            EXPECT_EQ(branch->current, c.current) << c.line;
            // The remote flag follows the mode the caller passes, not the text of the line.
            EXPECT_EQ(branch->remote, c.mode == BranchListMode::Remote) << c.line;
        }
    }
}

TEST(BranchErrorCode, Classification)
{
    // An empty pattern list matches text that is not empty, yet does not match empty text.
    EXPECT_TRUE(Git::containsInOrder("ab", {}));
    EXPECT_FALSE(Git::containsInOrder("", {}));
    // Both pieces of git's refusal are here but in reverse order, so finding them is not enough:
    // their order counts.
    EXPECT_FALSE(Git::containsInOrder("' is not fully merged. error: The branch '", Git::notMergedPatterns));
    // Names that could upset the matching: one with the quote character that git puts around
    // names, and an empty one that leaves nothing between the quotes.
    for (const std::string name : {"topic", "x>y", "q'uote", ""}) {
        const std::string refusal = "error: The branch '" + name + "' is not fully merged.\n"
                                    "If you are sure you want to delete it, run 'git branch -D " + name + "'.\n";
        EXPECT_EQ(Git::errorCodeFromOutput(refusal), ErrorCode::NotFullyMerged) << name;
    }
    // Only the "error:" line gives Error here. A "fatal:" line gives None, just like a success
    // message, so None from this function does not by itself prove that git succeeded.
    EXPECT_EQ(Git::errorCodeFromOutput("error: branch 'nope' not found.\n"), ErrorCode::Error);
    EXPECT_EQ(Git::errorCodeFromOutput("fatal: not a git repository\n"), ErrorCode::None);
    EXPECT_EQ(Git::errorCodeFromOutput("Deleted branch x (was 1234567).\n"), ErrorCode::None);
    EXPECT_EQ(Git::errorCodeFromOutput(""), ErrorCode::None);
}

TEST(RemoteParser, Lines)
{
    // The blank inside "/srv/a b.git" must stay in the address, while a tab or a run of blanks may
    // separate the fields. The empty last line adds no entry and does not spoil the listing, hence
    // three remotes.
    const auto remotes = RemoteParser::parse("origin\t/srv/a b.git (fetch)\norigin\t/srv/a b.git (push)\n"
                                             "up   https://h/x.git  (fetch)\n\n",
                                             nullptr);
    ASSERT_EQ(remotes.size(), 3u);
    EXPECT_EQ(remotes[0].name, "origin");
    EXPECT_EQ(remotes[0].url, "/srv/a b.git");
    EXPECT_EQ(remotes[0].type, "(fetch)");
    EXPECT_EQ(remotes[1].type, "(push)");
    EXPECT_EQ(remotes[2].name, "up");
    EXPECT_EQ(remotes[2].url, "https://h/x.git");
    // A line without an address spoils the whole listing.
    EXPECT_TRUE(RemoteParser::parse("origin\t/x (fetch)\norigin (push)\n", nullptr).empty());
}

// Gives each test a fresh repository with one commit on main, already pushed to origin and
// tracking origin/main.
class Branches : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: main exists only once there is a commit, and the push needs the
        // remote. The -u option records the upstream that the upstream and default remote tests
        // rely on.
        git.init();
        first = git.commitFiles({{"a.txt", "a\n"}}, "first");
        git.makeBareRemote();
        git.git({"push", "-q", "-u", "origin", "main"});
        GitEvents::instance().clear();
    }

    GitFixture git;
    Git::GitService service;
    // Hash of the first commit, used as a starting point for a new branch.
    std::string first;
};

TEST_F(Branches, Listings)
{
    const auto repository = git.repository();
    git.git({"branch", "topic"});
    git.git({"branch", "x>y"});
    git.git({"branch", "z"});
    // Only topic is pushed, so "x>y" and "z" must be missing from the remote listing.
    git.git({"push", "-q", "origin", "topic"});
    // Creates origin/HEAD, which git lists as a pointer to origin/main; the remote listing below
    // must leave it out.
    git.git({"remote", "set-head", "origin", "main"});

    auto local = service.getBranches(repository, BranchListMode::Local, false);
    EXPECT_EQ(namesOf(local), (std::vector<std::string>{"main", "topic", "x>y", "z"}));
    EXPECT_TRUE(local[0].current);
    EXPECT_FALSE(local[1].current);
    EXPECT_FALSE(local[0].remote);

    EXPECT_EQ(namesOf(service.getBranches(repository, BranchListMode::Local, true)),
              (std::vector<std::string>{"topic", "x>y", "z"}));

    const auto remote = service.getBranches(repository, BranchListMode::Remote, false);
    EXPECT_EQ(namesOf(remote), (std::vector<std::string>{"origin/main", "origin/topic"}));
    EXPECT_TRUE(remote[0].remote);

    // Local branches come first, then remote ones. Leaving out the current branch removes main but
    // not origin/main.
    EXPECT_EQ(namesOf(service.getBranches(repository, BranchListMode::All, true)),
              (std::vector<std::string>{"topic", "x>y", "z", "origin/main", "origin/topic"}));

    // Four calls give five commands, because All runs one for each kind. The commands are the same
    // with and without the current branch, so that choice is applied to git's output.
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              (std::vector<std::string>{"git branch --list", "git branch --list", "git branch --remotes",
                                        "git branch --list", "git branch --remotes"}));
}

TEST_F(Branches, AllWithoutRemoteBranchesListsTheLocalOnes)
{
    git.git({"branch", "topic"});
    // Removing the remote also deletes its remote-tracking branches, so the remote half of the
    // listing is empty while the local half must still arrive.
    git.git({"remote", "remove", "origin"});
    const auto repository = git.repository();
    EXPECT_TRUE(service.getBranches(repository, BranchListMode::Remote, false).empty());
    EXPECT_EQ(namesOf(service.getBranches(repository, BranchListMode::All, false)),
              (std::vector<std::string>{"main", "topic"}));

    // Outside a repository git fails: nothing at all.
    const Repository nowhere("nowhere", git.platformPath(""), Repository::Kind::Git);
    EXPECT_TRUE(service.getBranches(nowhere, BranchListMode::All, false).empty());
}

TEST_F(Branches, CurrentBranchAndUpstream)
{
    const auto repository = git.repository();
    EXPECT_EQ(service.getCurrentBranch(repository), "main");
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "origin/main");
    // A branch started from the local HEAD gets no upstream, and the answer is then an empty
    // string.
    git.git({"checkout", "-q", "-b", "lonely"});
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "");
    git.git({"checkout", "-q", "--detach"});
    EXPECT_EQ(service.getCurrentBranch(repository), "");
}

TEST_F(Branches, Remotes)
{
    const auto repository = git.repository();
    const std::string spaced = git.root() + "/second remote.git";
    git.git({"remote", "add", "backup", spaced});
    EXPECT_EQ(service.getDefaultRemoteName(repository), "origin");  // the upstream's, not the first by name

    const auto remotes = service.getAllRemote(repository);
    // Two remotes with a fetch and a push line each, ordered by name: backup takes entries 0 and
    // 1, origin 2 and 3.
    ASSERT_EQ(remotes.size(), 4u);
    EXPECT_EQ(remotes[0].name, "backup");
    EXPECT_EQ(remotes[0].url, spaced);
    EXPECT_EQ(remotes[0].type, "(fetch)");
    EXPECT_EQ(remotes[3].name, "origin");
    EXPECT_EQ(remotes[3].type, "(push)");

    git.git({"remote", "set-url", "origin", "https://github.com/owner/project.git"});
    // Drops the events of the listing above, since the exact comparison below expects just one
    // command and its output.
    GitEvents::instance().clear();
    const auto configured = service.getCurrentRemoteUrl(repository, "origin");
    EXPECT_EQ(configured.url, "https://github.com/owner/project.git");
    EXPECT_EQ(configured.type, Git::TypedRemote::Type::GitHub);
    // The logged output keeps git's line feed, while the returned address has none.
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{{EventId::LogCommand, "git config --get remote.origin.url"},
                                             {EventId::LogOutput, "https://github.com/owner/project.git\n"}}));
    EXPECT_EQ(service.getRemoteUrl(repository, "backup").url, spaced);
    EXPECT_EQ(service.getRemoteUrl(repository, "nothing").url, "");
    EXPECT_EQ(service.getCurrentRemoteUrl(repository, "nothing").url, "");

    git.init("bare-of-remotes");
    git.use("bare-of-remotes");
    EXPECT_EQ(service.getDefaultRemoteName(git.repository()), "");
    EXPECT_TRUE(service.getAllRemote(git.repository()).empty());
}

// The remote the user works with: the current branch's upstream remote,
// else "origin", else the first by name; always one name.
TEST_F(Branches, DefaultRemote)
{
    // Added as backup, then alpha, so that the later answer "alpha" shows the choice goes by name
    // and not by order of adding.
    git.git({"remote", "add", "backup", git.root() + "/backup.git"});
    git.git({"remote", "add", "alpha", git.root() + "/alpha.git"});
    struct Case {
        std::vector<std::string> setUp;
        const char* expected;
    };
    // The cases build on each other in one repository, so their order matters. The backup setting
    // on main stays in place but stops counting once lonely is checked out; after origin is
    // removed, alpha and backup are left, then backup alone, then none.
    const Case cases[] = {
        {{}, "origin"},                                            // main's upstream is on origin
        {{"config", "branch.main.remote", "backup"}, "backup"},  // upstream on another remote
        {{"checkout", "-q", "-b", "lonely"}, "origin"},          // no upstream
        {{"checkout", "-q", "--detach"}, "origin"},              // no branch at all
        {{"remote", "remove", "origin"}, "alpha"},               // no origin: the first by name
        {{"remote", "remove", "alpha"}, "backup"},               // one remote
        {{"remote", "remove", "backup"}, ""},                    // none
    };
    for (const auto& c : cases) {
        if (!c.setUp.empty()) {
            git.git(c.setUp);
        }
        EXPECT_EQ(service.getDefaultRemoteName(git.repository()), c.expected) << testing::PrintToString(c.setUp);
    }
}

TEST_F(Branches, DetachedHeadIsNoBranch)
{
    git.git({"branch", "topic"});
    git.git({"checkout", "-q", "--detach"});
    // The current branch is asked for, so the detached line is dropped because it is no branch and
    // not because of that filter.
    const auto local = service.getBranches(git.repository(), BranchListMode::Local, false);
    EXPECT_EQ(namesOf(local), (std::vector<std::string>{"main", "topic"}));
    EXPECT_TRUE(std::none_of(local.begin(), local.end(), [](const Git::Branch& b) { return b.current; }));
}

TEST_F(Branches, CreateRenameSwitchDelete)
{
    const auto repository = git.repository();
    service.createBranch(repository, "feature");
    EXPECT_EQ(service.getCurrentBranch(repository), "feature");
    // Gives feature a commit that main lacks, which is what makes git refuse the unforced delete
    // further down.
    git.commitFiles({{"f.txt", "f\n"}}, "on feature");

    service.createBranchFrom(repository, "from-first", first);
    EXPECT_EQ(service.getCurrentBranch(repository), "from-first");
    EXPECT_EQ(git.head(), first);

    // Takes only the new name, as it renames whichever branch is checked out.
    service.renameBranch(repository, "renamed");
    EXPECT_EQ(service.getCurrentBranch(repository), "renamed");

    GitEvents::instance().clear();
    // Besides checking the log, this leaves "renamed", which git would not delete while it is
    // checked out.
    service.switchBranch(repository, Git::Branch("main", false, false));
    // Logged: the line, git's output, then its note on the error stream.
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{{EventId::LogCommand, "git -c i18n.logOutputEncoding=UTF-8 switch  main"},
                                             {EventId::LogOutput, "Your branch is up to date with 'origin/main'.\n"},
                                             {EventId::LogCommand, "Switched to branch 'main'\n"}}));
    EXPECT_EQ(service.getCurrentBranch(repository), "main");

    GitEvents::instance().clear();
    EXPECT_EQ(service.deleteBranch(repository, "feature", false), ErrorCode::NotFullyMerged);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git branch --delete  feature");
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not fully merged"), std::string::npos);

    EXPECT_EQ(service.deleteBranch(repository, "feature", true), ErrorCode::None);
    // No force is needed: this branch still points at the first commit, which main contains.
    EXPECT_EQ(service.deleteBranch(repository, "renamed", false), ErrorCode::None);
    EXPECT_EQ(service.deleteBranch(repository, "no-such-branch", false), ErrorCode::Error);
    EXPECT_EQ(namesOf(service.getBranches(repository, BranchListMode::Local, false)),
              std::vector<std::string>{"main"});
}

TEST_F(Branches, PublishSwitchToRemoteAndAskTheRemote)
{
    const auto repository = git.repository();
    EXPECT_TRUE(service.isBranchRemote(repository, "origin", "main"));
    EXPECT_FALSE(service.isBranchRemote(repository, "origin", "topic"));
    // An unknown remote answers false, the same as a missing branch.
    EXPECT_FALSE(service.isBranchRemote(repository, "nowhere", "main"));

    git.git({"checkout", "-q", "-b", "topic"});
    git.commitFiles({{"t.txt", "t\n"}}, "topic work");
    service.publishBranch(repository, "origin", "topic");
    EXPECT_TRUE(service.isBranchRemote(repository, "origin", "topic"));
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "origin/topic");

    // A second clone sees the remote-tracking branch and switches to it
    // through a new local branch of the same name.
    git.cloneFrom(git.root() + "/remote.git", "clone");
    git.use("clone");
    // Must be read after the fixture has moved to the clone, because the fixture returns the
    // repository in use.
    const auto clone = git.repository();
    GitEvents::instance().clear();
    service.switchBranch(clone, Git::Branch("origin/topic", false, true));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git -c i18n.logOutputEncoding=UTF-8 switch --create topic origin/topic");
    EXPECT_EQ(service.getCurrentBranch(clone), "topic");
    EXPECT_EQ(service.getCurrentRemoteBranchName(clone), "origin/topic");
    EXPECT_TRUE(git.exists("t.txt"));
}

TEST_F(Branches, SwitchCreatesFromEverythingAfterTheFirstSlash)
{
    // Pushing leaves origin/team/x behind, so the local branch can be deleted and then made again
    // from it. Git does not delete the checked-out branch, hence the step back to main. Cutting at
    // the last slash instead would give "x".
    git.git({"checkout", "-q", "-b", "team/x"});
    git.git({"push", "-q", "origin", "team/x"});
    git.git({"checkout", "-q", "main"});
    git.git({"branch", "-D", "team/x"});
    service.switchBranch(git.repository(), Git::Branch("origin/team/x", false, true));
    EXPECT_EQ(service.getCurrentBranch(git.repository()), "team/x");
}

TEST_F(Branches, NamesThatLookLikeOptionsAreRefused)
{
    const auto repository = git.repository();
    service.createBranch(repository, "-f");
    service.createBranchFrom(repository, "ok", "--orphan");
    service.createBranchFrom(repository, "--detach", "main");
    service.renameBranch(repository, "--copy");
    EXPECT_EQ(service.deleteBranch(repository, "--all", true), ErrorCode::Error);
    service.publishBranch(repository, "--mirror", "main");
    service.publishBranch(repository, "origin", "--all");
    service.switchBranch(repository, Git::Branch("--detach", false, false));
    // The full name does not begin with a dash, but the local name taken from it, "--orphan",
    // does.
    service.switchBranch(repository, Git::Branch("origin/--orphan", false, true));
    EXPECT_FALSE(service.isBranchRemote(repository, "--upload-pack=touch pwned", "main"));
    EXPECT_EQ(service.getRemoteUrl(repository, "--all").url, "");
    // Eleven calls, each logging one error line and no command line. This has to come before the
    // listing below, which logs a command of its own.
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(11, EventId::LogErrorOutput));
    EXPECT_EQ(namesOf(service.getBranches(repository, BranchListMode::Local, false)),
              std::vector<std::string>{"main"});
    EXPECT_EQ(service.getCurrentBranch(repository), "main");
}

TEST_F(Branches, DebugTraceOfAListing)
{
    service.debug = true;
    testing::internal::CaptureStdout();
    service.getBranches(git.repository(), BranchListMode::Local, true);
    // The numbers in brackets are the arguments, Local as 0 and true as 1. The blank line comes
    // from git's own line feed followed by the trace's. The "* main" line is traced even though
    // the call leaves the current branch out.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "virtual std::vector<Git::Branch> Git::GitService::getBranches(const Repository&, "
              "const Git::BranchListMode&, bool) const(0, 1)\n"
              "$> git branch --list\n"
              "RESULT>\n* main\n\n"
              "LINE>* main\n");
}

}  // namespace
