#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/UserTransferSettings.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitRecorder.hpp"
#include "support/SilentServer.hpp"

namespace {

using Git::GitService;

bool mentions(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The user's own settings, read once: each of the program's limits yields
// to the user's own.
TEST(TransferSettings, EachOnlyWhereTheUserSetsNone)
{
    EnvironmentScope environment;
    for (const char* variable : {"GIT_SSH", "GIT_SSH_COMMAND", "GIT_SSH_VARIANT", "GIT_HTTP_LOW_SPEED_LIMIT",
                                 "GIT_HTTP_LOW_SPEED_TIME", GitService::testSilenceVariable}) {
        environment.unset(variable);
    }
    const std::string ssh =
        "-c \"core.sshCommand=ssh -o ConnectTimeout=30 -o ServerAliveInterval=15 -o ServerAliveCountMax=2\" ";
    struct Case {
        const char* user;  // git config --get-regexp lines
        bool lowSpeedKeys;  // the addresses are to be looked at
        std::string expected;
    };
    const Case cases[] = {
        {"", false, ssh},
        {"http.lowspeedlimit 0\n", true, ssh},
        {"http.https://example.com/.lowspeedtime 5\n", true, ssh},
        {"core.sshcommand ssh -v\n", false, ""},
        {"ssh.variant putty\n", false, ""},
        // The value is not the key.
        {"http.proxy http://lowspeedlimit\ncore.editor core.sshcommand\n", false, ssh},
    };
    for (const auto& c : cases) {
        const Git::UserTransferSettings user = Git::UserTransferSettings::read(c.user);
        EXPECT_EQ(user.lowSpeedKeys, c.lowSpeedKeys) << c.user;
        EXPECT_FALSE(user.lowSpeed) << c.user;
        EXPECT_EQ(GitService::transferSettings(user), c.expected) << c.user;
    }
    for (const char* variable : {"GIT_SSH", "GIT_SSH_COMMAND", "GIT_SSH_VARIANT"}) {
        environment.set(variable, "plink");
        EXPECT_EQ(GitService::transferSettings(Git::UserTransferSettings::read("")), "") << variable;
        environment.unset(variable);
    }
    // A test's shorter bound reaches ssh too; the shipped one stays 30 s.
    environment.set(GitService::testSilenceVariable, "4");
    EXPECT_EQ(GitService::transferSettings(Git::UserTransferSettings::read("")),
              "-c \"core.sshCommand=ssh -o ConnectTimeout=4 -o ServerAliveInterval=2 -o ServerAliveCountMax=2\" ");
    environment.set(GitService::testSilenceVariable, "300");
    EXPECT_EQ(GitService::silenceSeconds(), 30);
}

class Transfer : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        // main pushes to and pulls from origin's main.
        git.git({"config", "branch.main.remote", "origin"});
        git.git({"config", "branch.main.merge", "refs/heads/main"});
        GitEvents::instance().clear();
    }

    EnvironmentScope environment;
    GitFixture git;
    GitService service;
};

// The arguments of a recorded git run ("[a] [b c] "), one by one.
std::vector<std::string> recordedArguments(const std::string& arguments)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = arguments.find('[', at)) != std::string::npos) {
        const std::size_t end = arguments.find("] ", at);
        words.push_back(arguments.substr(at + 1, end - at - 1));
        at = end == std::string::npos ? arguments.size() : end + 2;
    }
    return words;
}

// git's command in a recorded run: the first argument after git's own
// options ("-c" and the setting it takes, "--no-pager" and the like).
std::string recordedCommand(const std::string& arguments)
{
    const std::vector<std::string> words = recordedArguments(arguments);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-c" || words[i] == "-C") {
            ++i;
        } else if (!words[i].starts_with('-')) {
            return words[i];
        }
    }
    return {};
}

// A remote that takes the connection and never answers: each command that
// talks to it is ended once nothing has moved for the bound (here a test's
// shorter one), and a line says why; after a push, another says that the
// remote may have taken it. Every git the operation starts that opens a
// connection carries the transfer settings, whichever operation it is.
TEST_F(Transfer, ARemoteThatStopsAnsweringEndsTheTransferWithALineSayingSo)
{
    // Six transfers, each ended within seconds.
    const SilentServer server(std::chrono::seconds(60));
    environment.set(GitService::testSilenceVariable, "2");
    git.git({"remote", "add", "origin", server.url()});
    const Repository repository = git.repository();
    struct Case {
        const char* name;
        std::function<bool()> transfer;
        bool pushes;
    };
    const std::vector<Case> transfers = {
        {"fetch", [&] { return service.fetch(repository); }, false},
        {"pull", [&] { return service.pull(repository); }, false},
        {"push", [&] { return service.push(repository); }, true},
        {"clone", [&] { return service.clone(server.url(), git.platformPath("cloned")); }, false},
        {"publish branch",
         [&] {
             service.publishBranch(repository, "origin", "main");
             return git.gitRun({"rev-parse", "--abbrev-ref", "main@{upstream}"}).code == 0;
         },
         true},
        {"branch on the remote", [&] { return service.isBranchRemote(repository, "origin", "main"); }, false},
    };
    const GitRecorder recorder;
    const std::vector<std::string> remoteCommands = {"clone", "fetch", "ls-remote", "pull", "push"};
    for (const auto& [name, transfer, pushes] : transfers) {
        SCOPED_TRACE(name);
        GitEvents::instance().clear();
        recorder.clear();
        EXPECT_FALSE(transfer());
        ASSERT_FALSE(server.timedOut());
        auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_FALSE(errors.empty());
        if (pushes) {
            EXPECT_EQ(errors.back(), GitService::stalledPushLine);
            errors.pop_back();
            ASSERT_FALSE(errors.empty());
        }
        EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
        int connecting = 0;
        for (const auto& run : recorder.runs()) {
            const std::string command = recordedCommand(run.arguments);
            if (std::find(remoteCommands.begin(), remoteCommands.end(), command) != remoteCommands.end()) {
                ++connecting;
                EXPECT_TRUE(mentions(run.arguments, "[core.sshCommand=ssh -o ConnectTimeout=2")) << run.arguments;
                EXPECT_FALSE(mentions(run.arguments, "lowSpeed")) << run.arguments;
            }
        }
        EXPECT_EQ(connecting, 1);
    }
}

// The user's own low-speed limit wins over the program's watch: curl ends the
// transfer at the user's time, and git's own lines say so (the program's
// stall line is for its own watch's end).
TEST_F(Transfer, TheUsersOwnLowSpeedLimitEndsAnHttpTransfer)
{
    const SilentServer server(std::chrono::seconds(20));
    git.git({"remote", "add", "origin", server.url()});
    git.setGlobalConfig("http.lowSpeedLimit", "1000");
    git.setGlobalConfig("http.lowSpeedTime", "1");
    EXPECT_FALSE(service.fetch(git.repository()));
    ASSERT_FALSE(server.timedOut());
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(mentions(errors.front(), "Operation too slow")) << errors.front();
    for (const auto& error : errors) {
        EXPECT_NE(error, GitService::stalledRemoteLine);
    }
}

// Which command lines talk to a remote: every one of the program's that
// does, whatever options come before git's command, and none that only
// names a remote or a command's word in its arguments.
TEST(TransferLines, EveryLineThatTalksToARemoteIsKnownAsSuch)
{
    namespace Command = Git::Command;
    const std::string url = "https://example.com/r.git";
    struct Case {
        std::string line;
        bool remote;
    };
    const Case cases[] = {
        {Command::fetch, true},
        {Command::pull, true},
        {Command::push, true},
        {Command::fill(Command::clone, {Command::text(url), Command::text("/tmp/a b")}), true},
        {Command::fill(Command::publishBranch, {Command::text("origin"), Command::text("topic")}), true},
        {Command::fill(Command::lsRemoteHeads, {Command::text("origin"), Command::text("main")}), true},
        // As run: git's options first, one of them quoted with blanks.
        {GitService::lineToRun(Command::push), true},
        {GitService::lineToRun(Command::fetch, GitService::transferSettings({})), true},
        {"git -c \"core.sshCommand=ssh -o x\" -C sub --no-pager pull", true},
        {"run git fetch", true},
        {"git remote update", true},
        {"git remote show origin", true},
        {"git submodule update --init", true},
        // Commands that fetch or clone a new remote at once.
        {"git remote add -f origin " + url, true},
        {"git remote add --fetch -t main origin " + url, true},
        {"git submodule add " + url + " sub", true},
        {"git submodule --quiet add " + url, true},
        // Words as the shell parts them: quoted, escaped, touching.
        {"git \"fetch\"", true},
        {"git -c \"x.y=*\"a b*\"\" f\"etch\" origin", true},
        {"git \"remote\" add \"-f\" o " + url, true},
        // Lines that talk to no remote.
        {Command::remote, false},
        {Command::remoteVerbose, false},
        {Command::fill(Command::remoteGetUrl, {Command::text("origin")}), false},
        {Command::fill(Command::getRemoteUrlConfig, {Command::text("origin")}), false},
        {Command::upstreamRemotes, false},
        {Command::upstreamBranch, false},
        {GitService::lineToRun(Command::status), false},
        {Command::fill(Command::commitMessage, {Command::text("push it")}), false},
        {Command::fill(Command::switchBranch, {Command::own(""), Command::text("fetch")}), false},
        {Command::fill(Command::createBranch, {Command::text("pull")}), false},
        {"git -c push.default=simple status", false},
        {"git -C push status", false},
        {"git remote add pull " + url, false},
        {"git remote add -- -f " + url, false},
        {"git submodule status", false},
        {"git \"fetch origin\"", false},
        {"echo git push", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GitService::talksToRemote(c.line), c.remote) << c.line;
    }
}

// ssh to a peer that takes the connection and never greets ends at the
// connection's time-out (the program's bound, here a test's shorter one):
// ssh's own line and git's say so.
TEST_F(Transfer, AnSshPeerThatNeverAnswersEndsTheFetch)
{
    const SilentServer server(std::chrono::seconds(20));
    environment.set(GitService::testSilenceVariable, "3");
    git.git({"remote", "add", "origin", server.url("ssh")});
    EXPECT_FALSE(service.fetch(git.repository()));
    ASSERT_FALSE(server.timedOut());
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(mentions(errors.front(), "timed out during banner exchange")) << errors.front();
    for (const auto& error : errors) {
        EXPECT_NE(error, GitService::stalledRemoteLine);
    }
}

// The user's own settings win: an ssh of the user's switches the program's
// off. No git gets a low-speed setting of the program's.
TEST_F(Transfer, TheUsersOwnSettingsWin)
{
    git.makeBareRemote();
    const GitRecorder recorder;
    EXPECT_TRUE(service.push(git.repository()));
    auto runs = recorder.runs();
    ASSERT_EQ(runs.size(), 2u);  // the settings asked for, then the push
    EXPECT_FALSE(mentions(runs[1].arguments, "lowSpeed")) << runs[1].arguments;
    EXPECT_TRUE(mentions(runs[1].arguments, "[core.sshCommand=ssh -o ConnectTimeout=30 -o ServerAliveInterval=15 "
                                         "-o ServerAliveCountMax=2]"))
        << runs[1].arguments;

    git.git({"config", "http.lowSpeedLimit", "0"});
    git.setGlobalConfig("core.sshCommand", "ssh -v");
    recorder.clear();
    EXPECT_TRUE(service.fetch(git.repository()));
    runs = recorder.runs();
    // A low-speed key has the remotes' addresses looked at (one in a drawer
    // here: no http settings to ask for).
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(mentions(runs[1].arguments, "[remote] [--verbose]")) << runs[1].arguments;
    EXPECT_FALSE(mentions(runs[2].arguments, "lowSpeed")) << runs[2].arguments;
    EXPECT_FALSE(mentions(runs[2].arguments, "sshCommand")) << runs[2].arguments;
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
}

// A hook that runs long is the user's: it is waited for, however short the
// time a stalled remote is given.
TEST_F(Transfer, AHookThatRunsLongIsWaitedFor)
{
    const std::string remote = git.makeBareRemote();
    environment.set(GitService::testSilenceVariable, "1");
    git.hook("pre-push", "sleep 3\n");
    EXPECT_TRUE(service.push(git.repository()));
    EXPECT_EQ(git.gitRun({"--git-dir=" + remote, "rev-parse", "main"}).out, git.head() + "\n");
}

}  // namespace
