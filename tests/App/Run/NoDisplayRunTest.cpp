#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TemporaryDirectory.hpp"

// The built program as a person starts it from a shell, with neither a
// display nor a script: it says so and ends, where it used to wait for
// input for ever.

namespace no_display_run {

namespace fs = std::filesystem;

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program in a directory of its own, without DISPLAY, WAYLAND_DISPLAY
// or a script in its environment. timeout ends a run that would wait.
Outcome runWithoutDisplay(const TemporaryDirectory& place, const std::string& arguments,
                      const std::string& variables = "")
{
    const std::string command =
        "cd " + quoted(place.path()) +
        " && env -u DISPLAY -u WAYLAND_DISPLAY -u QUILLMERE_SCRIPT -u QUILLMERE_SCRIPT_HEADLESS -u QUILLMERE_WORKBENCH"
        " HOME=" + quoted(place.path()) + " TMPDIR=" + quoted(place.file("tmp")) +
        " QUILLMERE_PROGRAM_DIR=" + quoted(place.file("program")) + " " + variables + " timeout -k 5 120 " +
        quoted(QUILLMERE_PROGRAM_FILE) + " " + arguments + " </dev/null >" + quoted(place.file("out")) + " 2>" +
        quoted(place.file("err"));
    Outcome run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(place.file("out"));
    run.err = readFile(place.file("err"));
    return run;
}

class NoDisplayRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        place.makeDirectory("program");
        place.makeDirectory("tmp");
    }

    bool temporaryDrawerLeft() const
    {
        for (const auto& entry : fs::directory_iterator(place.file("tmp"))) {
            if (entry.path().filename().string().rfind("quillmere-T-", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    TemporaryDirectory place;
};

constexpr const char* NoDisplay = "no display to open its windows on";

// Without arguments and with an argument the program does not know (a
// person's "--help"): the reason and the way to run headless on the error
// output, return code 20, and the private temporary drawer gone.
TEST_F(NoDisplayRun, SaysWhyAndHowToRunHeadlessAndEnds)
{
    for (const std::string arguments : {"", "--help"}) {
        SCOPED_TRACE("arguments: " + arguments);
        const Outcome run = runWithoutDisplay(place, arguments);
        EXPECT_EQ(run.code, 20) << run.err;
        EXPECT_NE(run.err.find(NoDisplay), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("QUILLMERE_SCRIPT=FILE"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("scripts/run.sh"), std::string::npos) << run.err;
        EXPECT_FALSE(temporaryDrawerLeft());
        if (!arguments.empty()) {
            EXPECT_NE(run.err.find("unknown argument: --help"), std::string::npos) << run.err;
        }
    }
}

// "help" needs no display: the argument list, return code 0, no word of
// the display.
TEST_F(NoDisplayRun, HelpPrintsTheArgumentsAsEver)
{
    const Outcome run = runWithoutDisplay(place, "help");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("available arguments:\nhelp\nmock - "), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(NoDisplay), std::string::npos) << run.err;
}

// A script still runs headless, and so does the run command's fallback
// script: neither is told there is no display.
TEST_F(NoDisplayRun, AScriptRunsWithoutTheNote)
{
    place.write("walk.script", "show\n");
    for (const std::string variable : {"QUILLMERE_SCRIPT", "QUILLMERE_SCRIPT_HEADLESS"}) {
        SCOPED_TRACE(variable);
        const Outcome run = runWithoutDisplay(place, "mock", variable + "=" + quoted(place.file("walk.script")));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("\nQuillmere\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find(NoDisplay), std::string::npos) << run.err;
    }
}

}  // namespace no_display_run
