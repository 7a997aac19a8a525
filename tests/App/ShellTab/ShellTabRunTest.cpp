// The shell tab in whole-program runs: the program mounts the handler from
// the skelda/ drawer of its current directory and starts the first shell
// there; the test chooses the Shell tab, types into the page through the
// driver and reads its rows through the inspector.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <devices/inputevent.h>
#include <libraries/mui.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <standin/bridge.h>
#include <standin/dos.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>
#include <standin/terminal.h>

#include "Components/WindowIds.hpp"
#include "Shell/ShellPage.hpp"
#include "support/HostProcesses.hpp"
#include "support/ProgramWorld.hpp"

namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

Object* firstPage(Object* app) {
    const sim::Inspector inspector;
    const std::vector<Object*> groups = inspector.byUserData(app, WindowIds::CliGroup.id);
    if (groups.empty()) return nullptr;
    const std::vector<Object*> pages = inspector.children(groups.front());
    return pages.empty() ? nullptr : pages.front();
}

Object* terminalOf(Object* page) {
    IPTR terminal = 0;
    GetAttr(MUIA_Page_Terminal, page, &terminal);
    return reinterpret_cast<Object*>(terminal);
}

std::string cursorRow(Object* app) {
    Object* page = firstPage(app);
    if (!page) return "(no page)";
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    return view.rowText(view.cursor().row);
}

// The row below the last one reading exactly `line`.
std::string rowAfter(Object* app, const std::string& line) {
    Object* page = firstPage(app);
    if (!page) return {};
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    for (LONG r = 23; r >= 1; --r)
        if (view.rowText(r) == line) return view.rowText(r + 1);
    return {};
}

bool running(const std::string& name) {
    for (const auto& [pid, entry] : hostprocesses::liveDescendants())
        if (entry.name == name) return true;
    return false;
}

sim::Result keys(Object* app, const std::string& text) {
    Object* page = firstPage(app);
    if (!page) return sim::Result::refused("no shell page");
    return sim::Driver().keys(_windowobject(page), text);
}

sim::Result controlC(Object* app) {
    Object* page = firstPage(app);
    if (!page) return sim::Result::refused("no shell page");
    Object* window = _windowobject(page);
    sim::Driver driver;
    if (sim::Result down = driver.key(window, 0x33, IEQUALIFIER_CONTROL); !down) return down;
    return driver.key(window, 0x33 | IECODE_UP_PREFIX, IEQUALIFIER_CONTROL);
}

// Chooses the Shell tab, waits for the first shell's prompt and gives its
// page the keyboard.
sim::Script openShellTab() {
    sim::Script script;
    script
        .act("shell tab",
             [](Object* app) {
                 const std::vector<Object*> panel = sim::Inspector().byUserData(app, WindowIds::BottomPanel.id);
                 if (panel.size() != 1) return sim::Result::refused("no bottom panel");
                 return sim::Driver().clickTab(panel.front(), 1);
             })
        .waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, 3000)
        .act("focus", [](Object* app) {
            Object* page = firstPage(app);
            return page ? sim::Driver().focus(page) : sim::Result::refused("no shell page");
        });
    return script;
}

sim::Script prompt() {
    sim::Script script;
    script.waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, 3000);
    return script;
}

sim::Script typeLine(const std::string& line) {
    sim::Script script = prompt();
    script.act("type " + line, [line](Object* app) { return keys(app, line + "\n"); });
    return script;
}

class ShellTabRun : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "bash" && !std::filesystem::exists("/bin/bash") &&
            !std::filesystem::exists("/usr/bin/bash"))
            GTEST_SKIP() << "bash is not installed";
        standin::openurl::recordOnly();
        standin::setShellProgram(std::string(GetParam()) == "sh" ? "/bin/sh" : "");
        standin::setHandlerReleaseTicks(0);
        std::filesystem::copy(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda", current.file("skelda"),
                              std::filesystem::copy_options::recursive);
        current.makeDirectory("home");
    }

    sim::ProgramResult run(sim::Script script) {
        sim::ProgramOptions options = world.options();
        options.currentDirectory = current.path();
        options.environment["HOME"] = current.file("home");
        return sim::runProgram(options, std::move(script));
    }

    static void expectClean(const sim::ProgramResult& run) {
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(run.signal, 0);
        for (const std::string& check : run.failedChecks) ADD_FAILURE() << check;
        for (const sim::ProtocolError& error : run.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
        EXPECT_TRUE(holds(run.standardOutput, "Application finished!\n")) << run.standardOutput;
    }

    ProgramWorld world;
    TemporaryDirectory current;
};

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
    script.append(typeLine("sleep 100"))
        .waitFor("sleep", [](Object*) { return hostprocesses::inForeground("sleep"); }, 3000)
        .act("report", [](Object*) {
            for (const auto& [pid, entry] : hostprocesses::liveDescendants()) std::cout << "running: " << pid << std::endl;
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    expectClean(result);
    EXPECT_TRUE(holds(result.standardOutput, "bridge at exit: 0, consoles at exit: 0\n")) << result.standardOutput;
    std::istringstream lines(result.standardOutput);
    int processes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("running: ")) continue;
        ++processes;
        const pid_t pid = static_cast<pid_t>(std::atoi(line.c_str() + 9));
        EXPECT_TRUE(hostprocesses::ended(pid)) << "process " << pid << " still runs";
    }
    EXPECT_EQ(processes, 2) << result.standardOutput;  // the shell and the sleep
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabRun, ::testing::Values("sh", "bash"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
