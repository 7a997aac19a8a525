#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {

// One captured stream of a command run.
struct ExecutionOutput {
    std::string text;           // unchanged; empty when only white space came
    bool hasErrorLine = false;  // a line (output) or the text (error) begins with an error prefix
    bool failed = false;        // output half only: return code above 9 (an unknown command too), or nothing ran;
                                // for git the runner also counts the codes 1 to 9
    LONG returnCode = 0;        // output half only: the shell's return code of the command
};

// The outcome of one command run: its standard output, then its error stream.
struct ExecutionResult {
    ExecutionOutput output;
    ExecutionOutput error;
    // The shell ended the command's host programs because their network
    // peer sent nothing for the time a HostSilenceLimit allows (told by the
    // shell, not read from any text).
    bool endedBySilence = false;
    // The identity of the drawer the command ran in where it was held for
    // it (HeldDrawer::key()); empty otherwise.
    std::string drawer;
};

}  // namespace AOS::Dos
