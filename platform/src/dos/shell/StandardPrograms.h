#ifndef STANDIN_DOS_SHELL_STANDARDPROGRAMS_H
#define STANDIN_DOS_SHELL_STANDARDPROGRAMS_H

// The programs every system of the platform has, provided by the command
// shell as starters (Shell.h) on the host's own programs:
//
//   multiview FILE   FILE in the host's default viewer (xdg-open).
//   SYS:Applications/Vessmark/Vessmark [FILE]
//                    the text editor: FILE in $VISUAL or else $EDITOR (its
//                    words split at blanks) in a terminal window when one is
//                    set, else with xdg-open; without FILE, the editor
//                    ($VISUAL, $EDITOR, else the host's default text editor)
//                    on an empty text in the current drawer.
//   cli              a terminal window (x-terminal-emulator, else xterm)
//                    running the user's shell in the current drawer.
//
// Host programs get FILE as one argument, its absolute host path (so that no
// name reads as an option), start in the command's directory and never go
// through a shell. Started with "run" they are not waited for; otherwise the
// command waits for the host program and fails (20) when it does.
//
// Each fails with return code 20 and one line on the error stream when FILE
// is missing ("NAME: FILE: object not found", IoErr set), when no display
// opens ("multiview: no display to show FILE"), or when the host lacks the
// program it needs.

#include <string>
#include <vector>

#include "dos/shell/Shell.h"

namespace standin::shell {

struct StandardProgram {
    std::string name;  // as a command names it
    Builtin run;
};

const std::vector<StandardProgram>& standardPrograms();

// How the text editor starts on this host, for a file given last or for
// none: the program's full path and its argument words (the first its own
// name), or why there is none.
struct EditorStart {
    std::string program;
    std::vector<std::string> arguments;
    std::string failure;  // "" when the editor can start
};

EditorStart editorStart(bool withFile);

}  // namespace standin::shell

#endif
