// Scripted input: steps run one per MUIM_Application_NewInput call; a wait
// step holds the script while a ticker thread wakes the application every
// 10 ms so that its predicate is checked again. A script shown on the
// desktop does not quit at its end: the person goes on.

#include "mui/Script.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include <libraries/mui.h>
#include <proto/exec.h>
#include <standin/script.h>

#include "desktop/Desktop.h"
#include "exec/Tasks.h"
#include "mui/Toolkit.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Signals the waiting task every 10 ms until stopped.
class Ticker {
public:
    ~Ticker() { stop(); }

    void start(struct Task *task, ULONG mask)
    {
        // scriptTurn calls this on each unfinished turn of a wait, so a ticker that is already
        // running is left alone and keeps its first task and mask.
        if (thread.joinable()) {
            return;
        }
        // Set before the thread exists; otherwise its loop could read false and end without a
        // single signal.
        running = true;
        thread = std::thread([this, task, mask] {
            while (running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (running) {
                    Signal(task, mask);
                }
            }
        });
    }

    void stop()
    {
        // The flag must fall before the join: the loop ends only on false, so joining first would
        // block forever. The join lasts about one 10 ms sleep at most, and start may launch a new
        // thread afterwards.
        running = false;
        if (thread.joinable()) {
            thread.join();
        }
    }

private:
    std::atomic<bool> running{false};
    std::thread thread;
};

// The one script state of the process, shared by the driver calls, the application's turns and the
// list of failed checks.
struct ScriptState {
    bool installed = false;
    Object *app = nullptr;  // the application the script drives (the first to ask)
    std::deque<Step> steps;
    std::function<void(Object *)> idle;
    bool idleDone = false;
    bool quitQueued = false;
    bool waiting = false;
    // Has a meaning only while waiting is true.
    Clock::time_point waitStarted;
    // Kept when a new script is installed; clearFailedChecks empties it.
    std::vector<std::string> failed;
    std::function<void(const std::string &)> onFailed;
    Ticker ticker;
};

// Never destroyed: the ticker must not be joined from a static destructor
// while the program's own statics still run.
ScriptState &state()
{
    static auto *s = new ScriptState;
    return *s;
}

void recordFailed(ScriptState &s, std::string failure)
{
    // Reported before the move below, which leaves the string without its text.
    if (s.onFailed) {
        s.onFailed(failure);
    }
    s.failed.push_back(std::move(failure));
}

// Runs an action step's action; a refusal is a failed check.
void runAction(ScriptState &s, const Step &step, Object *app)
{
    const Result result = step.action ? step.action(app) : Result::done();
    if (!result) {
        recordFailed(s, step.label + ": refused: " + result.reason);
    }
}

void endWait(ScriptState &s)
{
    s.waiting = false;
    s.ticker.stop();
}

}  // namespace

Stalled::Stalled()
    : std::runtime_error("the scripted run asked for input after its script had ended and quit was sent")
{
}

ScriptError::ScriptError(std::size_t lineNumber, const std::string &text, const std::string &why)
    : std::runtime_error("script line " + std::to_string(lineNumber) + ": " + why + ": " + text), line(lineNumber)
{
}

Script &Script::act(std::string label, std::function<Result(Object *)> action)
{
    Step step;
    step.kind = Step::Kind::Action;
    step.label = std::move(label);
    step.action = std::move(action);
    steps.push_back(std::move(step));
    return *this;
}

Script &Script::check(std::string label, std::function<bool(Object *)> holds)
{
    Step step;
    step.kind = Step::Kind::Check;
    step.label = std::move(label);
    step.holds = std::move(holds);
    steps.push_back(std::move(step));
    return *this;
}

Script &Script::waitFor(std::string label, std::function<bool(Object *)> holds, ULONG limitMs)
{
    Step step;
    step.kind = Step::Kind::Wait;
    step.label = std::move(label);
    step.holds = std::move(holds);
    step.limitMs = limitMs;
    steps.push_back(std::move(step));
    return *this;
}

Script &Script::actWhen(std::string label, std::function<bool(Object *)> ready, ULONG limitMs,
                        std::function<Result(Object *)> action)
{
    // The result is one Wait step that also carries an action. scriptTurn runs that action in the
    // turn that ends the wait, even when the wait timed out.
    waitFor(std::move(label), std::move(ready), limitMs);
    steps.back().action = std::move(action);
    return *this;
}

Script &Script::onIdle(std::function<void(Object *)> callback)
{
    idle = std::move(callback);
    return *this;
}

Script &Script::append(Script other)
{
    for (Step &step : other.steps) {
        steps.push_back(std::move(step));
    }
    // An idle callback in the appended script replaces this one's; without one, the present
    // callback stays.
    if (other.idle) {
        idle = std::move(other.idle);
    }
    return *this;
}

std::vector<std::string> failedChecks()
{
    return state().failed;
}

void clearFailedChecks()
{
    state().failed.clear();
}

namespace detail {

void onFailedCheck(std::function<void(const std::string &)> report)
{
    state().onFailed = std::move(report);
}

}  // namespace detail

bool scriptRunning()
{
    const ScriptState &s = state();
    // Still true once the steps are used up, until the quit id has been queued.
    return s.installed && (!s.steps.empty() || !s.quitQueued);
}

void Driver::runScript(Script script)
{
    ScriptState &s = state();
    // A script replaced in the middle of a wait would otherwise leave its ticker running and pass
    // its start time on to the new script's first wait.
    endWait(s);
    s.installed = true;
    s.app = nullptr;
    s.steps.assign(std::make_move_iterator(script.steps.begin()), std::make_move_iterator(script.steps.end()));
    s.idle = std::move(script.idle);
    s.idleDone = false;
    s.quitQueued = false;
}

void Driver::onIdle(std::function<void(Object *)> idle)
{
    state().idle = std::move(idle);
}

void Driver::sendBreak(ULONG mask)
{
    if (struct Task *task = standin::exec::mainTask()) {
        Signal(task, mask);
    }
}

namespace detail {

bool scriptTurn(Object *app, BYTE signalBit)
{
    ScriptState &s = state();
    // The first application to ask becomes the script's; others get false and run as if no script
    // were there.
    if (!s.installed || (s.app && s.app != app)) {
        return false;
    }
    s.app = app;
    // Bit 5 gives 0x20. A negative bit gives 0, and then neither the ticker nor the signal at the
    // end is used.
    const ULONG mask = signalBit >= 0 ? (1UL << signalBit) : 0;
    struct Task *self = FindTask(nullptr);

    if (!s.steps.empty()) {
        Step &step = s.steps.front();
        if (step.kind == Step::Kind::Wait) {
            // The clock starts on the first turn that finds the wait in front, so earlier steps do
            // not use up its limit.
            if (!s.waiting) {
                s.waiting = true;
                s.waitStarted = Clock::now();
            }
            const bool holds = step.holds && step.holds(app);
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.waitStarted);
            // The predicate goes before the limit: with 5000 ms, a condition that holds at 5200
            // still counts as met. A limit of 0 means a single look.
            if (!holds && waited.count() < static_cast<long long>(step.limitMs)) {
                if (mask) {
                    s.ticker.start(self, mask);
                }
                return false;
            }
            // A timeout is recorded as an error, not as a failed check, and the script goes on
            // with this step's action and the steps after it.
            if (!holds) {
                recordError("script", "wait timed out after " + std::to_string(step.limitMs) + " ms: " + step.label,
                            app);
            }
            endWait(s);
            // Step is a reference into the queue, so its content is moved out before pop_front
            // destroys the element.
            Step taken = std::move(step);
            s.steps.pop_front();
            if (taken.action) {
                runAction(s, taken, app);
            }
        } else {
            // Taken off the queue before it runs, so a turn started from inside the action would
            // not run it twice. A check without a predicate counts as failed.
            Step taken = std::move(step);
            s.steps.pop_front();
            if (taken.kind == Step::Kind::Action) {
                runAction(s, taken, app);
            } else if (!taken.holds || !taken.holds(app)) {
                recordFailed(s, taken.label + ": check failed");
            }
        }
    } else if (!s.idleDone) {
        // Set before the call, so that the callback is not entered again if it throws or asks for
        // input itself.
        s.idleDone = true;
        if (s.idle) {
            s.idle(app);
        }
    } else if (standin::desktop::running()) {
        // On the desktop a person (or a test's pointer) goes on from here.
        return false;
    } else if (!s.quitQueued) {
        s.quitQueued = true;
        queueReturnId(app, static_cast<ULONG>(MUIV_Application_ReturnID_Quit));
    } else {
        recordError("script", "the program asked for input again after the script's quit", app);
        throw Stalled();
    }
    if (mask) {
        // True promises the loop a prompt return: with its own signal set, the application's next
        // Wait on that bit does not block.
        Signal(self, mask);
    }
    return true;
}

void scriptApplicationGone(Object *app)
{
    ScriptState &s = state();
    if (!s.installed || s.app != app) {
        return;
    }
    // Stops the ticker first, so that it no longer signals for an application that is going away.
    endWait(s);
    if (!s.steps.empty()) {
        recordError("script",
                    std::to_string(s.steps.size()) + " step(s) left when the application was disposed, the first: " +
                        s.steps.front().label,
                    app);
        s.steps.clear();
    }
    s.app = nullptr;
    s.installed = false;
}

}  // namespace detail

}  // namespace sim
