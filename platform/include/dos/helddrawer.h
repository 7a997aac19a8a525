#ifndef DOS_HELDDRAWER_H
#define DOS_HELDDRAWER_H

// Stand-in extension (see dos/README.md). A host program handed a drawer's
// host path finds whatever that path names when it looks, which may no
// longer be the drawer the caller checked: a name on the way may have gone
// or changed meanwhile. HoldDrawer opens the drawer (through links, as a
// host program's own look would go) and keeps it open until ReleaseDrawer.
// The host name it writes to hostName leads to that very drawer, for any
// program of the user's, for as long as the hold lasts, whatever becomes of
// the names on its path meanwhile; it holds no ":" (on Linux it is the
// holder's /proc/PID/fd/N).
//
// The hold, or 0 with the reason in IoErr(): ERROR_OBJECT_WRONG_TYPE for a
// name that is no drawer, ERROR_LINE_TOO_LONG when the host name does not
// fit in size, ERROR_NOT_IMPLEMENTED when the host gives no such names (no
// /proc, or the process's own entries are closed to its children).

#include <exec/types.h>

APTR HoldDrawer(CONST_STRPTR name, STRPTR hostName, LONG size);
// Ends a hold (0 does nothing).
void ReleaseDrawer(APTR hold);

#endif
