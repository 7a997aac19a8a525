#ifndef STANDIN_DOS_SHELL_NEWSHELL_H
#define STANDIN_DOS_SHELL_NEWSHELL_H

// The shell's built-in "newshell CONSOLE [FROM script]" (the keyword
// without regard to case): a Linux shell on a pseudo-terminal whose input
// and output go through the console CONSOLE (dos/bridge/Bridge.h), started
// in the command's directory. The start-up script is a DOS path relative to
// that directory; the shell reads it as it starts. Returns 0 once the
// bridge has opened the console, else 20 with the reason in IoErr (and a
// line on the error stream).

#include "dos/shell/Shell.h"

namespace standin::shell {

int newShellCommand(const CommandLine& command, const Context& context);

}  // namespace standin::shell

#endif
