#ifndef PROTO_OPENURL_H
#define PROTO_OPENURL_H

// openurl.library. Open it with OpenLibrary(OPENURLNAME, OPENURLVER) into
// OpenURLBase before calling URL_OpenA.
//
// URL_OpenA hands the address, unchanged and as one argument, to the host's
// browser opener (xdg-open) when there is one, without waiting for it, and
// returns non-zero when the opener was started, 0 otherwise.

#include <exec/libraries.h>
#include <libraries/openurl.h>

extern struct Library* OpenURLBase;

ULONG URL_OpenA(CONST_STRPTR url, struct TagItem* tags);

#endif
