// The program's start-up: prepares the main process (task record with its
// CLI, program name, Ctrl-C as SIGBREAKF_CTRL_C), installs a script named by
// QUILLMERE_SCRIPT (or, for a run that shows no windows, by
// QUILLMERE_SCRIPT_HEADLESS), starts the desktop host when the run shows its
// windows (a run with neither windows nor a script ends at its first request
// for input, saying why), and calls the program's main as the platform's C start-up
// does: from a shell with the arguments, from the Workbench launcher
// (QUILLMERE_WORKBENCH set in the environment) with argc 0 and the start-up
// message as argv.

#include "launch/ProgramStart.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/errors.h>
#include <standin/ixemul.h>
#include <standin/script.h>
#include <workbench/startup.h>

#include "desktop/Desktop.h"
#include "dos/shell/CommandWorkers.h"
#include "dos/shell/RunningPrograms.h"
#include "exec/Tasks.h"
#include "render/Measure.h"

namespace standin::launch {

namespace {

std::string baseName(const char* path) {
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

// A run from the command line has no test to read its failed checks and
// protocol errors, so they go to the standard error when the program ends.
void reportScriptOutcome() {
    for (const std::string& failure : sim::failedChecks()) std::cerr << "failed check: " << failure << std::endl;
    for (const sim::ProtocolError& error : sim::errors())
        std::cerr << "protocol error: " << error.kind << ": " << error.message << std::endl;
}

// False (with the reason written) when the script cannot be used.
bool installScriptFile(const char* file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "QUILLMERE_SCRIPT: cannot read " << file << std::endl;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        sim::Driver().runScript(sim::parseScript(text.str()));
    } catch (const sim::ScriptError& error) {
        std::cerr << file << ": " << error.what() << std::endl;
        return false;
    }
    std::atexit(reportScriptOutcome);
    return true;
}

// Set once a run that has nothing to show its windows on has said so.
bool toldNoDisplay = false;

// A person's run without a display and without a script would wait for
// input that nothing can give: at its first request for input it says why
// and how to run without windows, and quits. Waiting for that request
// lets a start that only prints (the argument list) end as it always does.
void endAtFirstInput(const std::string &name) {
    sim::Script script;
    script.act("no display", [name](Object *) {
        std::cerr << name << ": no display to open its windows on (DISPLAY and WAYLAND_DISPLAY name none"
                  << " that opens); ending.\n"
                  << "To run it without windows, give it a script: QUILLMERE_SCRIPT=FILE ./" << name
                  << " (README, \"Scripted runs\"); scripts/run.sh without a display runs such a script,"
                  << " the tour scripts/tour.script, on a demo repository." << std::endl;
        toldNoDisplay = true;
        return sim::Result::done();
    });
    sim::Driver().runScript(std::move(script));
}

}  // namespace

int startProgram(int argc, char** argv, Main main) {
    Process* self = exec::currentProcess();  // the main task's record, with a CLI
    std::string name = baseName(argc > 0 ? argv[0] : nullptr);
    if (!name.empty()) SetProgramName(name.c_str());
    exec::installBreakHandler();
    // Ended by the host (SIGTERM, SIGHUP), the program takes its running
    // git commands with it.
    shell::endProgramsWithProcess();
    ixemul::publish();

    const char* script = std::getenv("QUILLMERE_SCRIPT");
    const bool scripted = script && *script;
    if (scripted && !installScriptFile(script)) return RETURN_FAIL;
    // A person's run shows its windows when a display works; a scripted one
    // stays headless unless its test asked for the display.
    const bool windows = desktop::startIfWanted(scripted);
    if (!windows) desktop::stayHeadless();
    // The first window's layout needs the render module's libraries and
    // the fonts: they load beside the start's first git commands and the
    // building of the windows rather than after them. A run that starts no
    // command (help) loads none of them. The locale they read is set by
    // now (the desktop's start).
    shell::whenFirstRunInBackground(sim::detail::startRenderModulePreload);
    // A script for runs without windows only (the README's run command
    // tours the demo when no display works).
    const char* fallback = std::getenv("QUILLMERE_SCRIPT_HEADLESS");
    const bool fallbackGiven = fallback && *fallback;
    if (!scripted && !windows && fallbackGiven && !installScriptFile(fallback)) return RETURN_FAIL;
    // Test runs are headless by choice: they drive the program themselves.
    if (!scripted && !windows && !fallbackGiven && desktop::mode() == desktop::Mode::Automatic)
        endAtFirstInput(name.empty() ? "Quillmere" : name);
    const auto ended = [](int code) { return toldNoDisplay && code == RETURN_OK ? RETURN_FAIL : code; };

    const char* workbench = std::getenv("QUILLMERE_WORKBENCH");
    if (!workbench || !*workbench) return ended(main(argc, argv));

    // Started from an icon: no CLI, and the message names the program's icon
    // (its drawer and its name).
    self->pr_CLI = 0;
    static BPTR programDir = Lock("PROGDIR:", SHARED_LOCK);
    static std::string iconName = name;
    static WBArg args[1];
    args[0].wa_Lock = programDir;
    args[0].wa_Name = reinterpret_cast<BYTE*>(iconName.data());
    static WBStartup message{};
    message.sm_Message.mn_Node.ln_Type = NT_MESSAGE;
    message.sm_Message.mn_Length = sizeof(WBStartup);
    message.sm_Process = &self->pr_MsgPort;
    message.sm_NumArgs = 1;
    message.sm_ArgList = args;
    return ended(main(0, reinterpret_cast<char**>(&message)));
}

}  // namespace standin::launch
