// The Unix emulation's public semaphore, as far as the terminal page needs
// it: SIGWINCH posted on the GUI task while a terminal gadget notifies a
// size change stores that gadget's size for the task and signals it.

#include <libraries/ixemul.h>
#include <libraries/mui_terminal.h>
#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/ixemul.h>

#include <map>
#include <mutex>

#include "mui/Toolkit.h"

namespace standin::ixemul {

namespace {

struct Target {
    TerminalSize size;
    ULONG signals = 0;
};

struct State {
    std::mutex mutex;
    std::map<struct Task *, Target> targets;
    IxemulSemaphore semaphore{};
    bool published = false;
};

State &state()
{
    static State *s = new State;  // lives until exit, as the public list does
    return *s;
}

void postSignal(struct Task *task, LONG signal)
{
    if (signal != IXEMUL_SIGWINCH || !task || !taskAlive(task)) {
        return;
    }
    Object *terminal = sim::detail::notifyingObject();
    if (!terminal || !sim::detail::isA(terminal, MUIC_PowerTerm)) {
        return;
    }
    const LONG columns = sim::detail::low32(sim::detail::readAttr(terminal, MUIA_Terminal_Columns));
    const LONG rows = sim::detail::low32(sim::detail::readAttr(terminal, MUIA_Terminal_Rows));
    ULONG signals = 0;
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        Target &target = s.targets[task];
        target.size.columns = columns;
        target.size.rows = rows;
        ++target.size.reports;
        signals = target.signals;
    }
    if (signals) {
        Signal(task, signals);
    }
}

}  // namespace

void publish()
{
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.published) {
            return;
        }
        s.published = true;
    }
    s.semaphore.semaphore.ss_Link.ln_Name = const_cast<char *>(IXEMUL_SEMAPHORE_NAME);
    s.semaphore.postSignal = &postSignal;
    AddSemaphore(&s.semaphore.semaphore);
}

void withdraw()
{
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.published) {
            return;
        }
        s.published = false;
    }
    RemSemaphore(&s.semaphore.semaphore);
}

void setResizeSignals(struct Task *task, ULONG signals)
{
    std::lock_guard lock(state().mutex);
    state().targets[task].signals = signals;
}

TerminalSize storedSize(struct Task *task)
{
    std::lock_guard lock(state().mutex);
    auto found = state().targets.find(task);
    return found == state().targets.end() ? TerminalSize{} : found->second.size;
}

void forget(struct Task *task)
{
    std::lock_guard lock(state().mutex);
    state().targets.erase(task);
}

}  // namespace standin::ixemul
