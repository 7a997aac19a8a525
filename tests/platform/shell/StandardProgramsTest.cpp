#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <dos/dostags.h>
#include <proto/dos.h>

#include "support/StubRecords.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XServer.hpp"

// The viewer, the text editor and the shell window on the host's programs:
// recording stand-ins for xdg-open and the terminals are the only programs
// on PATH. Each appends its working directory and arguments, one a line,
// after a "--" line, using nothing but the shell's own commands.
namespace {

const std::string Editor = "sys:Applications/Vessmark/Vessmark";

class StandardPrograms : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"xdg-open", "x-terminal-emulator", "xterm"}) {
            stub(name);
        }
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "/usr/bin:/bin";
        ::setenv("PATH", stubs.path().c_str(), 1);
        for (const char* name : {"VISUAL", "EDITOR", "WAYLAND_DISPLAY", "DISPLAY"}) {
            ::unsetenv(name);
        }
        work.write("beds.txt", "west bed\n");
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

    void stub(const std::string& name, int exitCode = 0)
    {
        const std::string record = stubs.file(name + ".record");
        // One write per start, so that a reader never sees half of one.
        stubs.write(name, "#!/bin/sh\nr=\"--\n$(pwd)\n\"\nfor a in \"$@\"; do r=\"$r$a\n\"; done\nprintf '%s' \"$r\" >> '" +
                              record + "'\nexit " + std::to_string(exitCode) + "\n");
        std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
    }

    // Runs the line in `work`; its return code, output and error texts.
    LONG run(const std::string& command, std::string& output, std::string& error)
    {
        const BPTR out = Open((work.platformPath() + "/out.txt").c_str(), MODE_NEWFILE);
        const BPTR err = Open((work.platformPath() + "/err.txt").c_str(), MODE_NEWFILE);
        const BPTR directory = Lock(work.platformPath().c_str(), SHARED_LOCK);
        const TagItem tags[] = {{SYS_Output, out}, {NP_Error, err}, {NP_CurrentDir, directory}, {TAG_DONE, 0}};
        const LONG code = ::SystemTagList(command.c_str(), tags);
        UnLock(directory);
        Close(out);
        Close(err);
        output = work.read("out.txt");
        error = work.read("err.txt");
        return code;
    }

    // The invocations recorded so far, each as its directory and arguments.
    std::vector<std::vector<std::string>> records(const std::string& name) const
    {
        if (!std::filesystem::exists(stubs.file(name + ".record"))) return {};
        return stubStarts(stubs.read(name + ".record"));
    }

    // Waits for the count of invocations of the stub (a detached program
    // records itself a little later).
    std::vector<std::vector<std::string>> awaitRecords(const std::string& name, std::size_t count) const
    {
        waitUntil([&] { return records(name).size() >= count; }, 10000);
        return records(name);
    }

    std::string oldPath;
    XServer x;  // started before PATH holds only the stubs
    TemporaryDirectory stubs;
    TemporaryDirectory work;
};

TEST_F(StandardPrograms, StartTheHostProgramsInTheDrawerWithTheFileAsOneArgument)
{
    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);

    struct Case {
        std::string line;
        std::string editor;  // $EDITOR
        std::string visual;  // $VISUAL
        std::string program;
        std::vector<std::string> arguments;  // "FILE": the file's host path
    };
    const std::vector<Case> cases = {
        {"run multiview \"NAME\"", "", "", "xdg-open", {"FILE"}},
        {"multiview \"NAME\"", "", "", "xdg-open", {"FILE"}},
        {"run DETACH " + Editor + " \"NAME\"", "", "", "xdg-open", {"FILE"}},
        {"run DETACH " + Editor + " \"NAME\"", "myeditor --wait", "", "x-terminal-emulator",
         {"-e", "myeditor", "--wait", "FILE"}},
        {"run " + Editor + " \"NAME\"", "myeditor", "vis", "x-terminal-emulator", {"-e", "vis", "FILE"}},
        {"run DETACH " + Editor, "myeditor", "", "x-terminal-emulator", {"-e", "myeditor"}},
        {"run cli", "", "", "x-terminal-emulator", {}},
    };
    // A name holding ":" is given by its full path: its own name would be
    // read as a volume.
    struct Named {
        std::string name;     // the file in `work`
        std::string written;  // as the line gives it
    };
    const std::vector<Named> names = {{"two words.txt", "two words.txt"},
                                      {"quo\"te's.txt", "quo\"te's.txt"},
                                      {"-n.txt", "-n.txt"},
                                      {"colon:name.txt", work.platformPath() + "/colon:name.txt"},
                                      {"a:b:.txt", work.platformPath() + "/a:b:.txt"}};
    for (const auto& [name, written] : names) {
        work.write(name, "text\n");
        std::string quoted;
        for (const char c : written) quoted += c == '"' ? std::string("*\"") : std::string(1, c);
        for (const Case& c : cases) {
            std::string line = c.line;
            if (const auto at = line.find("NAME"); at != std::string::npos) line.replace(at, 4, quoted);
            SCOPED_TRACE(line + " with " + name);
            c.editor.empty() ? ::unsetenv("EDITOR") : ::setenv("EDITOR", c.editor.c_str(), 1);
            c.visual.empty() ? ::unsetenv("VISUAL") : ::setenv("VISUAL", c.visual.c_str(), 1);
            const std::size_t before = records(c.program).size();
            std::string output, error;
            EXPECT_EQ(run(line, output, error), 0);
            EXPECT_EQ(output + error, "");
            const auto recorded = awaitRecords(c.program, before + 1);
            ASSERT_EQ(recorded.size(), before + 1);
            std::vector<std::string> expected{work.path()};
            for (const std::string& argument : c.arguments) {
                expected.push_back(argument == "FILE" ? work.file(name) : argument);
            }
            EXPECT_EQ(recorded.back(), expected);
        }
    }
    // Without x-terminal-emulator, xterm.
    std::filesystem::remove(stubs.file("x-terminal-emulator"));
    std::string output, error;
    EXPECT_EQ(run("run cli", output, error), 0);
    EXPECT_EQ(awaitRecords("xterm", 1), (std::vector<std::vector<std::string>>{{work.path()}}));
}

// The viewer, the editor's terminal and the shell window get the user's
// environment as the program received it: the user's language, and no
// settings meant for git (a terminal's git may ask for a password).
TEST_F(StandardPrograms, HostProgramsGetTheUsersEnvironment)
{
    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);
    for (const char* name : {"xdg-open", "x-terminal-emulator"}) {
        stubs.write(name, std::string("#!/bin/sh\nprintf -- '--\\n%s\\n%s\\n%s\\n%s\\n' \"${LANG-unset}\" "
                                      "\"${LANGUAGE-unset}\" \"${LC_ALL-unset}\" \"${GIT_TERMINAL_PROMPT-unset}\" >> '") +
                              stubs.file(name) + ".record'\n");
        std::filesystem::permissions(stubs.file(name), std::filesystem::perms::owner_all);
    }
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::setenv("LANGUAGE", "de:en", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("GIT_TERMINAL_PROMPT");
    ::setenv("EDITOR", "myeditor", 1);
    const std::vector<std::string> users = {"de_DE.UTF-8", "de:en", "unset", "unset"};
    struct Case {
        std::string line;
        std::string program;
    };
    for (const Case& c : std::vector<Case>{{"run multiview beds.txt", "xdg-open"},
                                           {"run DETACH " + Editor + " beds.txt", "x-terminal-emulator"},
                                           {"run cli", "x-terminal-emulator"}}) {
        SCOPED_TRACE(c.line);
        const std::size_t before = records(c.program).size();
        std::string output, error;
        EXPECT_EQ(run(c.line, output, error), 0);
        EXPECT_EQ(output + error, "");
        const auto recorded = awaitRecords(c.program, before + 1);
        ASSERT_EQ(recorded.size(), before + 1);
        EXPECT_EQ(recorded.back(), users);
    }
}

// Each failure is one line on the error stream, the shell's note on the
// output and return code 20; nothing starts.
TEST_F(StandardPrograms, FailuresGiveTheirLineAndReturnCode20)
{
    struct Case {
        std::string line;
        std::string error;
        std::string name;  // as the shell's note names it
    };
    const std::vector<Case> headless = {
        {"run multiview \"beds.txt\"", "multiview: no display to show beds.txt\n", "multiview"},
        {"multiview beds.txt", "multiview: no display to show beds.txt\n", "multiview"},
        {"run DETACH " + Editor + " beds.txt", "Vessmark: no display to edit beds.txt\n", Editor},
        {"run DETACH " + Editor, "Vessmark: no display to edit on\n", Editor},
        {"run cli", "cli: no display to open a shell window on\n", "cli"},
        {"run multiview missing.txt", "multiview: missing.txt: object not found\n", "multiview"},
        {"run DETACH " + Editor + " missing.txt", "Vessmark: missing.txt: object not found\n", Editor},
        // Read as a volume that does not resolve: no file, never the drawer.
        {"run multiview colon:name.txt", "multiview: colon:name.txt: object not found\n", "multiview"},
        {"run DETACH " + Editor + " colon:name.txt", "Vessmark: colon:name.txt: object not found\n", Editor},
        {"run multiview nosuchvolume:beds.txt", "multiview: nosuchvolume:beds.txt: object not found\n", "multiview"},
        {"run multiview nosuchvolume:", "multiview: nosuchvolume:: object not found\n", "multiview"},
        {"run multiview", "multiview: one file to show is needed\n", "multiview"},
    };
    work.write("colon:name.txt", "text\n");
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            std::string output, error;
            EXPECT_EQ(run(c.line, output, error), 20);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(output, c.name + " failed returncode 20\n");
        }
    };
    check(headless);
    // A display that does not open is none.
    ::setenv("DISPLAY", ":4093", 1);
    check(headless);
    ::unsetenv("DISPLAY");
    ::setenv("WAYLAND_DISPLAY", "quillmere-no-such-compositor", 1);
    check(headless);
    ::unsetenv("WAYLAND_DISPLAY");

    ASSERT_TRUE(x.running()) << x.failure();
    ::setenv("DISPLAY", x.display().c_str(), 1);
    stub("xdg-open", 4);
    check({{"multiview beds.txt", "multiview: xdg-open ended with return code 4\n", "multiview"},
           // Started with run, an opener that fails at once is reported too.
           {"run multiview beds.txt", "multiview: xdg-open ended with return code 4\n", "multiview"},
           // With neither $VISUAL nor $EDITOR, the host's default editor.
           {"run DETACH " + Editor, "Vessmark: no text editor on this host\n", Editor}});
    for (const char* name : {"xdg-open", "x-terminal-emulator", "xterm"}) {
        std::filesystem::remove(stubs.file(name));
    }
    ::setenv("EDITOR", "myeditor", 1);
    check({{"run multiview beds.txt", "multiview: no viewer on this host (xdg-open)\n", "multiview"},
           {"run cli", "cli: no terminal program on this host (x-terminal-emulator, xterm)\n", "cli"},
           {"run " + Editor + " beds.txt",
            "Vessmark: no terminal program on this host (x-terminal-emulator, xterm)\n", Editor}});
    EXPECT_EQ(records("x-terminal-emulator").size() + records("xterm").size(), 0u);
    EXPECT_EQ(records("xdg-open").size(), 2u);  // the two that failed
}

}  // namespace
