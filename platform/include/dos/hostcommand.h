#ifndef DOS_HOSTCOMMAND_H
#define DOS_HOSTCOMMAND_H

// Stand-in extension. The command shell (SystemTagList, Execute) runs a
// command as one of its built-in commands and the platform's own programs
// ("multiview", "SYS:Applications/Vessmark/Vessmark"), which read platform
// paths, or as a program of the host, found on the host's PATH or named by a
// path, which reads host paths only: a file handed to it is named by the
// form HostPath gives (dos/hostpath.h). IsHostCommand tells which the first
// command of the line starts, run in the drawer (a lock; 0 for the current
// drawer), "run" and "run DETACH" looked through. DOSTRUE for a host
// program; DOSFALSE for a built-in or the platform's program, and for a line
// that names nothing the shell could start.

#include <exec/types.h>

LONG IsHostCommand(CONST_STRPTR command, BPTR drawer);

#endif
