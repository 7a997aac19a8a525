#pragma once

#include <string>

namespace Components {

// Whether restoring a tracked path from HEAD would destroy what stands at
// its place on disk. git's checkout makes room for the path without asking:
// it removes a drawer at the path with everything in it, and a file or link
// where one of the path's drawers belongs. Such a place is taken when the
// drawer holds a file or a link at any depth (an empty drawer, or one with
// empty drawers only, loses nothing), and always where a drawer part is a
// file or a link. The path's own entry (a file or a link) is the tracked
// file's content unless untrackedAtPath says it is an untracked file of
// its own (at a path the index does not hold, listed as untracked or
// ignored). A place that cannot be looked at counts as taken.
bool untrackedInTheWay(const std::string& repositoryDirectory, const std::string& path, bool untrackedAtPath);

}  // namespace Components
