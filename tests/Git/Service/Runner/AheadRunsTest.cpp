#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Repository.hpp"
#include "Git/GitService.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/OnPath.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

namespace {

using Git::GitService;

// git's command in a command line: the first word after git's own options.
std::string commandOf(const std::string& line)
{
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word == "-c" || word == "-C") {
            words >> word;
        } else if (word.rfind("-", 0) != 0 && word != "git") {
            return word;
        }
    }
    return {};
}

// git first on PATH notes each command once it has ended (one write a
// line, so runs side by side never mix their notes), then the PATH before.
class EndedRuns {
public:
    EndedRuns() : oldPath_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin")
    {
        stubs_.write("git", "#!/bin/sh\n'" + xtest::onPath("git") + "' \"$@\"\ncode=$?\nprintf '%s\\n' \"$*\" >> '" +
                                stubs_.file("runs") + "'\nexit $code\n");
        std::filesystem::permissions(stubs_.file("git"), std::filesystem::perms::owner_all);
        ::setenv("PATH", (stubs_.path() + ":" + oldPath_).c_str(), 1);
    }
    ~EndedRuns() { ::setenv("PATH", oldPath_.c_str(), 1); }
    EndedRuns(const EndedRuns&) = delete;
    EndedRuns& operator=(const EndedRuns&) = delete;

    // How many runs of each git command have ended.
    std::map<std::string, int> counts() const
    {
        std::map<std::string, int> counted;
        if (!std::filesystem::exists(stubs_.file("runs"))) {
            return counted;
        }
        std::istringstream lines(stubs_.read("runs"));
        for (std::string line; std::getline(lines, line);) {
            ++counted[commandOf(line)];
        }
        return counted;
    }
    bool ended(const std::string& command, int times = 1) const
    {
        return waitUntil([&] { return counts()[command] >= times; });
    }

private:
    TemporaryDirectory stubs_;
    std::string oldPath_;
};

class AheadRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.write("a.txt", "one\n");
        git.commitAll("first");
        git.write("a.txt", "two\n");
        git.git({"stash", "push", "-m", "kept"});
        git.makeBareRemote();
        git.write("a.txt", "three\n");
        git.write("new.txt", "new\n");
        GitEvents::instance().clear();
    }

    Repository repository() const { return git.repository(); }

    // What the first window asks, as the start starts it ahead.
    std::vector<Git::GitRequest> startRequests() const
    {
        const Repository repo = repository();
        return {GitService::statusRequest(repo),
                *GitService::logRequest(repo, "local", 50, 0),
                GitService::remoteNamesRequest(repo),
                GitService::stashesCountRequest(repo),
                GitService::stashesCountRequest(repo),
                GitService::stashListRequest(repo),
                GitService::currentCommitRequest(repo, true)};
    }

    // The first window's questions in the order its views ask them, each
    // answer written out.
    std::vector<std::string> askAsTheStartDoes()
    {
        const Repository repo = repository();
        std::vector<std::string> answers;
        const std::string remote = manager.getDefaultRemoteName(repo);
        answers.push_back(remote);
        answers.push_back(manager.getCurrentRemoteUrl(repo, remote).url);
        answers.push_back(std::to_string(manager.stashesCount(repo)));
        const Git::CurrentStatus status = manager.getStatus(repo);
        answers.push_back(status.localBranch + " " + std::to_string(status.files.size()));
        for (const Git::Log& log : manager.getLog(repo, "local", 50, 0)) {
            answers.push_back(log.hash + " " + log.comment);
        }
        answers.push_back(std::to_string(manager.stashesCount(repo)));
        for (const Git::Stash& stash : manager.getStashList(repo)) {
            answers.push_back(stash.id + " " + stash.message);
        }
        answers.push_back(manager.currentCommit(repo, true));
        return answers;
    }

    GitFixture git;
    Git::ServiceManagerCore manager;
};

// Asked after they were started ahead, the start's questions get the
// answers and show the output-log lines that runs of their own would, in
// the same order; each command line ran once (the stash count, asked
// twice, too), and none is left.
TEST_F(AheadRuns, StartedAheadTheStartsQuestionsAnswerAsTheirOwnRunsWould)
{
    const std::vector<std::string> own = askAsTheStartDoes();
    const std::vector<GitEvents::Event> ownLog = GitEvents::instance().events;
    ASSERT_GE(own.size(), 6u);
    EXPECT_EQ(own[0], "origin");

    const EndedRuns runs;
    GitEvents::instance().clear();
    manager.startAhead(repository(), startRequests());
    EXPECT_EQ(manager.runsAhead(), 7u);
    EXPECT_TRUE(GitEvents::instance().events.empty());
    EXPECT_EQ(askAsTheStartDoes(), own);
    EXPECT_EQ(GitEvents::instance().events, ownLog);
    EXPECT_EQ(manager.runsAhead(), 0u);
    const std::map<std::string, int> once = {{"config", 1}, {"log", 1},       {"remote", 1}, {"rev-list", 1},
                                             {"rev-parse", 1}, {"stash", 1}, {"status", 1}};
    EXPECT_EQ(runs.counts(), once);
}

// Whatever may change the repository ends the runs ahead before it runs:
// a question asked after it is answered by a git of its own that sees the
// change, never by what ran before it. A question that only reads leaves
// them be.
TEST_F(AheadRuns, ChangeAfterTheStartIsSeenByTheNextQuestion)
{
    struct Case {
        const char* name;
        std::function<void(Git::ServiceManagerCore&, const Repository&)> change;
        std::string statusAfter;  // the status's file lines, "XY name"
    };
    const Case cases[] = {
        {"stage", [](Git::ServiceManagerCore& m, const Repository& r) { m.add(r, {"a.txt"}); },
         "M  a.txt|?? new.txt|"},
        {"stage all", [](Git::ServiceManagerCore& m, const Repository& r) { m.addAll(r); }, "M  a.txt|A  new.txt|"},
        {"stash", [](Git::ServiceManagerCore& m, const Repository& r) { m.stash(r, "more"); }, "?? new.txt|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        git.git({"reset", "-q"});
        git.write("a.txt", "three\n");
        const EndedRuns runs;
        manager.startAhead(repository(), {GitService::statusRequest(repository())});
        // The run ahead has seen the tree as it was.
        ASSERT_TRUE(runs.ended("status"));
        c.change(manager, repository());
        EXPECT_EQ(manager.runsAhead(), 0u);
        std::string lines;
        for (const Git::StatusFile& file : manager.getStatus(repository()).files) {
            lines += std::string(file.statusText) + " " + std::string(file.file) + "|";
        }
        EXPECT_EQ(lines, c.statusAfter);
        EXPECT_EQ(runs.counts()["status"], 2);
    }

    // Of a question asked twice, git answered once for both; a change
    // between the two asks has the second ask run git itself.
    {
        const unsigned long stashes = std::stoul(git.git({"rev-list", "--walk-reflogs", "--count", "refs/stash"}));
        const EndedRuns runs;
        manager.startAhead(repository(), {GitService::stashesCountRequest(repository()),
                                          GitService::stashesCountRequest(repository())});
        EXPECT_EQ(manager.runsAhead(), 2u);
        EXPECT_EQ(manager.stashesCount(repository()), stashes);
        EXPECT_EQ(manager.runsAhead(), 1u);
        git.write("a.txt", "four\n");
        manager.stash(repository(), "another");
        EXPECT_EQ(manager.stashesCount(repository()), stashes + 1);
        EXPECT_EQ(runs.counts()["rev-list"], 2);
    }

    // Reading the remote's address keeps the run ahead, which then answers.
    const EndedRuns runs;
    manager.startAhead(repository(), {GitService::statusRequest(repository())});
    EXPECT_EQ(manager.getCurrentRemoteUrl(repository(), "origin").url, git.hostPath("remote.git"));
    EXPECT_EQ(manager.runsAhead(), 1u);
    manager.getStatus(repository());
    EXPECT_EQ(runs.counts()["status"], 1);
}

// A run ahead that nobody asked for ends without a trace in the output
// log; the question asked afterwards runs git again.
TEST_F(AheadRuns, UnaskedRunsEndUnseen)
{
    std::string head = git.git({"rev-parse", "--short", "HEAD"});
    head.pop_back();
    const EndedRuns runs;
    manager.startAhead(repository(), startRequests());
    manager.endAhead();
    EXPECT_EQ(manager.runsAhead(), 0u);
    EXPECT_TRUE(GitEvents::instance().events.empty());
    EXPECT_EQ(manager.currentCommit(repository(), true), head);
    EXPECT_EQ(runs.counts()["rev-parse"], 2);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand), std::vector<std::string>{"git rev-parse --short HEAD"});
}

// Nothing runs ahead in mock mode, with the trace asked for, or for a
// repository that git does not serve; nor does anything that writes.
TEST_F(AheadRuns, NothingRunsAheadWhereGitWouldNotRunItThen)
{
    const Repository repo = repository();
    {
        Git::ServiceManagerCore mock;
        mock.enableMock();
        mock.startAhead(repo, startRequests());
        EXPECT_EQ(mock.runsAhead(), 0u);
    }
    {
        Git::ServiceManagerCore traced;
        traced.enableDebug();
        traced.startAhead(repo, startRequests());
        EXPECT_EQ(traced.runsAhead(), 0u);
    }
    Repository other = repo;
    other.kind = Repository::Kind::GitLab;
    manager.startAhead(other, startRequests());
    EXPECT_EQ(manager.runsAhead(), 0u);
    manager.startAhead(repo, {GitService::requestIn(repo, "git add -- a.txt")});
    EXPECT_EQ(manager.runsAhead(), 0u);
    EXPECT_EQ(git.git({"diff", "--cached", "--name-only"}), "");
}

TEST(AheadRunsReadsOnly, OnlyWhatReadsCountsAsReading)
{
    const std::map<std::string, bool> lines = {
        {"git version", true},
        {"git --no-pager help -a", true},
        {"git status --short --branch --untracked-files --verbose", true},
        {"git --no-pager log --encoding=UTF-8 -50 --skip=0", true},
        {"git rev-parse --short HEAD", true},
        {"git rev-list --walk-reflogs --count --ignore-missing refs/stash", true},
        {"git remote", true},
        {"git remote --verbose", true},
        {"git remote get-url origin", true},
        {"git remote add origin x", false},
        {"git remote remove origin", false},
        {"git config --get remote.origin.url", true},
        {"git config --local --get user.name", true},
        {"git config --local user.name \"x\"", false},
        {"git config --local --unset user.name", false},
        {"git -c core.editor=x config --edit", false},
        {"git stash list --format=%H", true},
        {"git stash show --include-untracked x", true},
        {"git stash", false},
        {"git stash pop", false},
        {"git branch --show-current", true},
        {"git branch --delete x", false},
        {"git add -- a.txt", false},
        {"git commit -m \"x\"", false},
        {"git fetch", false},
        {"git checkout HEAD -- a.txt", false},
        {"not git at all", false},
    };
    for (const auto& [line, reads] : lines) {
        EXPECT_EQ(GitService::readsOnly(GitService::requestGlobal(line)), reads) << line;
    }
    Git::GitRequest editor = GitService::requestGlobal("git status");
    editor.environment = Git::GitEnvironment::User;
    EXPECT_FALSE(GitService::readsOnly(editor));
}

}  // namespace
