#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dos/dostags.h>
#include <proto/dos.h>
#include <standin/dos.h>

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
