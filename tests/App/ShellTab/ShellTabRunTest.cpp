// The shell tab in whole-program runs: the program mounts the handler from
// the skelda/ drawer of its current directory and starts the first shell
// there; the test chooses the Shell tab, types into the page through the
// driver and reads its rows through the inspector.

#include <gtest/gtest.h>

#include "ShellTabRun.hpp"
#include "support/SanitizerSlowdown.hpp"

namespace {

using namespace shelltabrun;

// Lists the host processes below the program as "running: <pid>" lines.
sim::Result reportRunning(Object*) {
    for (const auto& [pid, entry] : hostprocesses::liveDescendants()) std::cout << "running: " << pid << std::endl;
    return sim::Result::done();
}

// Every process the run listed has ended; returns how many it listed.
int expectReportedEnded(const sim::ProgramResult& result) {
    std::istringstream lines(result.standardOutput);
    int processes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("running: ")) continue;
        ++processes;
        const pid_t pid = static_cast<pid_t>(std::atoi(line.c_str() + 9));
        EXPECT_TRUE(hostprocesses::ended(pid)) << "process " << pid << " still runs";
    }
    return processes;
}

TEST_P(ShellTabRun, EchoAndPwdInTheFirstShellWhichStartsInTheProgramsDrawer) {
    sim::Script script = openShellTab();
    script.append(typeLine("echo hi"))
        .waitFor("hi", [](Object* app) { return rowAfter(app, "$ echo hi") == "hi"; }, 3000)
        .append(typeLine("pwd"))
        .waitFor("pwd", [](Object* app) { return !rowAfter(app, "$ pwd").empty(); }, 3000)
        .act("report", [](Object* app) {
            std::cout << "pwd: " << rowAfter(app, "$ pwd") << std::endl;
            return sim::Result::done();
        });
    const sim::ProgramResult result = run(std::move(script));
    expectClean(result);
    EXPECT_TRUE(holds(result.standardOutput, "pwd: " + std::filesystem::canonical(current.path()).string() + "\n"))
        << result.standardOutput;
}

TEST_P(ShellTabRun, CtrlCInterruptsAndExitEndsThePage) {
    sim::Script script = openShellTab();
    script.append(typeLine("sleep 100"))
        .waitFor("sleep", [](Object*) { return hostprocesses::inForeground("sleep"); }, 3000)
        .act("Ctrl-C", controlC)
        .waitFor("back", [](Object*) { return !running("sleep"); }, 1000)
        .append(typeLine("exit"))
        .waitFor("no page", [](Object* app) { return firstPage(app) == nullptr; }, 3000)
        .act("report", [](Object*) {
            std::cout << "processes left: " << hostprocesses::liveDescendants().size() << std::endl;
            return sim::Result::done();
        });
    const sim::ProgramResult result = run(std::move(script));
    expectClean(result);
    EXPECT_TRUE(holds(result.standardOutput, "processes left: 0\n")) << result.standardOutput;
}

// Quitting while a job runs: the pages go, the shells are hung up and the
// run ends at once.
TEST_P(ShellTabRun, QuittingWhileSleepRunsEndsTheShellAndTheJob) {
    sim::Script script = openShellTab();
    script.append(typeLine("sleep 1000"))
        .waitFor("sleep", [](Object*) { return hostprocesses::inForeground("sleep"); }, 3000)
        .act("report", [](Object* app) {
            reportRunning(app);
            // The handler processes end with their consoles (no release
            // delay here); nothing else is left running.
            std::atexit([] {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                while ((FindTask("Shell Process") || FindTask("SKELDA")) && std::chrono::steady_clock::now() < end)
                    usleep(1000);
                std::cout << "bridge at exit: " << (FindTask("Shell Process") != nullptr)
                          << ", consoles at exit: " << (FindTask("SKELDA") != nullptr) << std::endl;
            });
            return sim::Result::done();
        });
    const auto start = std::chrono::steady_clock::now();
    const sim::ProgramResult result = run(std::move(script));
    // Far short of the sleep's 1000 s, yet room for the whole run (the
    // program's start included) on two cores shared with other runs and
    // busy processes, where one run took 27 s.
    constexpr auto bound = std::chrono::seconds(60 * SanitizerSlowdown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound);
    expectClean(result);
    EXPECT_TRUE(holds(result.standardOutput, "bridge at exit: 0, consoles at exit: 0\n")) << result.standardOutput;
    EXPECT_EQ(expectReportedEnded(result), 2) << result.standardOutput;  // the shell and the sleep
}

// Background jobs end with the page, whether the program quits or the
// shell exits, and whether or not the shell hangs them up itself (dash
// does not).
TEST_P(ShellTabRun, QuittingEndsTheShellsBackgroundJobs) {
    sim::Script script = openShellTab();
    script.append(typeLine("sleep 100 &"))
        .append(typeLine("yes >/dev/null &"))
        .waitFor("jobs", [](Object*) { return running("sleep") && running("yes"); }, 3000)
        .act("report", reportRunning);
    const sim::ProgramResult result = run(std::move(script));
    expectClean(result);
    EXPECT_EQ(expectReportedEnded(result), 3) << result.standardOutput;  // the shell, the sleep and the yes
}

TEST_P(ShellTabRun, ExitEndsTheJobsTheShellLeavesBehind) {
    sim::Script script = openShellTab();
    script.append(typeLine("sleep 100 &"))
        .waitFor("job", [](Object*) { return running("sleep"); }, 3000)
        .act("report", reportRunning)
        .append(typeLine("exit"))
        .waitFor("no page", [](Object* app) { return firstPage(app) == nullptr; }, 3000);
    const sim::ProgramResult result = run(std::move(script));
    expectClean(result);
    EXPECT_EQ(expectReportedEnded(result), 2) << result.standardOutput;  // the shell and the sleep
}

// A text script reaches the page as a person does: `click @CliG` clicks
// the page's terminal at the cursor, and the keys then go to the page.
TEST_P(ShellTabRun, AScriptClicksTheShellPageAndTypesIntoIt) {
    sim::Script script;
    script
        .act("shell tab",
             [](Object* app) {
                 const std::vector<Object*> panel = sim::Inspector().byUserData(app, WindowIds::BottomPanel.id);
                 return panel.size() == 1 ? sim::Driver().clickTab(panel.front(), 1)
                                          : sim::Result::refused("no bottom panel");
             })
        .waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, 3000)
        .append(sim::parseScript("click @CliG\nkeys \"Quillmere\" \"echo scripted\"\nkey \"Quillmere\" 0x44\n"))
        .waitFor("output", [](Object* app) { return rowAfter(app, "$ echo scripted") == "scripted"; }, 3000);
    expectClean(run(std::move(script)));
}

// A text script alone: `click @CliG` right after the tab waits for the
// page to arrive, and `wait`, `expect` and `show` read the terminal's rows
// as any other text (the output, not the typed line, holds "MARK-42").
TEST_P(ShellTabRun, AScriptWaitsForTheShellPageAndItsOutput) {
    const sim::ProgramResult result = run(sim::parseScript(R"script(tab "Shell"
click @CliG
keys "Quillmere" "echo MARK-$((40+2))"
key "Quillmere" 0x44
wait "MARK-42"
expect "MARK-42"
show
)script"));
    expectClean(result);
    // Typed ahead of the prompt, the line shows before it and the output
    // after it.
    EXPECT_TRUE(holds(result.standardOutput, "echo MARK-$((40+2))\n")) << result.standardOutput;
    EXPECT_TRUE(holds(result.standardOutput, " MARK-42\n")) << result.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabRun, ::testing::Values("sh", "bash"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
