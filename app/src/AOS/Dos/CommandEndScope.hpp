#pragma once

#include <exec/types.h>
#include <utility/tagitem.h>

#include "AOS/Exec/SignalScope.hpp"

namespace AOS::Dos {

// Learns the return code of a command started in the background with
// SystemTagList, and whether the shell's silence watch ended it: the tags
// go into the command's tag list, and the shell calls back with the code
// once the command has ended. Once started() is
// called, the scope waits in its destructor for that call (the callback
// writes into this object), so no way out of the caller leaves it behind.
class CommandEndScope {
public:
    CommandEndScope() = default;
    ~CommandEndScope();

    CommandEndScope(const CommandEndScope&) = delete;
    CommandEndScope& operator=(const CommandEndScope&) = delete;

    // NP_ExitCode and NP_ExitData, to be put before the list's TAG_DONE.
    TagItem exitFunctionTag() const;
    TagItem exitDataTag() const;
    // SYS_HostQuietEnded: the shell sets the flag that endedBySilence reads.
    TagItem silenceEndedTag();

    // The command was started: the callback will come.
    void started() { pending = true; }
    // Waits for the command's end; its return code.
    LONG returnCode();
    // Waits for the command's end; whether the shell ended it for a silent
    // network peer (HostSilenceLimit).
    bool endedBySilence();

private:
    static void commandEnded(LONG code, IPTR data);

    Exec::SignalScope signal;
    LONG code = 0;
    LONG silenceEnded = 0;
    bool pending = false;
};

}  // namespace AOS::Dos
