#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <dos/dostags.h>
#include <proto/dos.h>
#include <standin/drawers.h>

#include "support/TemporaryDirectory.hpp"

namespace {

// Stubs of xdg-open and of an unrelated host "open", first on PATH; each
// writes its arguments, one a line, to its own log.
class OpenDrawer : public testing::Test {
protected:
    void SetUp() override
    {
        standin::drawers::reset();
        stub("xdg-open");
        stub("open");
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (stubs.path() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    void TearDown() override { standin::drawers::reset(); }

    void stub(const std::string& name)
    {
        stubs.write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + stubs.file(name + ".log") +
                              ".part'\nmv '" + stubs.file(name + ".log") + ".part' '" + stubs.file(name + ".log") +
                              "'\n");
        std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
    }

    // The command's return code; its output in `output`.
    LONG run(const std::string& command, std::string& output)
    {
        const std::string file = work.platformPath() + "/out.txt";
        const BPTR out = Open(file.c_str(), MODE_NEWFILE);
        const TagItem tags[] = {{SYS_Output, out}, {TAG_DONE, 0}};
        const LONG code = ::SystemTagList(command.c_str(), tags);
        Close(out);
        output = work.read("out.txt");
        return code;
    }

    // The stub's log once it has been written (the shell does not wait for
    // the file manager), or "" after a while.
    std::string logOf(const std::string& name)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(stubs.file(name + ".log")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(stubs.file(name + ".log")) ? stubs.read(name + ".log") : "";
    }

    TemporaryDirectory stubs;
    TemporaryDirectory work;
};

TEST_F(OpenDrawer, TheDrawersHostPathReachesTheFileManagerAsOneArgument)
{
    work.makeDirectory("my \"odd\" drawer");
    const std::string host = work.file("my \"odd\" drawer");
    std::string output;
    EXPECT_EQ(run("open \"" + work.platformPath() + "/my *\"odd*\" drawer\"", output), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(logOf("xdg-open"), host + "\n");
    EXPECT_FALSE(std::filesystem::exists(stubs.file("open.log"))) << "the host's own open must never run";
    EXPECT_EQ(standin::drawers::openedDrawers(), std::vector<std::string>{host});
}

TEST_F(OpenDrawer, RecordOnlyStartsNothing)
{
    standin::drawers::recordOnly();
    std::string output;
    EXPECT_EQ(run("open " + work.platformPath(), output), 0);
    EXPECT_EQ(standin::drawers::openedDrawers(), std::vector<std::string>{work.path()});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(stubs.file("xdg-open.log")));
}

TEST_F(OpenDrawer, WhatIsNoDrawerIsRefusedWithReturnCode20)
{
    work.write("plain.txt", "text");
    struct Case {
        std::string name;
        std::string line;
    } cases[] = {
        {work.platformPath() + "/missing", "open: " + work.platformPath() + "/missing does not exist\n"},
        {work.platformPath() + "/plain.txt", "open: " + work.platformPath() + "/plain.txt is not a drawer\n"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(run("open " + c.name, output), 20) << c.name;
        EXPECT_EQ(output, c.line + "open failed returncode 20\n");
    }
    EXPECT_TRUE(standin::drawers::openedDrawers().empty());
    EXPECT_FALSE(std::filesystem::exists(stubs.file("xdg-open.log")));
    EXPECT_FALSE(std::filesystem::exists(stubs.file("open.log")));
}

}  // namespace
