#ifndef DOS_HOSTPATH_H
#define DOS_HOSTPATH_H

// Stand-in extension (see dos/README.md). On the platform, programs open platform paths
// ("PROGDIR:settings/x.json") with the C library and the C++ streams directly;
// on the host those only understand host paths. HostPath resolves a platform
// path as far as it exists (assigns, volumes, exact file names) and
// keeps the rest as written; "" for a name on a volume that is not there
// (an unknown one, or a T: that could not be made).

#include <string>
#include <exec/types.h>

std::string HostPath(CONST_STRPTR name);

#endif
