#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Git/GitService.hpp"
#include "Git/RemoteQuietLimit.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/SilentServer.hpp"

namespace {

using Git::GitService;

bool mentions(const std::vector<std::string>& texts, const std::string& part)
{
    for (const auto& text : texts) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

extern "C" char** environ;

// A free port on the loopback (bound once to learn it, then let go).
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool accepts(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// git's own daemon on the loopback, serving the repositories below a
// drawer over git:// (pushes too), in a process group of its own that ends
// with the scope.
class GitDaemon {
public:
    explicit GitDaemon(const std::string& base) : port_(freePort())
    {
        std::vector<std::string> words = {"git", "daemon", "--reuseaddr", "--listen=127.0.0.1",
                                          "--port=" + std::to_string(port_), "--base-path=" + base,
                                          "--export-all", "--enable=receive-pack", base};
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawnp(&pid_, "git", nullptr, &attributes, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        ::posix_spawnattr_destroy(&attributes);
        for (int tries = 0; pid_ > 0 && tries < 200 && !accepts(port_); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~GitDaemon()
    {
        if (pid_ > 0) {
            ::kill(-pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    GitDaemon(const GitDaemon&) = delete;
    GitDaemon& operator=(const GitDaemon&) = delete;

    std::string url(const std::string& name) const
    {
        return "git://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

private:
    int port_;
    pid_t pid_ = -1;
};

class SilentRemoteFixture : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        GitEvents::instance().clear();
    }

    GitFixture git;
    GitService service;
};

// A remote whose listener takes the connection and never answers, for each
// transport that git has no limit for (git://, and https, whose handshake
// curl's low-speed check does not cover): the operation ends within the
// bound (the server's guard closes it at 40 s) with the stall line.
struct SilentCase {
    const char* scheme;
    const char* operation;
};

void PrintTo(const SilentCase& c, std::ostream* out)
{
    *out << c.scheme << " " << c.operation;
}

class SilentRemote : public SilentRemoteFixture, public testing::WithParamInterface<SilentCase> {};

TEST_P(SilentRemote, EndsWithinTheBoundWithTheStallLine)
{
    const SilentServer server(std::chrono::seconds(40));
    const std::string url = server.url(GetParam().scheme);
    git.git({"remote", "add", "origin", url});
    const std::string operation = GetParam().operation;
    const Repository repository = git.repository();
    bool done = true;
    if (operation == "fetch") {
        done = service.fetch(repository);
    } else if (operation == "clone") {
        done = service.clone(url, git.platformPath("cloned"));
    } else {
        service.publishBranch(repository, "origin", "main");
        done = git.gitRun({"rev-parse", "--abbrev-ref", "main@{upstream}"}).code == 0;
    }
    EXPECT_FALSE(done);
    EXPECT_FALSE(server.timedOut()) << "not ended within the bound";
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
}

INSTANTIATE_TEST_SUITE_P(Transports, SilentRemote,
                         testing::Values(SilentCase{"git", "fetch"}, SilentCase{"git", "clone"},
                                         SilentCase{"git", "publish"}, SilentCase{"https", "fetch"},
                                         SilentCase{"https", "clone"}, SilentCase{"https", "publish"}),
                         [](const testing::TestParamInfo<SilentCase>& info) {
                             return std::string(info.param.scheme) + "_" + info.param.operation;
                         });

// A remote that answers slowly but never falls silent for the bound: a byte
// every 10 seconds, four of them, then the connection closes. The fetch
// waits for it and ends with git's own error, not the program's.
TEST_F(SilentRemoteFixture, ASlowRemoteThatKeepsSendingIsWaitedFor)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The first bytes of a packet's length; the packet never comes whole.
    std::thread server([listener] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        for (const char byte : std::string("0010")) {
            if (connection >= 0) {
                [[maybe_unused]] const auto sent = ::send(connection, &byte, 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::seconds(10));
        }
        if (connection >= 0) {
            ::close(connection);
        }
    });
    git.git({"remote", "add", "origin", "git://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/slow.git"});
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.fetch(git.repository()));
    const auto took = std::chrono::steady_clock::now() - begin;
    server.join();
    ::close(listener);
    EXPECT_GE(took, std::chrono::seconds(35));
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    EXPECT_FALSE(mentions(errors, GitService::stalledRemoteLine));
    EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogCommand), "nothing moved on its connection"));
}

// A hook is the user's: while it runs, the connection it holds open is not
// waiting on the remote, however long the hook takes.
TEST_F(SilentRemoteFixture, AHookThatRunsPastTheBoundKeepsItsPush)
{
    const std::string remote = git.makeBareRemote();
    const std::string base = remote.substr(0, remote.rfind('/'));
    const GitDaemon daemon(base);
    git.git({"remote", "set-url", "origin", daemon.url("remote.git")});
    git.git({"config", "branch.main.remote", "origin"});
    git.git({"config", "branch.main.merge", "refs/heads/main"});
    git.hook("pre-push", "sleep 35\n");
    EXPECT_TRUE(service.push(git.repository()));
    EXPECT_EQ(git.gitRun({"--git-dir=" + remote, "rev-parse", "main"}).out, git.head() + "\n");
    EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogErrorOutput), GitService::stalledRemoteLine));
}

// git's http helpers are left to the user's own low-speed limit where the
// user sets one (configuration or environment); git itself, which speaks
// git://, is always watched.
TEST(RemoteQuietLimit, TheHttpHelpersYieldToTheUsersOwnLimit)
{
    EnvironmentScope environment;
    environment.unset("GIT_HTTP_LOW_SPEED_LIMIT");
    environment.unset("GIT_HTTP_LOW_SPEED_TIME");
    const std::vector<std::string> all = {"git", "git-remote-http", "git-remote-https", "git-remote-ftp",
                                          "git-remote-ftps"};
    const std::vector<std::string> gitOnly = {"git"};
    struct Case {
        const char* user;
        const std::vector<std::string>& programs;
    };
    const Case cases[] = {
        {"", all},
        {"core.sshcommand ssh -v\n", all},
        {"http.lowspeedlimit 0\n", gitOnly},
        {"http.https://example.com/.lowspeedtime 120\n", gitOnly},
        {"http.proxy http://lowspeedtime\n", all},
    };
    for (const auto& c : cases) {
        const auto limit = Git::RemoteQuietLimit::forUser(c.user, 30);
        EXPECT_EQ(limit.seconds, 30);
        EXPECT_EQ(limit.programs, c.programs) << c.user;
    }
    for (const char* variable : {"GIT_HTTP_LOW_SPEED_LIMIT", "GIT_HTTP_LOW_SPEED_TIME"}) {
        environment.set(variable, "100");
        EXPECT_EQ(Git::RemoteQuietLimit::forUser("", 30).programs, gitOnly) << variable;
        environment.unset(variable);
    }
}

}  // namespace
