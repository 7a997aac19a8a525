#ifndef DOS_SOFTLINKINPATH_H
#define DOS_SOFTLINKINPATH_H

// Stand-in extension. Lock, Open and DeleteFile go through a soft link in a
// path to what it leads to. A path that git or a listing gives (names
// relative to the repository's drawer, "/" between them) is a file of the
// repository only when no drawer part of it is a link: git calls such a
// path "beyond a symbolic link". SoftLinkInPath looks at each drawer part of
// path below the drawer, in turn and without following any link. The last
// name, the file itself, is not looked at (a link there is the repository's
// own entry); in a path ending in "/" (a drawer) every name is a drawer
// part.
//
// DOSTRUE when no drawer part is a soft link, also when a part does not
// exist (then nothing lies beyond it). DOSFALSE with IoErr()
// ERROR_IS_SOFT_LINK and the first link's path from the drawer ("Sub",
// "a/d") in link, cut to size; DOSFALSE with ERROR_INVALID_COMPONENT_NAME
// for an empty name inside the path or a name "." or ".." (a path that may
// leave the drawer), or with the reason when a part cannot be examined.

#include <exec/types.h>

LONG SoftLinkInPath(CONST_STRPTR drawer, CONST_STRPTR path, STRPTR link, LONG size);

#endif
