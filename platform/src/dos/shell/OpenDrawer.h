#ifndef STANDIN_DOS_SHELL_OPENDRAWER_H
#define STANDIN_DOS_SHELL_OPENDRAWER_H

// The shell's built-in "open DRAWER": shows a drawer in the host's file
// manager. The drawer's host path goes, as one argument, to xdg-open where
// the host has one (never to a host program named "open": on some hosts that
// is something else). A name that is no drawer is refused with return code
// 20. Tests read what was opened, or keep anything from starting, through
// standin/drawers.h.

#include "dos/shell/Shell.h"

namespace standin::shell {

int openDrawer(const CommandLine& command, const Context& context);

}  // namespace standin::shell

#endif
