#include "dos/bridge/ShellBridge.h"

#include <unistd.h>

#include <proto/exec.h>

#include "dos/bridge/ShellSession.h"

namespace standin::bridge {

void ShellBridge::actOnBreaks(ULONG signals)
{
    refreshModes();
    // Both in one: the end of file first, so that the interrupt's flush
    // takes it if it was not read yet.
    if (signals & SIGBREAKF_CTRL_D) {
        apply(input_.endOfFile(modes_));
    }
    if (signals & SIGBREAKF_CTRL_C) {
        // As the interrupt character typed at a terminal: the typed-ahead
        // input goes (unless NOFLSH), SIGINT is sent, ^C is shown last.
        apply(input_.interrupt(modes_));
    }
    writeMaster();
}

void ShellBridge::interruptWithoutRead()
{
    // With no READ out, no line typed before the key is on its way, and the
    // next answer is to come: an interrupt acts now (the page dropped its
    // own lines), as one must while the shell's side reads nothing. An end
    // of file waits for the page's lines before it.
    if (ordering_ == Ordering::Told && !readOutstanding_ && (breaksPending_ & SIGBREAKF_CTRL_C)) {
        breaksPending_ &= ~SIGBREAKF_CTRL_C;
        actOnBreaks(SIGBREAKF_CTRL_C);
    }
}

void ShellBridge::holdInputAfterSignal(pid_t group)
{
    // A signal to the shell itself (at its prompt) holds nothing: it reads
    // what comes next either way.
    if (group <= 0 || group == shell_) {
        return;
    }
    signalledGroup_ = group;
    signalledAt_ = std::chrono::steady_clock::now();
    inputPollMs_ = FirstInputPollMs;
}

bool ShellBridge::inputHeldBySignal()
{
    if (signalledGroup_ <= 0) {
        return false;
    }
    // The job still holds the terminal and works on the signal (ending,
    // or running its handler): a line written now could be read by it.
    // Once it has gone, stopped, or gone back to sleep, what comes next
    // reads the line.
    const char* how = "the terminal closed";
    if (master_.get() >= 0) {
        const auto held = std::chrono::steady_clock::now() - signalledAt_;
        const bool holdsTerminal = ::tcgetpgrp(master_.get()) == signalledGroup_;
        const GroupActivity activity = holdsTerminal ? groupActivity(signalledGroup_) : GroupActivity::Idle;
        if (!holdsTerminal) {
            how = "the job left the terminal";
        } else if (activity == GroupActivity::Idle) {
            how = "the job was done with the signal";
        } else if (held >= std::chrono::milliseconds(activity == GroupActivity::Ending ? SignalEndingHoldMs
                                                                                         : SignalHoldMs)) {
            how = activity == GroupActivity::Ending ? "after the bound for an ending job"
                                                     : "after the bound for a job that runs on";
        } else {
            return true;
        }
    }
    lastWait().lastSignalHold = how;
    signalledGroup_ = -1;
    return false;
}

}  // namespace standin::bridge
