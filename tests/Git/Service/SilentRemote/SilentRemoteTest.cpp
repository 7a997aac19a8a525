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

#include <iostream>

#include <arpa/inet.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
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
// with room for starting git and its helpers on a busy machine (on two
// cores shared by ten busy programs, 5 seconds were once too few). A watch
// that never ends the transfer still fails: the guard is what ends it.
constexpr std::chrono::seconds Guard(Bound * 4 / 3 + 10);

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

    // Commits files of random text, 60 KB each, until git compressing what a
    // push sends takes at least `seconds` on a free processor (a long delta
    // search, set only to make the step long): with more files than the
    // window each file costs about the same. Starts with `first` files;
    // returns how many were made.
    int commitFilesThatCompressFor(double seconds, int first, unsigned seed)
    {
        git.git({"config", "pack.window", "80"});
        git.git({"config", "pack.threads", "1"});
        std::mt19937 random(seed);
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
        addFiles(first);
        const auto packed = std::chrono::steady_clock::now();
        EXPECT_EQ(git.gitRun({"pack-objects", "--revs", "--stdout", "-q"}, "HEAD\n").code, 0);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - packed).count();
        if (took < seconds) addFiles(std::min(files * 4, static_cast<int>(files * (seconds / took - 1)) + 1));
        return files;
    }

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
    // Half as long again as the bound and a second, however quick the
    // machine.
    const int files = commitFilesThatCompressFor((Bound + 1) * 1.5, 120, 7);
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

// A program a local hook leaves running ("sleep 120 &") is nobody's to
// wait on: once the hook has ended, a remote that falls silent (its
// pre-receive hook sleeps, without keep-alives) is ended within the bound,
// not after the remote's own sleep.
TEST_F(SilentRemoteFixture, AProgramLeftRunningByAHookDoesNotHoldTheWatch)
{
    servedRemote("git");
    git.gitRun({"--git-dir=" + remote, "config", "receive.keepAlive", "0"});
    const int remoteSleep = Bound * 5;
    remoteHook("pre-receive", "cat >/dev/null\nsleep " + std::to_string(remoteSleep) + "\n");
    git.hook("pre-push", "sleep 120 >/dev/null 2>&1 &\nexit 0\n");
    git.commitFiles({{"a.txt", "left behind\n"}}, "pushed");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.push(git.repository()));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(remoteSleep - 1));
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[errors.size() - 2], GitService::stalledRemoteLine);
    EXPECT_EQ(errors.back(), GitService::stalledPushLine);
}

// Busy programs that share one processor with git, each to its end.
class CrowdedProcessor {
public:
    // count programs that only work, all on the processor this thread is on
    // now, and this thread (with what it starts from here on) kept there.
    explicit CrowdedProcessor(int count)
    {
        ::sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // A session of its own, as git's: where the system shares
                // the processor between sessions first, each busy program
                // takes a share as git's session does.
                ::setsid();
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (pid > 0) {
                busy_.push_back(pid);
            }
        }
    }
    ~CrowdedProcessor()
    {
        for (const pid_t pid : busy_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::sched_setaffinity(0, sizeof before_, &before_);
    }
    CrowdedProcessor(const CrowdedProcessor&) = delete;
    CrowdedProcessor& operator=(const CrowdedProcessor&) = delete;

private:
    cpu_set_t before_{};
    std::vector<pid_t> busy_;
};

// git waiting for a processor that 24 busy programs share with it is
// working, not silent: a push whose compression gets a 25th of the
// processor, and so takes longer than the bound, lands.
TEST_F(SilentRemoteFixture, APushCompressingOnACrowdedProcessorLands)
{
    // At least a fifth of a second of compression on a free processor,
    // twenty files at the least: longer than the bound on one shared by 25
    // programs, of which git's share, a 25th, is less than the twentieth
    // that counts as work.
    const int files = commitFilesThatCompressFor(0.2, 20, 11);
    servedRemote("git");
    const auto begin = std::chrono::steady_clock::now();
    {
        const CrowdedProcessor crowd(24);
        EXPECT_TRUE(service.push(git.repository()));
    }
    EXPECT_EQ(remoteMain(), git.head() + "\n");
    EXPECT_FALSE(mentions(GitEvents::instance().texts(EventId::LogErrorOutput), GitService::stalledRemoteLine));
    std::cout << "[ CROWDED ] " << files << " files, pushed in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() << " s\n";
}

// git's http helpers are left to the user's own low-speed limit only where
// git applies one: both values above 0 (the environment's winning over the
// configuration's, value by value) for the remote's address; git itself,
// which speaks git://, is always watched.
TEST(RemoteSilenceLimit, TheHttpHelpersYieldOnlyToALimitGitApplies)
{
    EnvironmentScope environment;
    environment.unset("GIT_HTTP_LOW_SPEED_LIMIT");
    environment.unset("GIT_HTTP_LOW_SPEED_TIME");
    const std::vector<std::string> all = {"git", "git-remote-http", "git-remote-https", "git-remote-ftp",
                                          "git-remote-ftps"};
    const std::vector<std::string> gitOnly = {"git"};
    // The configuration alone never decides: its keys only say that the
    // addresses are to be looked at.
    struct ReadCase {
        const char* user;
        bool keys;
    };
    for (const auto& c : {ReadCase{"", false}, ReadCase{"core.sshcommand ssh -v\n", false},
                          ReadCase{"http.lowspeedlimit 1000\nhttp.lowspeedtime 10\n", true},
                          ReadCase{"http.https://example.com/.lowspeedtime 120\n", true},
                          ReadCase{"http.proxy http://lowspeedtime\n", false}}) {
        const auto user = Git::UserTransferSettings::read(c.user);
        EXPECT_EQ(user.lowSpeedKeys, c.keys) << c.user;
        EXPECT_FALSE(user.lowSpeed) << c.user;
        EXPECT_EQ(Git::RemoteSilenceLimit::forUser(user, 30).programs, all) << c.user;
        EXPECT_EQ(Git::RemoteSilenceLimit::forUser(user, 30).seconds, 30);
    }
    Git::UserTransferSettings limited;
    limited.lowSpeed = true;
    EXPECT_EQ(Git::RemoteSilenceLimit::forUser(limited, 30).programs, gitOnly);

    // What git config --get-urlmatch gives for the address.
    struct Case {
        const char* address;
        const char* urlmatch;
        const char* limitVariable;  // null: unset
        const char* timeVariable;
        bool applies;
    };
    const Case cases[] = {
        {"https://host/r.git", "http.lowspeedlimit 1000\nhttp.lowspeedtime 10\n", nullptr, nullptr, true},
        {"https://host/r.git", "http.lowspeedlimit 1k\nhttp.lowspeedtime 1\n", nullptr, nullptr, true},
        // One value alone, or one of 0: curl gets no limit.
        {"https://host/r.git", "http.lowspeedtime 10\n", nullptr, nullptr, false},
        {"https://host/r.git", "http.lowspeedlimit 1000\n", nullptr, nullptr, false},
        {"https://host/r.git", "http.lowspeedlimit 0\nhttp.lowspeedtime 10\n", nullptr, nullptr, false},
        {"https://host/r.git", "http.lowspeedlimit 1000\nhttp.lowspeedtime -1\n", nullptr, nullptr, false},
        // Keys for other addresses match nothing here.
        {"https://host/r.git", "", nullptr, nullptr, false},
        {"http://host/r.git", "http.sslverify false\n", nullptr, nullptr, false},
        // The environment wins, value by value.
        {"https://host/r.git", "http.lowspeedlimit 1000\n", nullptr, "5", true},
        {"https://host/r.git", "http.lowspeedlimit 1000\nhttp.lowspeedtime 10\n", "0", nullptr, false},
        {"ftps://host/r.git", "", "100", "5", true},
        {"https://host/r.git", "", "100", nullptr, false},
        // Addresses that git's http helpers do not serve need nothing.
        {"git://host/r.git", "", nullptr, nullptr, true},
        {"ssh://host/r.git", "", nullptr, nullptr, true},
        {"/srv/r.git", "", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.urlmatch);
        c.limitVariable != nullptr ? environment.set("GIT_HTTP_LOW_SPEED_LIMIT", c.limitVariable)
                                   : environment.unset("GIT_HTTP_LOW_SPEED_LIMIT");
        c.timeVariable != nullptr ? environment.set("GIT_HTTP_LOW_SPEED_TIME", c.timeVariable)
                                  : environment.unset("GIT_HTTP_LOW_SPEED_TIME");
        EXPECT_EQ(Git::UserTransferSettings::lowSpeedFor(c.address, c.urlmatch), c.applies);
    }
    // Both variables alone decide for every address.
    environment.set("GIT_HTTP_LOW_SPEED_LIMIT", "100");
    environment.set("GIT_HTTP_LOW_SPEED_TIME", "5");
    EXPECT_TRUE(Git::UserTransferSettings::read("").lowSpeed);
    environment.set("GIT_HTTP_LOW_SPEED_TIME", "0");
    EXPECT_FALSE(Git::UserTransferSettings::read("").lowSpeed);
}

// Low-speed settings that git does not apply to the remote (keys for
// another address, one value alone, a value of 0) leave the program's
// watch on: a Fetch from an https remote that takes the connection and
// never answers ends within the bound with the stall line.
TEST_F(SilentRemoteFixture, LowSpeedSettingsGitDoesNotApplyLeaveTheWatchOn)
{
    const std::vector<std::vector<std::pair<std::string, std::string>>> settings = {
        {{"http.https://elsewhere.example/.lowSpeedLimit", "1000"},
         {"http.https://elsewhere.example/.lowSpeedTime", "1"}},
        {{"http.lowSpeedTime", "1"}},
        {{"http.lowSpeedLimit", "0"}, {"http.lowSpeedTime", "1"}},
    };
    for (const auto& user : settings) {
        SCOPED_TRACE(user.front().first);
        GitEvents::instance().clear();
        const SilentServer server(Guard);
        git.gitRun({"remote", "remove", "origin"});
        git.git({"remote", "add", "origin", server.url("https")});
        for (const auto& [key, value] : user) {
            git.git({"config", key, value});
        }
        EXPECT_FALSE(service.fetch(git.repository()));
        EXPECT_FALSE(server.timedOut()) << "not ended within the bound";
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), GitService::stalledRemoteLine);
        for (const auto& [key, value] : user) {
            git.git({"config", "--unset", key});
        }
    }
}

// A limit git applies to that very address wins: curl ends the silent
// transfer at the user's time and git's own lines say so, not the
// program's stall line.
TEST_F(SilentRemoteFixture, ALimitForTheRemotesOwnAddressWins)
{
    const SilentServer server(std::chrono::seconds(20));
    const std::string url = server.url("http");
    git.git({"remote", "add", "origin", url});
    const std::string base = url.substr(0, url.find('/', url.find("://") + 3) + 1);
    git.git({"config", "http." + base + ".lowSpeedLimit", "1000"});
    git.git({"config", "http." + base + ".lowSpeedTime", "1"});
    EXPECT_FALSE(service.fetch(git.repository()));
    EXPECT_FALSE(server.timedOut());
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    EXPECT_TRUE(mentions(errors, "Operation too slow")) << joined(errors);
    EXPECT_FALSE(mentions(errors, GitService::stalledRemoteLine)) << joined(errors);
}

// Text from the user's own programs on this machine is never taken for a
// silent remote: a pre-push hook that prints curl's line and refuses a push
// to a local drawer, a pre-commit hook that prints ssh's, give their own
// refusals and no stall line.
TEST_F(SilentRemoteFixture, TextOfLocalHooksIsNeverTakenForASilentRemote)
{
    git.makeBareRemote();
    git.hook("pre-push", "echo 'error: RPC failed; curl 28 Operation too slow' >&2\n"
                         "echo 'Connection timed out during banner exchange' >&2\nexit 1\n");
    service.publishBranch(git.repository(), "origin", "main");
    EXPECT_NE(git.gitRun({"rev-parse", "--abbrev-ref", "main@{upstream}"}).code, 0);
    git.hook("pre-commit", "echo 'Timeout, server example.com not responding.' >&2\nexit 1\n");
    git.write("b.txt", "b\n");
    service.add(git.repository(), {"b.txt"});
    EXPECT_FALSE(service.commit(git.repository(), "refused"));
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    // The hooks' lines reach the log as they are.
    std::vector<std::string> lines = GitEvents::instance().texts(EventId::LogCommand);
    lines.insert(lines.end(), errors.begin(), errors.end());
    EXPECT_TRUE(mentions(lines, "Operation too slow")) << joined(lines);
    EXPECT_TRUE(mentions(lines, "not responding")) << joined(lines);
    EXPECT_FALSE(mentions(errors, GitService::stalledRemoteLine)) << joined(errors);
    EXPECT_FALSE(mentions(errors, GitService::stalledPushLine)) << joined(errors);
}

}  // namespace
