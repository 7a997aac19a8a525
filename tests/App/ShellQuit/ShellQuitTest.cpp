// Quitting while consoles still start or still print: the program's port
// outlives every message its console handlers send, in every run.

#include <gtest/gtest.h>

#include "App/ShellTab/ShellTabRun.hpp"

namespace {

using namespace shelltabrun;

// Runs of each test: a run takes up to half a second on two busy cores,
// some five seconds in a sanitizer build there; the races show within a
// few runs.
constexpr int kRuns = 20;

class ShellQuit : public ShellTabRun {};

// The first shell starts as the program starts; the program quits at once.
TEST_P(ShellQuit, StartingAndQuittingLeavesNoProtocolError) {
    for (int i = 0; i < kRuns && !HasFailure(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        expectClean(run(sim::Script()));
    }
}

// The program quits while its shell prints without pause.
TEST_P(ShellQuit, QuittingWhileTheShellPrintsLeavesNoProtocolError) {
    for (int i = 0; i < kRuns && !HasFailure(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        sim::Script script = openShellTab();
        // A shell starting on two loaded cores may take seconds to print.
        script.append(typeLine("while :; do echo printing; done"))
            .waitFor("output", [](Object* app) { return shows(app, "printing"); }, 10000);
        expectClean(run(std::move(script)));
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellQuit, ::testing::Values("sh", "bash"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
