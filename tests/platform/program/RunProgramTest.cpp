/*
 * Hands small main functions to sim::runProgram, which runs them in a process of their own under a
 * script, and checks the result it brings back: exit status or signal, both output streams, failed
 * checks and protocol errors. The mains print what they see, and the tests search that text, so
 * the wording of the two has to stay in step. Scripts come as coded steps, as text or from a file
 * named in the environment. The last tests cover runs that cannot start, do not quit or hang.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <proto/dos.h>
#include <standin/exec.h>
#include <standin/program.h>

#include "../script/ScriptFixture.h"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

constexpr size_t Lots = 3 << 20;  // more than any pipe holds

// Fills both streams in turns, then ends with -1.
int floodMain(int, char **)
{
    const std::string chunk(4096, 'o');
    const std::string other(4096, 'e');
    // Lots is 768 chunks of 4096 bytes, so each stream gets exactly that many bytes. A reader that
    // emptied one pipe before turning to the other would leave this loop blocked on a full pipe.
    for (size_t done = 0; done < Lots; done += chunk.size()) {
        std::fwrite(chunk.data(), 1, chunk.size(), stdout);
        std::fwrite(other.data(), 1, other.size(), stderr);
    }
    std::fputs("end\n", stdout);
    return -1;
}

// Reports what the run gives it, leaves a file in T: and one protocol error.
int probeMain(int argc, char **argv)
{
    std::printf("args:");
    for (int i = 0; i < argc; ++i) {
        std::printf(" %s", argv[i]);
    }
    std::printf("\ncwd: %s\n", fs::current_path().c_str());
    std::printf("PROGDIR: %s\n", HostPath("PROGDIR:").c_str());
    std::printf("T: %s\n", HostPath("T:").c_str());
    std::printf("HOME: %s\n", std::getenv("HOME") ? std::getenv("HOME") : "(none)");
    struct Library *openurl = OpenLibrary("openurl.library", 0);
    std::printf("openurl: %s\n", openurl ? "opened" : "failed");
    if (openurl) {
        CloseLibrary(openurl);
    }
    // The file shows afterwards whether the directory behind T: was kept or removed.
    if (BPTR file = Open("T:left-behind", MODE_NEWFILE)) {
        FPuts(file, "x");
        Close(file);
    }
    if (struct Library *muiBase = OpenLibrary(MUIMASTER_NAME, 0)) {
        MUI_Request(nullptr, nullptr, 0, "Title", "_Ok", "nobody answers");  // records `requester`
        CloseLibrary(muiBase);
    }
    // Differs from 0 and from the 20 of a refused script, so the test can tell that this main ran
    // to its end.
    return 3;
}

// The small application's loop; prints the return ids it got.
int guiMain(int, char **)
{
    scripted::Gui gui;
    std::vector<ULONG> ids;
    // Returns why the loop ended, which is "quit" in the runs that finish; the ids are filled in
    // the order they arrived.
    const std::string ended = gui.loop(ids);
    for (ULONG id : ids) {
        std::printf("id %lu\n", static_cast<unsigned long>(id));
    }
    std::printf("%s\n", ended.c_str());
    return 0;
}

// A loop that never quits; what escapes it ends main as the program's does.
int stubbornMain(int, char **)
{
    try {
        scripted::Gui gui;
        ULONG signals = 0;
        for (;;) {
            DoMethod(gui.app, MUIM_Application_NewInput, &signals);
            // With no signals set there is nothing to wait for, and the loop asks for input again
            // at once.
            if (signals) {
                Wait(signals);
            }
        }
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "Runtime exception: %s\n", error.what());
        return -1;
    }
}

// Where a run that hangs waits: named, so that its stack shows it.
[[noreturn]] __attribute__((noinline)) void holdTheLoopForever()
{
    // pause returns once a signal handler has run, so the loop puts the process back to waiting.
    for (;;) {
        ::pause();
    }
}

// The options belong to one test but carry over between its runs, so a setting made for one run
// still holds for the next unless it is reset. programDir becomes the run's PROGDIR:.
class RunProgram : public ::testing::Test {
protected:
    void SetUp() override { options.programDir = programDir.path(); }

    TemporaryDirectory programDir;
    sim::ProgramOptions options;
};

TEST_F(RunProgram, StatusAndBothStreamsComeBackWholeWhenTheProgramWritesALot)
{
    const sim::ProgramResult run = sim::runProgram(options, sim::Script(), floodMain, "flood");
    // The main returned -1, of which an exit status keeps the low eight bits.
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_EQ(run.signal, 0);
    // The four extra bytes are "end" and its newline, written after the flood, so nothing was cut
    // off at the end.
    EXPECT_EQ(run.standardOutput.size(), Lots + 4);
    EXPECT_EQ(run.standardOutput.substr(run.standardOutput.size() - 4), "end\n");
    EXPECT_EQ(run.standardError, std::string(Lots, 'e'));
}

TEST_F(RunProgram, OptionsReachTheRunAndInjectedFailuresHold)
{
    TemporaryDirectory home, start;
    options.args = {"one", "two words"};
    options.environment["HOME"] = home.path();
    options.currentDirectory = start.path();
    // Set in this process before the run and in force inside it; cleared afterwards so that later
    // tests can open the library.
    standin::failLibraryOpen("openurl.library");
    const sim::ProgramResult run = sim::runProgram(options, sim::Script(), probeMain, "probe");
    standin::resetFailures();
    EXPECT_EQ(run.exitStatus, 3) << run.standardError;
    EXPECT_NE(run.standardOutput.find("args: probe one two words\n"), std::string::npos) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("cwd: " + start.path() + "\n"), std::string::npos) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("PROGDIR: " + programDir.path() + "\n"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("HOME: " + home.path() + "\n"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("openurl: failed\n"), std::string::npos) << run.standardOutput;
    ASSERT_EQ(run.protocolErrors.size(), 1u);
    EXPECT_EQ(run.protocolErrors[0].kind, "requester");
    EXPECT_TRUE(sim::errors().empty()) << "the run's errors stay in its own process";
}

TEST_F(RunProgram, TheGivenTemporaryDirectoryIsLeftInPlaceThePrivateOneIsNot)
{
    TemporaryDirectory temporary;
    options.temporaryDirectory = temporary.path();
    const sim::ProgramResult kept = sim::runProgram(options, sim::Script(), probeMain, "probe");
    EXPECT_NE(kept.standardOutput.find("T: " + temporary.path() + "\n"), std::string::npos) << kept.standardOutput;
    EXPECT_EQ(temporary.read("left-behind"), "x");

    // Without a directory in the options the run makes one for itself and removes it when it ends.
    options.temporaryDirectory.reset();
    const sim::ProgramResult swept = sim::runProgram(options, sim::Script(), probeMain, "probe");
    const size_t at = swept.standardOutput.find("T: ");
    ASSERT_NE(at, std::string::npos);
    // Takes the text between "T: " and the end of its line. With "T: " at 10 and the newline at
    // 17, it starts at 13 and is 17 - 10 - 3 = 4 characters long.
    const std::string privateDirectory =
        swept.standardOutput.substr(at + 3, swept.standardOutput.find('\n', at) - at - 3);
    EXPECT_NE(privateDirectory, temporary.path());
    EXPECT_FALSE(fs::exists(privateDirectory)) << privateDirectory;
}

TEST_F(RunProgram, ScriptsInEitherFormDriveTheProgramsLoop)
{
    sim::Script script;
    // The check that fails does not stop the run or change its exit status; it is reported by its
    // name in failedChecks.
    script.act("go", [](Object *app) { return sim::Driver().click(sim::Inspector().byLabel(app, "Go").front()); })
        .check("never", [](Object *) { return false; });
    const sim::ProgramResult coded = sim::runProgram(options, std::move(script), guiMain, "gui");
    EXPECT_EQ(coded.exitStatus, 0) << coded.standardError;
    EXPECT_EQ(coded.standardOutput, "id 1001\nquit\n");
    EXPECT_EQ(coded.failedChecks, std::vector<std::string>{"never: check failed"});

    // A check in a text script has no name, so its failure is reported by line number.
    const sim::ProgramResult text =
        sim::runProgram(options, std::string("menu Project Save\nexpect \"Absent\"\n"), guiMain, "gui");
    EXPECT_EQ(text.standardOutput, "id 1002\nquit\n");
    ASSERT_EQ(text.failedChecks.size(), 1u);
    EXPECT_NE(text.failedChecks[0].find("line 2"), std::string::npos);

    // The start-up reads a script file named in the environment.
    programDir.write("run.script", "click \"Go\"\nclick \"Go\"\n");
    options.environment["QUILLMERE_SCRIPT"] = programDir.file("run.script");
    // The script passed here is empty, so both clicks, and both ids, come from the file.
    const sim::ProgramResult fromFile = sim::runProgram(options, sim::Script(), guiMain, "gui");
    EXPECT_EQ(fromFile.standardOutput, "id 1001\nid 1001\nquit\n");
}

// A run without windows lays its windows out with the toolkit's own fonts
// alone: the host's font configuration is never read, whatever names it.
TEST_F(RunProgram, AHeadlessRunLeavesTheHostsFontConfigurationUnread)
{
    // The file does not exist, so a fontconfig that was started would complain on standard error,
    // which is searched below.
    options.environment["FONTCONFIG_FILE"] = programDir.file("no-such-fonts.conf");
    const sim::ProgramResult run =
        sim::runProgram(options, "boxes \"" + programDir.file("boxes") + "\"\n", guiMain, "gui");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // Shows that the windows really were laid out, without which the missing message would prove
    // nothing.
    EXPECT_TRUE(fs::exists(programDir.file("boxes")));
    EXPECT_EQ(run.standardError.find("Fontconfig"), std::string::npos) << run.standardError;
}

TEST_F(RunProgram, AScriptLineNotUnderstoodStopsTheRunBeforeTheProgramStarts)
{
    const sim::ProgramResult text = sim::runProgram(options, std::string("show\nclick\n"), guiMain, "gui");
    EXPECT_EQ(text.exitStatus, 20);
    // guiMain prints at least how its loop ended, so empty output means it was never called.
    EXPECT_EQ(text.standardOutput, "");
    EXPECT_NE(text.standardError.find("line 2"), std::string::npos) << text.standardError;

    programDir.write("bad.script", "\nwiggle @LIST\n");
    options.environment["QUILLMERE_SCRIPT"] = programDir.file("bad.script");
    const sim::ProgramResult fromFile = sim::runProgram(options, sim::Script(), guiMain, "gui");
    EXPECT_EQ(fromFile.exitStatus, 20);
    EXPECT_EQ(fromFile.standardOutput, "");
    EXPECT_NE(fromFile.standardError.find("line 2: unknown command: wiggle @LIST"), std::string::npos)
        << fromFile.standardError;
}

TEST_F(RunProgram, AProgramThatDoesNotQuitIsStalledNotHung)
{
    // The click uses up the script. The next request for input throws, stubbornMain catches it and
    // returns -1, and the run also records a protocol error.
    const sim::ProgramResult run = sim::runProgram(options, std::string("click \"Go\"\n"), stubbornMain, "stubborn");
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_NE(run.standardError.find("Runtime exception: the scripted run asked for input"), std::string::npos)
        << run.standardError;
    ASSERT_EQ(run.protocolErrors.size(), 1u);
    EXPECT_EQ(run.protocolErrors[0].kind, "script");
}

TEST_F(RunProgram, ARunPastItsDeadlineIsReportedWithItsStacksAndFailedChecksThenKilled)
{
    sim::Script script;
    // The check comes first so that a failure is already on record when the second step hangs.
    // That step names its return type because its body never returns a value to deduce it from.
    script.check("before", [](Object *) { return false; }).act("hold", [](Object *) -> sim::Result {
        holdTheLoopForever();
    });
    options.limit = std::chrono::seconds(2);
    // The report on the hung run is written by this process, so it is caught here and not found in
    // run.standardError.
    testing::internal::CaptureStderr();
    const sim::ProgramResult run = sim::runProgram(options, std::move(script), guiMain, "gui");
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.signal, SIGKILL);
    // The failure from before the hang is kept, and the missed deadline is added after it.
    EXPECT_EQ(run.failedChecks, (std::vector<std::string>{"before: check failed", sim::ProgramNotEnded}));
    EXPECT_NE(report.find("holdTheLoopForever"), std::string::npos) << report;
    EXPECT_NE(report.find("failed checks so far:\n  before: check failed\n"), std::string::npos) << report;
}

}  // namespace
