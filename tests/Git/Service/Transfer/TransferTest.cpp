#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Git/GitService.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitRecorder.hpp"

namespace {

using Git::GitService;

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A server on the loopback that takes every connection (the system's
// backlog does) and never sends a byte. A watchdog closes it after a
// minute and a half, so that a transfer that would wait for ever ends with
// a failed test instead of a hung one.
class SilentServer {
public:
    SilentServer()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 64) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no listening socket";
            return;
        }
        port_ = ntohs(address.sin_port);
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, std::chrono::seconds(90), [this] { return done_; })) {
                timedOut_ = true;
                ::shutdown(socket_, SHUT_RDWR);
            }
        });
    }
    ~SilentServer()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (watchdog_.joinable()) {
            watchdog_.join();
        }
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url(const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/silent.git";
    }
    bool timedOut() const
    {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

private:
    int socket_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool timedOut_ = false;
    std::thread watchdog_;
};

TEST(TransferSettings, EachOnlyWhereTheUserSetsNone)
{
    EnvironmentScope environment;
    for (const char* variable : {"GIT_SSH", "GIT_SSH_COMMAND", "GIT_SSH_VARIANT"}) {
        environment.unset(variable);
    }
    const std::string limit = "-c http.lowSpeedLimit=1 ";
    const std::string time = "-c http.lowSpeedTime=30 ";
    const std::string ssh =
        "-c \"core.sshCommand=ssh -o ConnectTimeout=30 -o ServerAliveInterval=15 -o ServerAliveCountMax=2\" ";
    struct Case {
        const char* user;  // git config --get-regexp lines
        std::string expected;
    };
    const Case cases[] = {
        {"", limit + time + ssh},
        {"http.lowspeedlimit 0\n", time + ssh},
        {"http.https://example.com/.lowspeedtime 5\n", limit + ssh},
        {"http.lowspeedlimit 10\nhttp.lowspeedtime 5\n", ssh},
        {"core.sshcommand ssh -v\n", limit + time},
        {"ssh.variant putty\n", limit + time},
        // The value is not the key.
        {"http.proxy http://lowspeedlimit\n", limit + time + ssh},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GitService::transferSettings(c.user), c.expected) << c.user;
    }
    for (const char* variable : {"GIT_SSH", "GIT_SSH_COMMAND", "GIT_SSH_VARIANT"}) {
        environment.set(variable, "plink");
        EXPECT_EQ(GitService::transferSettings(""), limit + time) << variable;
        environment.unset(variable);
    }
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

    GitFixture git;
    GitService service;
};

// A remote that takes the connection and never answers: each transfer ends
// with git's own error once nothing has moved for the user's time (the
// program's own limit of a byte a second applies), and a line says why.
TEST_F(Transfer, ARemoteThatStopsAnsweringEndsTheTransferWithALineSayingSo)
{
    const SilentServer server;
    git.git({"remote", "add", "origin", server.url()});
    git.setGlobalConfig("http.lowSpeedTime", "2");
    const Repository repository = git.repository();
    const std::vector<std::pair<const char*, std::function<bool()>>> transfers = {
        {"fetch", [&] { return service.fetch(repository); }},
        {"pull", [&] { return service.pull(repository); }},
        {"push", [&] { return service.push(repository); }},
        {"clone", [&] { return service.clone(server.url(), git.platformPath("cloned")); }},
    };
    for (const auto& [name, transfer] : transfers) {
        SCOPED_TRACE(name);
        GitEvents::instance().clear();
        EXPECT_FALSE(transfer());
        ASSERT_FALSE(server.timedOut());
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(holds(errors.front(), "Operation too slow")) << errors.front();
        EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
    }
}

// ssh to a peer that takes the connection and never greets ends at the
// connection's time-out (the program's 30 seconds), with the same line.
TEST_F(Transfer, AnSshPeerThatNeverAnswersEndsTheFetch)
{
    const SilentServer server;
    git.git({"remote", "add", "origin", server.url("ssh")});
    EXPECT_FALSE(service.fetch(git.repository()));
    ASSERT_FALSE(server.timedOut());
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(holds(errors.front(), "timed out during banner exchange")) << errors.front();
    EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
}

// The user's own settings win: a limit of 0 in the repository's own
// configuration switches the program's off; the time stays the program's.
TEST_F(Transfer, TheUsersOwnSettingsWin)
{
    git.makeBareRemote();
    const GitRecorder recorder;
    EXPECT_TRUE(service.push(git.repository()));
    auto runs = recorder.runs();
    ASSERT_EQ(runs.size(), 2u);  // the settings asked for, then the push
    EXPECT_TRUE(holds(runs[1].arguments, "[http.lowSpeedLimit=1] [-c] [http.lowSpeedTime=30]")) << runs[1].arguments;
    EXPECT_TRUE(holds(runs[1].arguments, "[core.sshCommand=ssh -o ConnectTimeout=30 -o ServerAliveInterval=15 "
                                         "-o ServerAliveCountMax=2]"))
        << runs[1].arguments;

    git.git({"config", "http.lowSpeedLimit", "0"});
    git.setGlobalConfig("core.sshCommand", "ssh -v");
    recorder.clear();
    EXPECT_TRUE(service.fetch(git.repository()));
    runs = recorder.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(holds(runs[1].arguments, "lowSpeedLimit")) << runs[1].arguments;
    EXPECT_TRUE(holds(runs[1].arguments, "[http.lowSpeedTime=30]")) << runs[1].arguments;
    EXPECT_FALSE(holds(runs[1].arguments, "sshCommand")) << runs[1].arguments;
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
}

// A hook that runs long is the user's: it is waited for, however short the
// time a stalled remote is given.
TEST_F(Transfer, AHookThatRunsLongIsWaitedFor)
{
    const std::string remote = git.makeBareRemote();
    git.setGlobalConfig("http.lowSpeedTime", "1");
    git.hook("pre-push", "sleep 3\n");
    EXPECT_TRUE(service.push(git.repository()));
    EXPECT_EQ(git.gitRun({"--git-dir=" + remote, "rev-parse", "main"}).out, git.head() + "\n");
}

}  // namespace
