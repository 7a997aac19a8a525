#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <dos/dostags.h>
#include <proto/dos.h>
#include <standin/drawers.h>

#include "dos/shell/WatchedStart.h"
#include "support/TemporaryDirectory.hpp"
#include "support/XServer.hpp"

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
        oldPath = path ? path : "/usr/bin:/bin";
        ::setenv("PATH", (stubs.path() + ":" + oldPath).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        standin::drawers::reset();
        ::setenv("PATH", oldPath.c_str(), 1);
    }

    // A stub that logs its arguments and then runs `then` (its end).
    void stub(const std::string& name, const std::string& then = "")
    {
        stubs.write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + stubs.file(name + ".log") +
                              ".part'\nmv '" + stubs.file(name + ".log") + ".part' '" + stubs.file(name + ".log") +
                              "'\n" + then);
        std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
    }

    // The command's return code; its output in `output`, its error stream
    // in `error`.
    LONG run(const std::string& command, std::string& output, std::string& error)
    {
        const BPTR out = Open((work.platformPath() + "/out.txt").c_str(), MODE_NEWFILE);
        const BPTR err = Open((work.platformPath() + "/err.txt").c_str(), MODE_NEWFILE);
        const TagItem tags[] = {{SYS_Output, out}, {NP_Error, err}, {TAG_DONE, 0}};
        const LONG code = ::SystemTagList(command.c_str(), tags);
        Close(out);
        Close(err);
        output = work.read("out.txt");
        error = work.read("err.txt");
        return code;
    }

    // The stub's log as it is when the command has returned: the shell
    // watches xdg-open until it ends, so a started opener has written it.
    std::string logOf(const std::string& name)
    {
        return std::filesystem::exists(stubs.file(name + ".log")) ? stubs.read(name + ".log") : "";
    }

    std::string oldPath;
    XServer x;  // started before PATH holds the stubs
    TemporaryDirectory stubs;
    TemporaryDirectory work;
};

TEST_F(OpenDrawer, TheDrawersHostPathReachesTheFileManagerAsOneArgument)
{
    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);
    work.makeDirectory("my \"odd\" drawer");
    const std::string host = work.file("my \"odd\" drawer");
    std::string output, error;
    EXPECT_EQ(run("open \"" + work.platformPath() + "/my *\"odd*\" drawer\"", output, error), 0);
    EXPECT_EQ(output + error, "");
    EXPECT_EQ(logOf("xdg-open"), host + "\n");
    EXPECT_FALSE(std::filesystem::exists(stubs.file("open.log"))) << "the host's own open must never run";
    EXPECT_EQ(standin::drawers::openedDrawers(), std::vector<std::string>{host});
}

TEST_F(OpenDrawer, RecordOnlyStartsNothing)
{
    standin::drawers::recordOnly();
    std::string output, error;
    EXPECT_EQ(run("open " + work.platformPath(), output, error), 0);
    EXPECT_EQ(standin::drawers::openedDrawers(), std::vector<std::string>{work.path()});
    EXPECT_EQ(logOf("xdg-open"), "");
}

// Each failure is one line on the error stream, the shell's note on the
// output and return code 20; no file manager starts.
TEST_F(OpenDrawer, FailuresGiveTheirLineAndReturnCode20)
{
    work.write("plain.txt", "text");
    const std::string drawer = work.platformPath();
    struct Case {
        std::string name;
        std::string line;
    };
    const auto check = [this](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string output, error;
            EXPECT_EQ(run("open " + c.name, output, error), 20);
            EXPECT_EQ(error, c.line);
            EXPECT_EQ(output, "open failed returncode 20\n");
        }
    };
    const std::vector<Case> notDrawers = {
        {drawer + "/missing", "open: " + drawer + "/missing does not exist\n"},
        {drawer + "/plain.txt", "open: " + drawer + "/plain.txt is not a drawer\n"},
    };
    check(notDrawers);
    EXPECT_TRUE(standin::drawers::openedDrawers().empty());
    // Headless, and on a display that does not open.
    check({{drawer, "open: no display to show " + drawer + "\n"}});
    ::setenv("DISPLAY", ":4093", 1);
    check({{drawer, "open: no display to show " + drawer + "\n"}});

    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);
    check(notDrawers);
    ::setenv("PATH", stubs.path().c_str(), 1);
    std::filesystem::remove(stubs.file("xdg-open"));
    check({{drawer, "open: no file manager on this host (xdg-open)\n"}});
    EXPECT_EQ(logOf("xdg-open"), "");
    EXPECT_FALSE(std::filesystem::exists(stubs.file("open.log")));
}

// An opener that fails says why: its return code and the last line it
// wrote, or the signal that ended it; the drawer is still recorded.
TEST_F(OpenDrawer, AFailingOpenerGivesItsReason)
{
    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);
    const std::string drawer = work.platformPath();
    struct Case {
        std::string end;  // how the stub ends
        std::string reason;
    } cases[] = {
        {"echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         "xdg-open ended with return code 3 (xdg-open: no method available for opening '" + work.path() + "')"},
        {"exit 4\n", "xdg-open ended with return code 4"},
        {"kill -9 $$\n", "xdg-open ended by signal 9 (Killed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        std::filesystem::remove(stubs.file("xdg-open.log"));
        stub("xdg-open", c.end);
        std::string output, error;
        // A run that returned only once the watch had passed met a machine
        // too busy to start the stub within it, which is then taken for a
        // started opener: tried again.
        LONG code = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto begin = std::chrono::steady_clock::now();
            code = run("open " + drawer, output, error);
            if (code != 0 || std::chrono::steady_clock::now() - begin < standin::shell::OpenerWatch) break;
            std::filesystem::remove(stubs.file("xdg-open.log"));
        }
        EXPECT_EQ(code, 20);
        EXPECT_EQ(error, "open: " + c.reason + "\n");
        EXPECT_EQ(output, "open failed returncode 20\n");
        EXPECT_EQ(logOf("xdg-open"), work.path() + "\n");
    }
}

}  // namespace
