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
// Holds the drawer that name's last part lies in, found by name as
// HoldDrawer finds a drawer, and named as HoldDrawer names one.
APTR HoldParentOf(CONST_STRPTR name, STRPTR hostName, LONG size);
// Holds the drawer name's last part leads to in the held drawer parent (a
// hold of HoldParentOf(name)), through a link as HoldDrawer goes, named as
// HoldDrawer names a drawer. A drawer that is parent itself or one above it
// is refused (ERROR_OBJECT_WRONG_TYPE): no drawer lies inside itself.
APTR HoldDrawerIn(APTR parent, CONST_STRPTR name, STRPTR hostName, LONG size);
// Ends a hold (0 does nothing).
void ReleaseDrawer(APTR hold);
// A shared lock on the held drawer that keeps it open on its own: a command
// started with it as its current directory (NP_CurrentDir of SystemTagList)
// starts its host programs in that very drawer, not in whatever its names
// lead to by then. 0 with IoErr() when it cannot be made.
BPTR LockHeldDrawer(APTR hold);
// The held drawer's identity as a text, the same for every hold or opening
// of one drawer (DeletionDrawerKey); DOSFALSE when it does not fit in size.
LONG HeldDrawerKey(APTR hold, STRPTR key, LONG size);

#endif
