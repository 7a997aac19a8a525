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
    signalHoldEnd_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(SignalHoldMs);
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
    if (master_.get() >= 0 && std::chrono::steady_clock::now() < signalHoldEnd_ &&
        ::tcgetpgrp(master_.get()) == signalledGroup_ && groupAtWork(signalledGroup_)) {
        return true;
    }
    signalledGroup_ = -1;
    return false;
}

}  // namespace standin::bridge
