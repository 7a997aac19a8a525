#pragma once

// Scripted input: the steps a whole-program test hands to the toolkit before
// the program's run loop starts. MUIM_Application_NewInput runs the due timer
// ticks and then one step per call; a wait step holds the script until its
// predicate is true or its time limit (real time) has passed. When the steps
// are done, the idle callback runs (when there is one) and the quit id is
// queued once; a loop that asks for input again after that gets sim::Stalled.
//
//   sim::Script script;
//   script.act("save", [](Object *app) { return sim::Driver().chooseMenu(app, {"Project", "Save"}); })
//       .waitFor("saved", [](Object *) { return saved(); }, 2000)
//       .check("title", [](Object *app) { return !sim::Inspector().byLabel(app, "Done").empty(); });
//   sim::Driver().runScript(std::move(script));
//
// The same steps exist as text, one a line (parseScript; README "Scripts").

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/driver.h>

namespace sim {

// Thrown out of MUIM_Application_NewInput when a scripted loop asks for input
// with nothing left to do, so that a run never hangs.
class Stalled : public std::runtime_error {
public:
    Stalled();
};

// A script text that does not parse: names the line and its number.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::size_t line, const std::string &text, const std::string &why);
    std::size_t line;
};

struct Step {
    enum class Kind { Action, Check, Wait };
    Kind kind = Kind::Action;
    std::string label;  // shown in failures (the text line for parsed steps)
    // Action: a refusal is recorded as a failed check.
    std::function<Result(Object *app)> action;
    // Check and Wait: the condition. A Wait with an action runs it in the
    // turn its wait ends (the condition held or the time ran out).
    std::function<bool(Object *app)> holds;
    ULONG limitMs = 0;  // Wait
};

class Script {
public:
    // A driver action (or any action) run on the GUI task.
    Script &act(std::string label, std::function<Result(Object *app)> action);
    // Records a failed check when the condition is false.
    Script &check(std::string label, std::function<bool(Object *app)> holds);
    // Holds the script until the condition is true; after limitMs of real
    // time it records a `script` error and the script goes on.
    Script &waitFor(std::string label, std::function<bool(Object *app)> holds, ULONG limitMs);
    // Waits as waitFor does, then runs the action in the same turn.
    Script &actWhen(std::string label, std::function<bool(Object *app)> ready, ULONG limitMs,
                    std::function<Result(Object *app)> action);
    // Runs once the steps are done, before the quit id is queued.
    Script &onIdle(std::function<void(Object *app)> idle);

    Script &append(Script other);

    std::vector<Step> steps;
    std::function<void(Object *app)> idle;
};

// The line form; throws ScriptError for a line it does not understand.
Script parseScript(const std::string &text);

// Failed checks of the installed script, as "line: reason" texts (a refused
// action counts as one, and so does an `expect` that finds nothing).
std::vector<std::string> failedChecks();
void clearFailedChecks();

// True while an installed script has steps left or has not yet quit.
bool scriptRunning();

}  // namespace sim
