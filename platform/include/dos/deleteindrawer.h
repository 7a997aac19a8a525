#ifndef DOS_DELETEINDRAWER_H
#define DOS_DELETEINDRAWER_H

// Stand-in extension. DeleteFile goes through a soft link in a drawer part
// of its name to what it leads to, and a check of the parts before it
// (SoftLinkInPath) leaves a moment in which a drawer can be swapped for a
// link. DeleteInDrawer deletes path (names relative to drawer, "/" between
// them, as git or a listing gives them) by walking from drawer one drawer
// part at a time, each opened without following a link, and deleting the
// last name in the last drawer so opened: no link met on the way, at any
// moment, leads it out of drawer. The last name is deleted itself, a link
// as the link; a file, or a drawer when it is empty. A path ending in "/"
// names a drawer. drawer itself is reached as any name is.
//
// DOSTRUE when it was deleted. DOSFALSE with IoErr() ERROR_IS_SOFT_LINK when
// a drawer part is a soft link, ERROR_INVALID_COMPONENT_NAME for an empty
// name inside the path or a name "." or "..", ERROR_DIRECTORY_NOT_EMPTY for
// a drawer that is not, or the reason the host gives (ERROR_OBJECT_NOT_FOUND
// when a part is missing).

#include <exec/types.h>

LONG DeleteInDrawer(CONST_STRPTR drawer, CONST_STRPTR path);

// A drawer opened once for many deletions: each DeleteInOpenedDrawer walks
// from that very drawer as DeleteInDrawer does, whatever becomes of the
// drawer's names meanwhile. The drawer's own last name is never followed as
// a link (a drawer swapped for one is refused with ERROR_IS_SOFT_LINK);
// links in the drawers above it lead as usual. 0 with the reason in IoErr()
// when it cannot be opened; CloseDeletionDrawer(0) does nothing.
APTR OpenDeletionDrawer(CONST_STRPTR drawer);
LONG DeleteInOpenedDrawer(APTR opened, CONST_STRPTR path);
void CloseDeletionDrawer(APTR opened);
// The opened drawer's identity as a text, the same as HeldDrawerKey gives
// for a hold on that drawer (dos/helddrawer.h). DOSFALSE when it does not
// fit in size.
LONG DeletionDrawerKey(APTR opened, STRPTR key, LONG size);

#endif
