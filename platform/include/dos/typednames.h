#ifndef DOS_TYPEDNAMES_H
#define DOS_TYPEDNAMES_H

// Stand-in extension (see dos/README.md). Names are matched exactly: the
// host tells "a.txt" from "A.txt", and a name from git or a listing must
// never reach a look-alike. A name a person types on a shell page is another
// matter: the page is Latin-1 and the platform ignores case, so a task that
// resolves such names (a completion worker) says so, and from then on a name
// it gives that does not exist is found by its Latin-1 form or without
// regard to case, and a new name it makes in Latin-1 is made in UTF-8. Only
// the calling task changes; the task's setting before the call is returned.

#include <exec/types.h>

BOOL SetTypedNames(BOOL typed);

#endif
