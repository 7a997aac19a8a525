#pragma once

// What the whole-program runs of the shell tab share: the steps that reach
// the first shell page (its tab, its prompt, its keys) and a fixture that
// runs the program in a drawer of its own with the console handler beside
// it, with the shell the parameter names ("sh", "bash").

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
#include "support/SanitizerSlowdown.hpp"
#include "support/TextHolds.hpp"

namespace shelltabrun {


using ::holds;

inline Object* firstPage(Object* app) {
    const sim::Inspector inspector;
    const std::vector<Object*> groups = inspector.byUserData(app, WindowIds::CliGroup.id);
    if (groups.empty()) return nullptr;
    const std::vector<Object*> pages = inspector.children(groups.front());
    return pages.empty() ? nullptr : pages.front();
}

inline Object* terminalOf(Object* page) {
    IPTR terminal = 0;
    GetAttr(MUIA_Page_Terminal, page, &terminal);
    return reinterpret_cast<Object*>(terminal);
}

inline std::string cursorRow(Object* app) {
    Object* page = firstPage(app);
    if (!page) return "(no page)";
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    return view.rowText(view.cursor().row);
}

// The row below the last one reading exactly `line`.
inline std::string rowAfter(Object* app, const std::string& line) {
    Object* page = firstPage(app);
    if (!page) return {};
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    for (LONG r = 23; r >= 1; --r)
        if (view.rowText(r) == line) return view.rowText(r + 1);
    return {};
}

// Some row reads exactly `line`.
inline bool shows(Object* app, const std::string& line) {
    Object* page = firstPage(app);
    if (!page) return false;
    const sim::TerminalView view = sim::Inspector().terminal(terminalOf(page));
    for (LONG r = 1; r <= 24; ++r)
        if (view.rowText(r) == line) return true;
    return false;
}

inline bool running(const std::string& name) {
    for (const auto& [pid, entry] : hostprocesses::liveDescendants())
        if (entry.name == name) return true;
    return false;
}

inline sim::Result keys(Object* app, const std::string& text) {
    Object* page = firstPage(app);
    if (!page) return sim::Result::refused("no shell page");
    return sim::Driver().keys(_windowobject(page), text);
}

inline sim::Result controlC(Object* app) {
    Object* page = firstPage(app);
    if (!page) return sim::Result::refused("no shell page");
    Object* window = _windowobject(page);
    sim::Driver driver;
    if (sim::Result down = driver.key(window, 0x33, IEQUALIFIER_CONTROL); !down) return down;
    return driver.key(window, 0x33 | IECODE_UP_PREFIX, IEQUALIFIER_CONTROL);
}

// How long a shell may take to show its prompt: a shell (the handler, the
// bridge and sh) starting with a loaded machine's other tests beside it
// took over three seconds now and then.
constexpr ULONG PromptMs = 10000 * SanitizerSlowdown;

// Chooses the Shell tab, waits for the first shell's prompt and gives its
// page the keyboard.
inline sim::Script openShellTab() {
    sim::Script script;
    script
        .act("shell tab",
             [](Object* app) {
                 const std::vector<Object*> panel = sim::Inspector().byUserData(app, WindowIds::BottomPanel.id);
                 if (panel.size() != 1) return sim::Result::refused("no bottom panel");
                 return sim::Driver().clickTab(panel.front(), 1);
             })
        .waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, PromptMs)
        .act("focus", [](Object* app) {
            Object* page = firstPage(app);
            return page ? sim::Driver().focus(page) : sim::Result::refused("no shell page");
        });
    return script;
}

inline sim::Script prompt() {
    sim::Script script;
    script.waitFor("prompt", [](Object* app) { return cursorRow(app) == "$"; }, PromptMs);
    return script;
}

inline sim::Script typeLine(const std::string& line) {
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

}  // namespace shelltabrun
