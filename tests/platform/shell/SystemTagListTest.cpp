#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dos/dostags.h>
#include <proto/dos.h>
#include <standin/dos.h>

#include "support/GivenGlSettings.hpp"
#include "support/HostProcesses.hpp"
#include "support/TemporaryDirectory.hpp"

// Last: system() is the DOS shell's from here on.
#include <dos/shellcmd.h>

namespace {

std::string readAll(BPTR file)
{
    std::string text;
    char buffer[4096];
    LONG count;
    while ((count = Read(file, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

class SystemTagList : public testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (std::string(QUILLMERE_PROBE_DIR) + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }

    TemporaryDirectory directory_;
};

TEST_F(SystemTagList, AsynchronousRunOwnsItsStreamsAndDirectory)
{
    const size_t locks = standin::liveLocks();
    const size_t handles = standin::liveFileHandles();

    const BPTR output = Open("PIPE:async.out", MODE_NEWFILE);
    const BPTR error = Open("pipe:Async.Err", MODE_NEWFILE);
    const BPTR lock = Lock(directory_.platformPath().c_str(), SHARED_LOCK);
    ASSERT_NE(output, 0u);
    ASSERT_NE(error, 0u);
    ASSERT_NE(lock, 0u);
    const TagItem tags[] = {{SYS_Input, 0},       {SYS_Output, output}, {NP_Error, error},
                            {SYS_Asynch, 1},      {NP_CurrentDir, lock}, {NP_StackSize, 65536},
                            {TAG_DONE, 0}};
    ASSERT_EQ(::SystemTagList("quillmere_probe sleep 100 err oops out done cwd exit 12", tags), 0);

    // Reading to the end waits for the command, which closes its streams.
    const BPTR reader = Open("PIPE:async.out", MODE_OLDFILE);
    ASSERT_NE(reader, 0u);
    EXPECT_EQ(readAll(reader), "done" + directory_.path() + "\nquillmere_probe failed returncode 12\n");
    Close(reader);
    const BPTR errorReader = Open("PIPE:async.err", MODE_OLDFILE);
    ASSERT_NE(errorReader, 0u);
    EXPECT_EQ(readAll(errorReader), "oops");
    Close(errorReader);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (standin::liveLocks() != locks && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(standin::liveLocks(), locks);
    EXPECT_EQ(standin::liveFileHandles(), handles);
}

// The return codes of runs in the background, as their exit functions
// report them.
struct Ends {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<LONG> codes;
    bool startNext = false;

    static LONG startInBackground(const char* command, Ends& ends)
    {
        const TagItem tags[] = {{SYS_Asynch, 1},
                                {NP_ExitCode, reinterpret_cast<IPTR>(&Ends::ended)},
                                {NP_ExitData, reinterpret_cast<IPTR>(&ends)},
                                {TAG_DONE, 0}};
        return ::SystemTagList(command, tags);
    }

    static void ended(LONG code, IPTR data)
    {
        auto& ends = *reinterpret_cast<Ends*>(data);
        bool next = false;
        {
            std::lock_guard lock(ends.mutex);
            ends.codes.push_back(code);
            next = std::exchange(ends.startNext, false);
        }
        // A run started from another's end: the shell's thread is free by now.
        if (next) {
            startInBackground("quillmere_probe exit 9", ends);
        }
        ends.changed.notify_all();
    }

    std::vector<LONG> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return codes.size() >= count; });
        std::vector<LONG> sorted = codes;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
};

// Runs together, and after them runs one at a time, the next started from
// the last one's end, each in turn as the threads that ran the ones before
// are free again: every run ends and reports its own code.
TEST_F(SystemTagList, BackgroundRunsEachReportTheirEndTogetherAndInTurn)
{
    Ends ends;
    ends.startNext = true;
    for (const char* command : {"quillmere_probe sleep 150 exit 1", "quillmere_probe sleep 100 exit 2",
                                "quillmere_probe sleep 50 exit 3"}) {
        ASSERT_EQ(Ends::startInBackground(command, ends), 0);
    }
    EXPECT_EQ(ends.waitFor(4), (std::vector<LONG>{1, 2, 3, 9}));
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(Ends::startInBackground(("quillmere_probe exit " + std::to_string(10 + round)).c_str(), ends), 0);
        ASSERT_EQ(ends.waitFor(5 + round).size(), 5u + round);
    }
    EXPECT_EQ(ends.waitFor(9), (std::vector<LONG>{1, 2, 3, 9, 10, 11, 12, 13, 14}));
}

// A line that is one host program has started when the call returns (no
// thread has to be free and scheduled first); a line the shell has to read
// (a redirection) still runs whole in the background. Both report their
// end.
TEST_F(SystemTagList, ABackgroundProgramHasStartedWhenTheCallReturns)
{
    const auto probes = [] {
        std::size_t count = 0;
        for (const auto& [pid, entry] : hostprocesses::liveDescendants()) {
            count += entry.name == "quillmere_probe" ? 1 : 0;
        }
        return count;
    };
    Ends ends;
    const std::size_t before = probes();  // another test's may still run
    // Long enough that a loaded machine, which may leave this thread
    // unscheduled for a good part of a second, still finds it running.
    ASSERT_EQ(Ends::startInBackground("quillmere_probe sleep 2000 exit 4", ends), 0);
    EXPECT_EQ(probes(), before + 1);
    const std::string file = directory_.platformPath() + "/redirected";
    ASSERT_EQ(Ends::startInBackground(("quillmere_probe out text exit 6 >" + file).c_str(), ends), 0);
    EXPECT_EQ(ends.waitFor(2), (std::vector<LONG>{4, 6}));
    EXPECT_LE(probes(), before);
    EXPECT_TRUE(std::filesystem::exists(directory_.path() + "/redirected"));
}

// A child forked after runs in the background (as a test forks a program
// to run) runs its own in the background too: it has none of the threads
// that ran them.
TEST_F(SystemTagList, AChildForkedAfterBackgroundRunsRunsItsOwn)
{
    Ends ends;
    ASSERT_EQ(Ends::startInBackground("quillmere_probe exit 4", ends), 0);
    ASSERT_EQ(ends.waitFor(1), (std::vector<LONG>{4}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Ends own;
        const bool ran = Ends::startInBackground("quillmere_probe exit 5", own) == 0 &&
                         own.waitFor(1) == std::vector<LONG>{5};
        ::_exit(ran ? 0 : 1);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child's run did not end";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SystemTagList, SynchronousRunReturnsTheCodeAndLeavesTheHandlesOpen)
{
    const BPTR output = Open((directory_.platformPath() + "/out.txt").c_str(), MODE_NEWFILE);
    ASSERT_NE(output, 0u);
    const TagItem tags[] = {{SYS_Output, output}, {TAG_DONE, 0}};
    EXPECT_EQ(::SystemTagList("quillmere_probe out a err b exit 7", tags), 7);
    EXPECT_EQ(Write(output, "c", 1), 1);  // still ours
    Close(output);
    // Without an error stream of its own, errors go where the output goes.
    EXPECT_EQ(directory_.read("out.txt"), "abc");
}

// The caller's variables change what the command's host programs inherit,
// in order: set, removed by name, removed by the start of their names; also
// for a command run in the background; the caller's list may go at once.
// Without the tag a program gets the environment as it is (GIT_DIR too).
TEST_F(SystemTagList, HostVariablesReachTheCommandsPrograms)
{
    ::setenv("QUILLMERE_INHERITED", "from the parent", 1);
    ::setenv("QUILLMERE_REPLACED", "old", 1);
    ::setenv("QUILLMERE_GONE", "x", 1);
    ::setenv("QUILLMERE_PART_0", "x", 1);
    ::setenv("QUILLMERE_PART_12", "x", 1);
    ::setenv("QUILLMERE_PARTNER", "kept", 1);
    ::setenv("GIT_DIR", "/elsewhere/.git", 1);
    const std::string probeLine = "quillmere_probe env QUILLMERE_INHERITED env QUILLMERE_REPLACED env GIT_DIR "
                                  "env QUILLMERE_EMPTY env QUILLMERE_GONE env QUILLMERE_PART_0 env QUILLMERE_PART_12 "
                                  "env QUILLMERE_PARTNER env QUILLMERE_BACK";
    const std::string expected =
        "QUILLMERE_INHERITED=from the parent\nQUILLMERE_REPLACED=new = value\nGIT_DIR=.git\nQUILLMERE_EMPTY=\n"
        "QUILLMERE_GONE unset\nQUILLMERE_PART_0 unset\nQUILLMERE_PART_12 unset\nQUILLMERE_PARTNER=kept\n"
        "QUILLMERE_BACK=again\n";
    {
        const BPTR output = Open((directory_.platformPath() + "/plain.txt").c_str(), MODE_NEWFILE);
        const TagItem tags[] = {{SYS_Output, output}, {TAG_DONE, 0}};
        ASSERT_EQ(::SystemTagList("quillmere_probe env GIT_DIR env QUILLMERE_GONE", tags), 0);
        Close(output);
        EXPECT_EQ(directory_.read("plain.txt"), "GIT_DIR=/elsewhere/.git\nQUILLMERE_GONE=x\n");
    }
    for (const bool asynchronous : {false, true}) {
        SCOPED_TRACE(asynchronous);
        const BPTR output = Open(asynchronous ? "PIPE:variables.out" : (directory_.platformPath() + "/vars.txt").c_str(),
                                 MODE_NEWFILE);
        ASSERT_NE(output, 0u);
        auto variables = std::make_unique<std::vector<std::string>>(
            std::vector<std::string>{"QUILLMERE_REPLACED=new = value", "GIT_DIR=.git", "QUILLMERE_EMPTY=",
                                     "QUILLMERE_GONE", "QUILLMERE_PART_*", "QUILLMERE_BACK", "QUILLMERE_BACK=again"});
        std::vector<const char*> texts;
        for (const auto& variable : *variables) {
            texts.push_back(variable.c_str());
        }
        texts.push_back(nullptr);
        const TagItem tags[] = {{SYS_Output, output},
                                {SYS_Asynch, asynchronous ? 1u : 0u},
                                {SYS_HostVariables, reinterpret_cast<IPTR>(texts.data())},
                                {TAG_DONE, 0}};
        ASSERT_EQ(::SystemTagList(probeLine.c_str(), tags), 0);
        variables.reset();
        std::string text;
        if (asynchronous) {
            const BPTR reader = Open("PIPE:variables.out", MODE_OLDFILE);
            ASSERT_NE(reader, 0u);
            text = readAll(reader);
            Close(reader);
        } else {
            Close(output);
            text = directory_.read("vars.txt");
        }
        EXPECT_EQ(text, expected);
    }
}

// The settings the process makes for its desktop host never reach the
// programs it starts: they get GDK_DEBUG and GSK_RENDERER as received.
TEST_F(SystemTagList, ProgramsGetTheGlSettingsTheProcessReceived)
{
    struct Given {
        std::optional<std::string> debug;
        std::optional<std::string> renderer;
        const char* seen;
    };
    const Given cases[] = {
        {std::nullopt, std::nullopt, "GDK_DEBUG unset\nGSK_RENDERER unset\n"},
        {"nograbs", "vulkan", "GDK_DEBUG=nograbs\nGSK_RENDERER=vulkan\n"},
        {"", std::nullopt, "GDK_DEBUG=\nGSK_RENDERER unset\n"},
    };
    for (const Given& c : cases) {
        SCOPED_TRACE(c.seen);
        const GivenGlSettings given(c.debug, c.renderer);
        const BPTR output = Open((directory_.platformPath() + "/gl.txt").c_str(), MODE_NEWFILE);
        ASSERT_NE(output, 0u);
        const TagItem tags[] = {{SYS_Output, output}, {TAG_DONE, 0}};
        ASSERT_EQ(::SystemTagList("quillmere_probe env GDK_DEBUG env GSK_RENDERER", tags), 0);
        Close(output);
        EXPECT_EQ(directory_.read("gl.txt"), c.seen);
    }
}

TEST_F(SystemTagList, NothingStartsWithoutACommand)
{
    EXPECT_EQ(::SystemTagList(nullptr, nullptr), -1);
}

TEST_F(SystemTagList, SystemRunsThroughTheDosShell)
{
    EXPECT_NE(system(nullptr), 0);
    const BPTR lock = Lock(directory_.platformPath().c_str(), SHARED_LOCK);
    const BPTR previous = CurrentDir(lock);
    // No /bin/sh: ";" and "$(...)" stay words, and the redirection is ours.
    EXPECT_EQ(system("quillmere_probe args \"$(touch hacked)\" ; >result"), 0);
    EXPECT_EQ(system("quillmere_probe exit 3"), 3);
    CurrentDir(previous);
    UnLock(lock);
    EXPECT_EQ(directory_.read("result"), "15:$(touch hacked)\n1:;\n");
    EXPECT_FALSE(std::filesystem::exists(directory_.file("hacked")));
}

TEST_F(SystemTagList, ExecuteWritesIntoTheGivenOutput)
{
    const BPTR output = Open((directory_.platformPath() + "/x").c_str(), MODE_NEWFILE);
    const BPTR input = Open("NIL:", MODE_OLDFILE);
    EXPECT_EQ(Execute("quillmere_probe out hello stdin", input, output), DOSTRUE);
    Close(input);
    Close(output);
    EXPECT_EQ(directory_.read("x"), "hello0\n");
}

}  // namespace
