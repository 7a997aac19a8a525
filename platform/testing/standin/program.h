#pragma once

// Whole-program runs for tests: the stand-in's start-up and the program's
// own main, in a process of their own (forked from the test, so failures
// injected before the call hold), with a script installed. The process ends
// as the program ends, so its static destructors have run when the call
// returns; the test then looks at what the run left on disk.
//
//   sim::ProgramOptions options;
//   options.args = {"mock"};
//   options.programDir = programDir.path();
//   options.environment["HOME"] = home.path();
//   const sim::ProgramResult run = sim::runProgram(options, sim::parseScript("menu Project Quit\n"));
//   EXPECT_EQ(run.exitStatus, 0) << run.standardError;

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <standin/errors.h>
#include <standin/script.h>

namespace sim {

using ProgramMain = int (*)(int argc, char **argv);

struct ProgramOptions {
    ProgramOptions();

    // The shell arguments (argv after the program's name).
    std::vector<std::string> args;
    // Set: a start from the program's icon, as the Workbench launcher does
    // it, with these tool types; empty: with those of the icon file beside
    // the program (PROGDIR:<name>.info).
    std::optional<std::vector<std::string>> toolTypes;
    // The host directory PROGDIR: names.
    std::string programDir;
    // Set: a directory of the test's own that the run uses as T: and leaves
    // in place; otherwise the run has a private T:, removed at its end.
    std::optional<std::string> temporaryDirectory;
    // The run's whole host environment; starts as the test's own.
    std::map<std::string, std::string> environment;
    // The host directory the program starts in; the test's own by default.
    std::optional<std::string> currentDirectory;
    // Set: a desktop run, whose windows the stand-in shows on the X server of
    // this display name (":N"), one the test started itself; the script runs
    // as in any run and, when its steps are done, the program goes on taking
    // the server's input. Unset: a headless run, whatever DISPLAY or
    // WAYLAND_DISPLAY the environment holds.
    std::optional<std::string> desktopDisplay;
    // Called on the test's thread with the run's host process id as soon as
    // it has started (a test that watches the process, or ends it).
    std::function<void(int pid)> started;
    // The longest the run may take. Past it (unset: past the test's own
    // deadline, sim::testDeadline) every thread's stack and the failed checks
    // so far go to the standard error, the run is killed, and its result
    // holds the failed check "the program did not end".
    std::optional<std::chrono::milliseconds> limit;
};

// The failed check of a run killed at its deadline.
inline constexpr const char *ProgramNotEnded = "the program did not end";

struct ProgramResult {
    int exitStatus = 0;  // main's return code as the host reports it (-1 is 255)
    int signal = 0;      // the signal that ended the run, or 0
    std::string standardOutput;
    std::string standardError;
    std::vector<ProtocolError> protocolErrors;  // their objects are NULL
    std::vector<std::string> failedChecks;
};

// What GTK is told in every desktop run of a test, beside DISPLAY: the X
// server alone (no accessibility bus, no settings daemon, which would warn
// about the missing session bus), and the cairo renderer, whatever the
// test's shell holds: the GL renderer on a virtual server (llvmpipe)
// compiles shaders on the main thread for over a second at each start.
std::map<std::string, std::string> desktopRunSettings();

// The program's own main: supplied by the test support library, which links
// the program's entry.
ProgramResult runProgram(const ProgramOptions &options, Script script);
// The script as text (parseScript); a line it does not understand ends the
// run before the program starts (return code 20, the line named on the
// standard error).
ProgramResult runProgram(const ProgramOptions &options, const std::string &scriptText);

// The same for any main (small programs of the stand-in's own tests).
ProgramResult runProgram(const ProgramOptions &options, Script script, ProgramMain main,
                         const std::string &programName);
ProgramResult runProgram(const ProgramOptions &options, const std::string &scriptText, ProgramMain main,
                         const std::string &programName);

}  // namespace sim
