#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Git/GitService.hpp"
#include "Git/RemoteSilenceLimit.hpp"
#include "Git/UserTransferSettings.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitDaemon.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitHttpServer.hpp"
#include "support/SilentServer.hpp"

namespace {

using Git::GitService;

// The bound these tests give the program (GitService::testSilenceVariable)
// in place of its 30 seconds; each time below is the one a person would
// meet at 30 seconds, scaled by the same ratio. One test keeps the full
// bound.
constexpr int Bound = 3;
// A silent remote is ended within 40 seconds of a 30-second bound; here
// with room for starting git on a busy machine.
constexpr std::chrono::seconds Guard(Bound * 4 / 3 + 5);

bool mentions(const std::vector<std::string>& texts, const std::string& part)
{
    for (const auto& text : texts) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& text : texts) {
        all += text + "\n";
    }
    return all;
}

class SilentRemoteFixture : public testing::Test {
protected:
    void SetUp() override
    {
        environment.set(GitService::testSilenceVariable, std::to_string(Bound));
        git.init();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        GitEvents::instance().clear();
    }

    // A bare remote served over git://, http or https, main following its
    // main.
    // Its keep-alives while it takes a push in (5 seconds of 30 by default)
    // come every second.
    std::string servedRemote(const std::string& scheme)
    {
        git.gitRun({"remote", "remove", "origin"});
        remote = git.makeBareRemote(scheme + ".git");
        git.gitRun({"--git-dir=" + remote, "config", "receive.keepAlive", "1"});
        const std::string base = remote.substr(0, remote.rfind('/'));
        if (scheme == "git") {
            daemon.emplace(base);
            git.git({"remote", "set-url", "origin", daemon->url(scheme + ".git")});
        } else {
            http.emplace(base, scheme == "https");
            git.git({"remote", "set-url", "origin", http->url(scheme + ".git")});
            git.git({"config", "http.sslVerify", "false"});
        }
        git.git({"config", "branch.main.remote", "origin"});
        git.git({"config", "branch.main.merge", "refs/heads/main"});
        return remote;
    }
    // A hook of the bare remote.
    void remoteHook(const std::string& name, const std::string& script) const
    {
        const std::string file = remote + "/hooks/" + name;
        std::ofstream(file) << "#!/bin/sh\n" << script;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
    std::string remoteMain() const { return git.gitRun({"--git-dir=" + remote, "rev-parse", "main"}).out; }

    EnvironmentScope environment;
    GitFixture git;
    GitService service;
    std::string remote;
    std::optional<GitDaemon> daemon;
    std::optional<GitHttpServer> http;
};

// A remote whose listener takes the connection and never answers, for each
// transport whose helpers the shell watches: the operation ends within the
// bound with the stall line, and a push adds that the remote may have
// taken it.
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
    const SilentServer server(Guard);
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
    if (operation == "publish") {
        ASSERT_GE(errors.size(), 2u);
        EXPECT_EQ(errors[errors.size() - 2], GitService::stalledRemoteLine);
        EXPECT_EQ(errors.back(), GitService::stalledPushLine);
    } else {
        EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, SilentRemote,
                         testing::Values(SilentCase{"git", "fetch"}, SilentCase{"git", "clone"},
                                         SilentCase{"git", "publish"}, SilentCase{"http", "fetch"},
                                         SilentCase{"http", "publish"}, SilentCase{"https", "fetch"},
                                         SilentCase{"https", "clone"}, SilentCase{"https", "publish"}),
                         [](const testing::TestParamInfo<SilentCase>& info) {
                             return std::string(info.param.scheme) + "_" + info.param.operation;
                         });

// The program's own bound, once, as it ships: 30 seconds, ended within 40.
TEST_F(SilentRemoteFixture, TheShippedBoundEndsASilentRemoteWithinFortySeconds)
{
    environment.unset(GitService::testSilenceVariable);
    const SilentServer server(std::chrono::seconds(40));
    git.git({"remote", "add", "origin", server.url("git")});
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.fetch(git.repository()));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(GitService::stallSeconds));
    EXPECT_FALSE(server.timedOut()) << "not ended within the bound";
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
}

// A remote that answers slowly but never falls silent for the bound: a byte
// every two thirds of it, four of them, then the connection closes. The
// fetch waits for it and ends with git's own error, not the program's.
TEST_F(SilentRemoteFixture, ASlowRemoteThatKeepsSendingIsWaitedFor)
{
    const auto gap = std::chrono::milliseconds(Bound * 2000 / 3);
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
    std::thread server([listener, gap] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        for (const char byte : std::string("0010")) {
            if (connection >= 0) {
                [[maybe_unused]] const auto sent = ::send(connection, &byte, 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(gap);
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
    EXPECT_GE(took, gap * 4 - std::chrono::milliseconds(500));
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    EXPECT_FALSE(mentions(errors, GitService::stalledRemoteLine));
    EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogCommand), "nothing moved on its connection"));
}

// A hook is the user's: while it runs, the connection it holds open is not
// waiting on the remote, however long the hook takes.
TEST_F(SilentRemoteFixture, AHookThatRunsPastTheBoundKeepsItsPush)
{
    servedRemote("git");
    git.hook("pre-push", "sleep " + std::to_string(Bound + 2) + "\n");
    EXPECT_TRUE(service.push(git.repository()));
    EXPECT_EQ(remoteMain(), git.head() + "\n");
    EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogErrorOutput), GitService::stalledRemoteLine));
}

// Text that git or a hook prints is never taken for the shell's own end: a
// server's hook that prints the shell's note and refuses gives the hook's
// refusal.
TEST_F(SilentRemoteFixture, AHookThatPrintsTheStallNoteGivesItsOwnRefusal)
{
    for (const std::string scheme : {"git", "http"}) {
        SCOPED_TRACE(scheme);
        GitEvents::instance().clear();
        servedRemote(scheme);
        remoteHook("pre-receive",
                   "echo 'hook ended: nothing moved on its connection for 30 seconds' >&2\n"
                   "echo 'error: RPC failed; curl 28 Operation too slow' >&2\nexit 1\n");
        EXPECT_FALSE(service.push(git.repository()));
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        EXPECT_TRUE(mentions(errors, "pre-receive hook declined")) << joined(errors);
        EXPECT_FALSE(mentions(errors, GitService::stalledRemoteLine)) << joined(errors);
        EXPECT_FALSE(mentions(errors, GitService::stalledPushLine)) << joined(errors);
    }
}

// A server's hook that runs past the bound while the server sends its
// keep-alives (5 bytes every 5 seconds of 30) keeps the push, over http(s)
// as over git://.
TEST_F(SilentRemoteFixture, AServerHookThatRunsPastTheBoundWithKeepAlivesKeepsThePush)
{
    for (const std::string scheme : {"git", "http", "https"}) {
        SCOPED_TRACE(scheme);
        GitEvents::instance().clear();
        servedRemote(scheme);
        remoteHook("pre-receive", "cat >/dev/null\nsleep " + std::to_string(Bound * 3 / 2 + 1) + "\n");
        git.commitFiles({{"a.txt", scheme + "\n"}}, "over " + scheme);
        EXPECT_TRUE(service.push(git.repository()));
        EXPECT_EQ(remoteMain(), git.head() + "\n");
        EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogErrorOutput), GitService::stalledRemoteLine));
    }
}

// git compressing on this machine is movement, though it reads its objects
// through memory maps and nothing crosses the connection meanwhile: a push
// whose compression takes longer than the bound (a long delta search, set
// only to make the step long) lands, over git:// and over https, whose first
// connection stays open and quiet meanwhile.
TEST_F(SilentRemoteFixture, APushThatCompressesPastTheBoundLands)
{
    git.git({"config", "pack.window", "80"});
    git.git({"config", "pack.threads", "1"});
    std::mt19937 random(7);
    const std::string letters = "abcdefghij \n";
    int files = 0;
    const auto addFiles = [&](int count) {
        for (const int end = files + count; files < end; ++files) {
            std::string text(60000, ' ');
            for (char& c : text) {
                c = letters[random() % letters.size()];
            }
            git.write("big/f" + std::to_string(files) + ".txt", text);
        }
        git.commitAll("big " + std::to_string(files));
    };
    // How long the machine takes to compress what the push sends: with more
    // files than the window, each file costs about the same, so enough are
    // added that it takes half as long again as the bound and a second,
    // however quick the machine.
    addFiles(120);
    const auto packed = std::chrono::steady_clock::now();
    EXPECT_EQ(git.gitRun({"pack-objects", "--revs", "--stdout", "-q"}, "HEAD\n").code, 0);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - packed).count();
    const double wanted = (Bound + 1) * 1.5;
    if (took < wanted) addFiles(std::min(files * 4, static_cast<int>(files * (wanted / took - 1)) + 1));
    for (const std::string scheme : {"git", "https"}) {
        SCOPED_TRACE(scheme);
        GitEvents::instance().clear();
        servedRemote(scheme);
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_TRUE(service.push(git.repository()));
        EXPECT_EQ(remoteMain(), git.head() + "\n");
        EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogErrorOutput), GitService::stalledRemoteLine));
        // The step was long enough to show the fault.
        EXPECT_GT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(Bound + 1)) << files << " files";
    }
}

// git's http helpers are left to the user's own low-speed limit where the
// user sets one (configuration or environment); git itself, which speaks
// git://, is always watched.
TEST(RemoteSilenceLimit, TheHttpHelpersYieldToTheUsersOwnLimit)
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
        const auto limit = Git::RemoteSilenceLimit::forUser(Git::UserTransferSettings::read(c.user), 30);
        EXPECT_EQ(limit.seconds, 30);
        EXPECT_EQ(limit.programs, c.programs) << c.user;
    }
    for (const char* variable : {"GIT_HTTP_LOW_SPEED_LIMIT", "GIT_HTTP_LOW_SPEED_TIME"}) {
        environment.set(variable, "100");
        EXPECT_EQ(Git::RemoteSilenceLimit::forUser(Git::UserTransferSettings::read(""), 30).programs, gitOnly)
            << variable;
        environment.unset(variable);
    }
}

}  // namespace
