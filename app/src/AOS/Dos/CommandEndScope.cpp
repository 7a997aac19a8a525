#include "AOS/Dos/CommandEndScope.hpp"

#include <dos/dostags.h>
#include <proto/exec.h>

namespace AOS::Dos {

CommandEndScope::~CommandEndScope()
{
    returnCode();
}

TagItem CommandEndScope::exitFunctionTag() const
{
    return {NP_ExitCode, reinterpret_cast<IPTR>(&CommandEndScope::commandEnded)};
}

TagItem CommandEndScope::exitDataTag() const
{
    return {NP_ExitData, reinterpret_cast<IPTR>(this)};
}

TagItem CommandEndScope::silenceEndedTag()
{
    return {SYS_HostQuietEnded, reinterpret_cast<IPTR>(&silenceEnded)};
}

bool CommandEndScope::endedBySilence()
{
    returnCode();
    return silenceEnded != 0;
}

LONG CommandEndScope::returnCode()
{
    if (pending) {
        Wait(signal.mask());
        pending = false;
    }
    return code;
}

// Runs on the command's process: the last it does with this object is the
// signal, after which the waiting owner may go on and end it.
void CommandEndScope::commandEnded(LONG returnCode, IPTR data)
{
    auto* self = reinterpret_cast<CommandEndScope*>(data);
    self->code = returnCode;
    Signal(self->signal.task(), self->signal.mask());
}

}  // namespace AOS::Dos
