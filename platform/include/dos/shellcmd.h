#ifndef DOS_SHELLCMD_H
#define DOS_SHELLCMD_H

// The C library's system() of the platform runs its line through the DOS
// shell (SystemTagList with no tags, in the caller's current directory), not
// through the host's /bin/sh. Program code that includes this header reaches
// that shell with system(); the host C library's system() stays untouched
// for everything else.
//
// system(NULL) is non-zero (a shell is there); otherwise the command's return
// code, or -1 when nothing could be started.

#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

int StandinSystem(const char* command);

#ifdef __cplusplus
}
#endif

#define system(command) StandinSystem(command)

#endif
