#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <standin/children.h>
#include <standin/dos.h>

#include "Git/GitService.hpp"
#include "Git/MessageFileError.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitRecorder.hpp"

namespace {

namespace fs = std::filesystem;

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class Confinement : public testing::Test {
protected:
    void SetUp() override
    {
        git.init("P");
        git.use("P");
        git.commitFiles({{"top.txt", "top\n"}, {"inner/in.txt", "in\n"}}, "first");
        GitEvents::instance().clear();
    }

    Repository drawer(const std::string& name) const
    {
        return Repository(name, git.platformPath(name), Repository::Kind::Git);
    }

    // Everything of the enclosing repository P that a command could change.
    std::string stateOfP() const
    {
        return git.git({"for-each-ref", "--format=%(refname) %(objectname)"}) +
               git.git({"status", "--porcelain", "--untracked-files=all"}) + git.git({"config", "--local", "--list"}) +
               git.git({"stash", "list"});
    }

    GitFixture git;
    Git::GitService service;
};

// A drawer without .git inside the repository P, reached directly, through
// a link, or with a ":" in its name: every command fails with git's own line
// and P stays as it was; the status says where git would have worked.
TEST_F(Confinement, EveryCommandInADrawerInsideAnotherRepositoryFailsAndTouchesNothing)
{
    git.write("inner/new.txt", "new\n");
    git.write("in:ner/x.txt", "x\n");
    fs::create_directory_symlink(git.hostPath("P/inner"), git.hostPath("innerlink"));
    const std::string before = stateOfP();
    const std::string topLevel = fs::canonical(git.hostPath("P")).string();

    for (const std::string name : {"P/inner", "innerlink", "P/in:ner"}) {
        SCOPED_TRACE(name);
        const Repository inner = drawer(name);
        GitEvents::instance().clear();
        service.createBranch(inner, "intruder");
        service.createBranchFrom(inner, "intruder2", "main");
        EXPECT_TRUE(service.getLog(inner, "", 10, 0).empty());
        service.add(inner, {"new.txt"});
        service.addAll(inner);
        EXPECT_FALSE(service.commit(inner, "into P?"));
        service.stash(inner, "stashed in P?");
        service.setConfigValue(inner, "user.name", "Intruder");
        EXPECT_EQ(service.getConfigValue(inner, "core.bare"), "");
        EXPECT_EQ(service.getCurrentBranch(inner), "");
        EXPECT_FALSE(service.fetch(inner));
        EXPECT_EQ(stateOfP(), before);

        const auto fatal = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_FALSE(fatal.empty());
        for (const auto& text : fatal) {
            EXPECT_TRUE(holds(text, "not a git repository") || holds(text, "inside a git repository")) << text;
        }
        EXPECT_EQ(service.getStatus(inner).error,
                  "the drawer is not the top level of a repository: git works in " + topLevel);
    }
}

// A real top-level repository is one whatever spelling reaches it: each is
// read, and a branch made there lands in it.
TEST_F(Confinement, ARealTopLevelIsAcceptedWhateverSpellingReachesIt)
{
    for (const std::string name : {"repo", "a b", "caf\xc3\xa9", "x:y", "cw", "super", "sub"}) {
        git.init(name);
        git.use(name);
        git.commitFiles({{"a.txt", "a\n"}}, "first in " + name);
    }
    // A linked worktree and a submodule's checkout: .git is a file.
    git.use("repo");
    git.git({"worktree", "add", "-q", "-b", "side", git.hostPath("wt")});
    git.use("super");
    git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("sub"), "inside"});
    git.commitAll("with submodule");
    // core.worktree naming the drawer through a link.
    fs::create_directory_symlink(git.hostPath("cw"), git.hostPath("cwlink"));
    git.use("cw");
    git.git({"config", "core.worktree", git.hostPath("cwlink")});
    fs::create_directory_symlink(git.hostPath("repo"), git.hostPath("link"));

    struct Case {
        std::string drawer;  // platform path
        std::string files;   // host path of its files
    };
    const std::vector<Case> cases = {
        {git.platformPath("repo"), git.hostPath("repo")},
        {git.platformPath("repo") + "/", git.hostPath("repo")},
        {git.platformPath("link"), git.hostPath("repo")},
        {git.platformPath("wt"), git.hostPath("wt")},
        {git.platformPath("super/inside"), git.hostPath("super/inside")},
        {git.platformPath("cw"), git.hostPath("cw")},
        {git.platformPath("a b"), git.hostPath("a b")},
        {git.platformPath("caf\xc3\xa9"), git.hostPath("caf\xc3\xa9")},
        {git.platformPath("x:y"), git.hostPath("x:y")},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawer);
        const Repository repository("r", c.drawer, Repository::Kind::Git);
        const std::string changed = "changed" + std::to_string(++count) + ".txt";
        {
            std::ofstream(c.files + "/" + changed) << "new\n";
        }
        const auto status = service.getStatus(repository);
        EXPECT_EQ(status.error, "");
        EXPECT_TRUE(std::any_of(status.files.begin(), status.files.end(),
                                [&](const auto& file) { return file.file == changed; }));
        EXPECT_FALSE(service.getLog(repository, "", 10, 0).empty());
        const std::string branch = "made" + std::to_string(count);
        service.createBranch(repository, branch);
        EXPECT_EQ(git.gitRun({"rev-parse", "--abbrev-ref", "HEAD"}, "", c.files).out, branch + "\n");
    }
}

// The status is read with one git: the drawer's check costs a second one
// only when the status has failed. Every git of a repository is confined.
TEST_F(Confinement, OneGitPerStatusReadAndEveryGitConfined)
{
    const GitRecorder recorder;
    EXPECT_EQ(service.getStatus(git.repository()).error, "");
    auto runs = recorder.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(holds(runs[0].arguments, "[status]"));
    // The drawer above, held, and the held drawer's "..": git starts in the
    // held drawer itself.
    const std::string top = fs::canonical(git.root()).string();
    const std::regex held("/proc/[0-9]+/fd/[0-9]+:/proc/[0-9]+/fd/[0-9]+/\\.\\.");
    EXPECT_TRUE(std::regex_match(runs[0].ceiling, held)) << runs[0].ceiling;
    EXPECT_EQ(runs[0].resolvedCeiling, top + ":" + top);
    EXPECT_EQ(runs[0].directory, top + "/P");

    recorder.clear();
    EXPECT_NE(service.getStatus(drawer("P/inner")).error, "");
    runs = recorder.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(std::regex_match(runs[0].ceiling, held)) << runs[0].ceiling;
    EXPECT_EQ(runs[0].resolvedCeiling, top + "/P:" + top + "/P");
    EXPECT_EQ(runs[0].directory, top + "/P/inner");
    // The check alone looks above the drawer.
    EXPECT_TRUE(holds(runs[1].arguments, "[--show-toplevel]"));
    EXPECT_EQ(runs[1].ceiling, "");
    EXPECT_EQ(runs[1].gitDir, "");
}

// A repository of another user is refused as git refuses it, with git's
// line, also where its path holds ":"; the command its configuration names
// never runs.
TEST_F(Confinement, ARepositoryOfAnotherUserIsRefusedAndRunsNothing)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and a user nobody";
    }
    const std::string monitor = git.hostPath("monitor");
    std::ofstream(monitor) << "#!/bin/sh\necho ran >> '" << monitor << ".ran'\nexit 1\n";
    fs::permissions(monitor, fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
    for (const std::string name : {"a:b/foreign", "plain/foreign"}) {
        SCOPED_TRACE(name);
        git.init(name);
        git.use(name);
        git.commitFiles({{"f.txt", "f\n"}}, "theirs");
        git.git({"config", "core.fsmonitor", monitor});
        git.write("f.txt", "changed\n");
        const std::string top = git.hostPath(name.substr(0, name.find('/')));
        ::lchown(top.c_str(), nobody->pw_uid, nobody->pw_gid);
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            ::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
        }
        GitEvents::instance().clear();
        const Repository foreign = drawer(name);
        EXPECT_NE(service.getStatus(foreign).error, "");
        EXPECT_TRUE(service.getLog(foreign, "", 10, 0).empty());
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(holds(errors.front(), "detected dubious ownership in repository at")) << errors.front();
        EXPECT_FALSE(fs::exists(monitor + ".ran"));
    }
}

// A drawer without .git inside a repository P whose path holds ":" is
// confined through a hold on it, whatever becomes of T: (at a ":" path, not
// to be made, removed while the program runs). Where the drawer cannot be
// held for git (the process's entries are closed to its children) no git
// runs and the output log says why. P's HEAD, index and files stay as they
// were, and T: never becomes a drawer other users share.
TEST_F(Confinement, WithoutAHeldDrawerNoGitRunsAndTheEnclosingRepositoryStays)
{
    git.init("c:d/P");
    git.use("c:d/P");
    git.commitFiles({{"top.txt", "top\n"}, {"inner/in.txt", "in\n"}}, "first");
    fs::create_directory(git.hostPath("t:mp"));
    const auto stateOfP = [this] {
        return git.git({"rev-parse", "HEAD"}) + git.git({"ls-files", "--stage"}) +
               git.git({"status", "--porcelain", "--untracked-files=all"}) + git.git({"branch", "--list"}) +
               git.read("inner/in.txt") + git.read("inner/new.txt");
    };
    const auto rootEntries = [] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("/")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    const auto rootBefore = rootEntries();

    enum class Case { TemporaryAtColonPath, TemporaryCannotBeMade, TemporaryRemoved, EntriesClosed };
    for (const Case c :
         {Case::TemporaryAtColonPath, Case::TemporaryCannotBeMade, Case::TemporaryRemoved, Case::EntriesClosed}) {
        SCOPED_TRACE(static_cast<int>(c));
        git.write("inner/in.txt", "edited, not committed\n");
        git.write("inner/new.txt", "new\n");
        const std::string before = stateOfP();
        const Repository inner = drawer("c:d/P/inner");
        EnvironmentScope environment;
        if (c == Case::TemporaryAtColonPath) {
            environment.set("TMPDIR", git.hostPath("t:mp"));
        } else if (c == Case::TemporaryCannotBeMade) {
            // Nothing can be made in /proc, not even by root.
            environment.set("TMPDIR", "/proc");
        }
        // The next use of T: makes the process's private drawer anew.
        standin::setTemporaryDirectory("");
        {
            Git::GitService own;
            if (c == Case::TemporaryRemoved) {
                EXPECT_NE(own.getStatus(inner).error, "");
                fs::remove_all(standin::temporaryDirectory());
            }
            // A process its user's programs may not look at keeps its
            // entries in /proc from them.
            const bool closed = c == Case::EntriesClosed;
            struct ClosedEntries {
                explicit ClosedEntries(bool closing) : closing(closing)
                {
                    if (closing) {
                        EXPECT_EQ(::prctl(PR_SET_DUMPABLE, 0), 0);
                    }
                }
                ~ClosedEntries()
                {
                    if (closing) {
                        ::prctl(PR_SET_DUMPABLE, 1);
                    }
                }
                const bool closing;
            };
            std::optional<ClosedEntries> entries(std::in_place, closed);
            GitEvents::instance().clear();
            const std::string status = own.getStatus(inner).error;
            own.add(inner, {"new.txt"});
            own.addAll(inner);
            // Without T: the message file cannot be written: the commit
            // stops there, as the commit box reports.
            bool committed = false;
            try {
                committed = own.commit(inner, "into P?");
            } catch (const Git::MessageFileError&) {
                EXPECT_EQ(c, Case::TemporaryCannotBeMade);
            }
            EXPECT_FALSE(committed);
            EXPECT_FALSE(own.discard(inner, {"in.txt"}));
            own.createBranch(inner, "intruder");
            entries.reset();
            EXPECT_EQ(stateOfP(), before);
            const auto failures = GitEvents::instance().texts(EventId::LogFatal);
            if (!closed) {
                EXPECT_TRUE(holds(status, "not the top level of a repository")) << status;
            } else {
                EXPECT_TRUE(holds(status, "could not be held for git")) << status;
                EXPECT_FALSE(failures.empty());
                for (const auto& text : failures) {
                    EXPECT_TRUE(holds(text, "git not run in " + git.platformPath("c:d/P/inner"))) << text;
                }
            }
            if (c == Case::TemporaryRemoved) {
                EXPECT_TRUE(fs::is_directory(standin::temporaryDirectory()));
            }
            EXPECT_EQ(rootEntries(), rootBefore);
        }
    }
    standin::setTemporaryDirectory("");
}

// A drawer without .git inside a repository P, its path holding ":", while
// a cleaner of the host's temporary drawer removes T: over and over: every
// git command there stays in the drawer or does not run, and P's HEAD,
// index and files stay as they were.
TEST_F(Confinement, ACleanerOfTheTemporaryDrawerNeverLetsGitOut)
{
    git.init("c:d/P");
    git.use("c:d/P");
    git.commitFiles({{"top.txt", "top\n"}, {"inner/in.txt", "in\n"}}, "first");
    git.write("inner/in.txt", "edited, not committed\n");
    git.write("inner/new.txt", "new\n");
    const auto stateOfP = [this] {
        return git.git({"rev-parse", "HEAD"}) + git.git({"ls-files", "--stage"}) +
               git.git({"status", "--porcelain", "--untracked-files=all"}) + git.git({"branch", "--list"}) +
               git.read("inner/in.txt") + git.read("inner/new.txt");
    };
    const std::string before = stateOfP();
    const fs::path temporary = git.hostPath("tmp");
    fs::create_directory(temporary);
    EnvironmentScope environment;
    environment.set("TMPDIR", temporary.string());
    standin::setTemporaryDirectory("");

    // As `rm -rf $TMPDIR/quillmere-T-*` in a loop.
    std::atomic<bool> cleaning{true};
    std::thread cleaner([&] {
        while (cleaning) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(temporary, error)) {
                if (entry.path().filename().string().starts_with("quillmere-T-")) {
                    fs::remove_all(entry.path(), error);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int commands = 0;
    {
        Git::GitService own;
        const Repository inner = drawer("c:d/P/inner");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
        while (commands < 1000 && std::chrono::steady_clock::now() < deadline) {
            own.discard(inner, {"in.txt"});
            own.addAll(inner);
            own.createBranch(inner, "intruder");
            commands += 3;
            if (commands % 60 == 0 && stateOfP() != before) {
                break;
            }
            GitEvents::instance().clear();
        }
    }
    cleaning = false;
    cleaner.join();
    standin::setTemporaryDirectory("");
    EXPECT_EQ(stateOfP(), before) << "after " << commands << " commands";
}

// How many commands each case of the exchange test runs: a few hundred by
// default, within a time bound a loaded machine shortens; the full stress
// count by hand (QUILLMERE_STRESS_COMMANDS=1000, no time bound).
int exchangeCommands(bool& bounded)
{
    const char* asked = std::getenv("QUILLMERE_STRESS_COMMANDS");
    bounded = asked == nullptr;
    return asked != nullptr ? std::atoi(asked) : 300;
}

// The checksum that ends a git index file, in hex: any rewrite of the
// index changes it, also one that leaves its entries as they were.
std::string indexChecksum(const std::string& index)
{
    std::ifstream file(index, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 20) {
        return "unreadable";
    }
    std::string hex;
    for (const unsigned char byte : bytes.substr(bytes.size() - 20)) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// A repository P and a drawer P/inner without .git in the list, while a
// thread exchanges P/inner, without a pause, with a like drawer outside P,
// with a link left inside P that leads out of it (P/a/lnk -> ../x), or with
// a link into P: Stage All and Create Branch there, again and again, work
// in no repository, whatever name git starts by or reads, with a plain
// path and with a ":" path. P's HEAD, index, refs and tracked files stay as
// they were.
TEST_F(Confinement, ExchangingTheDrawerWhileGitStartsNeverLetsGitIntoTheEnclosingRepository)
{
    bool bounded = true;
    const int commands = exchangeCommands(bounded);
    if (!bounded) {
        // The count by hand has no time bound of its own, but the fixture's
        // waits on git end with the test's time, which 1,000 commands a
        // case can outlast on a crowded machine.
        sim::setTestTime(sim::testTime() * std::max(1, commands / 100));
    }
    struct Case {
        std::string top;    // the drawer P lies in
        std::string other;  // what P/inner is exchanged with, below top
        std::string link;   // the link's text, for a link
    };
    const std::vector<Case> cases = {
        {"plain", "out/inner", ""},
        {"plain", "P/a/lnk", "../x"},
        {"plain", "P/a/lnk", "@P/a"},
        {"c:d", "out/inner", ""},
        {"c:d", "P/a/lnk", "../x"},
        {"c:d", "P/a/lnk", "@P/a"},
    };
    for (const Case& c : cases) {
        const std::string p = c.top + "/P";
        const std::string label = p + " with " + c.other + (c.link.empty() ? "" : " -> " + c.link);
        SCOPED_TRACE(label);
        if (!fs::exists(git.hostPath(p))) {
            git.init(p);
            git.use(p);
            git.commitFiles({{"top.txt", "top\n"}, {"a/kept.txt", "a\n"}}, "first");
            git.write("staged.txt", "staged\n");
            git.git({"add", "staged.txt"});
            git.write("untracked.txt", "untracked\n");
            git.write("inner/in.txt", "in\n");
            fs::create_directories(git.hostPath(c.top + "/out/inner"));
            std::ofstream(git.hostPath(c.top + "/out/inner/in.txt")) << "out\n";
            fs::create_directories(git.hostPath(c.top + "/x"));
        }
        git.use(p);
        fs::remove(git.hostPath(c.top + "/P/a/lnk"));
        if (!c.link.empty()) {
            const std::string target = c.link.starts_with('@') ? git.hostPath(c.top + "/" + c.link.substr(1)) : c.link;
            fs::create_symlink(target, git.hostPath(c.top + "/P/a/lnk"));
        }
        // What a git let into P would change: its HEAD, refs, index (also
        // a rewrite that only refreshes it) and tracked files. P's untracked
        // state is left out: the exchanging thread itself changes it, moving
        // P/inner and P/a/lnk in and out under git status.
        const auto stateOfP = [this] {
            std::string state = git.git({"rev-parse", "HEAD"}) + git.git({"symbolic-ref", "HEAD"}) +
                                git.git({"for-each-ref"}) + git.git({"ls-files", "--stage"}) + "index " +
                                indexChecksum(git.repoPath(".git/index")) + "\n";
            std::istringstream tracked(git.git({"ls-files"}));
            for (std::string file; std::getline(tracked, file);) {
                state += file + ": " + git.read(file);
            }
            return state;
        };
        const std::string before = stateOfP();

        const std::string inner = git.hostPath(p + "/inner");
        const std::string other = git.hostPath(c.top + "/" + c.other);
        std::atomic<bool> done{false};
        std::atomic<long> swaps{0};
        std::thread swapper([&] {
            while (!done) {
                if (::renameat2(AT_FDCWD, inner.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0) {
                    ++swaps;
                }
            }
        });
        int run = 0;
        {
            Git::GitService own;
            const Repository listed = drawer(p + "/inner");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
            while (run < commands && (!bounded || std::chrono::steady_clock::now() < deadline)) {
                own.addAll(listed);
                own.createBranch(listed, "intruder" + std::to_string(run));
                run += 2;
                GitEvents::instance().clear();
                if (run % 100 == 0 && stateOfP() != before) {
                    break;
                }
            }
        }
        done = true;
        swapper.join();
        // Back in place: an odd count of exchanges left them swapped.
        if (swaps % 2 != 0) {
            ASSERT_EQ(::renameat2(AT_FDCWD, inner.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
        }
        EXPECT_GT(swaps.load(), 0);
        const std::string after = stateOfP();
        EXPECT_EQ(after, before) << "after " << run << " commands";
        std::cout << "[ EXCHANGE ] " << label << ": " << run << " commands, " << swaps << " exchanges, P "
                  << (after == before ? "unchanged" : "changed") << "\n";
    }
}

// A hook in a drawer whose path holds ":" finds the repository as it would
// under plain git, also from a drawer below.
TEST_F(Confinement, HooksInADrawerWithAColonFindTheirRepository)
{
    git.init("c:d");
    git.use("c:d");
    git.commitFiles({{"sub/s.txt", "s\n"}}, "first");
    git.hook("pre-commit", "cd sub && git rev-parse --show-toplevel > '" + git.hostPath("top.seen") + "'\n");
    {
        const Git::GitService own;
        git.write("n.txt", "n\n");
        own.add(drawer("c:d"), {"n.txt"});
        EXPECT_TRUE(own.commit(drawer("c:d"), "with hook"));
        std::ifstream seen(git.hostPath("top.seen"));
        std::string top;
        std::getline(seen, top);
        EXPECT_EQ(top, fs::canonical(git.hostPath("c:d")).string());
        EXPECT_EQ(git.git({"log", "-1", "--format=%s"}), "with hook\n");
    }
}

}  // namespace
