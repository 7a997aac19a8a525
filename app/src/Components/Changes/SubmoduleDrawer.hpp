#pragma once

#include <string>

namespace Components {

// Whether the tracked path (relative to the repository's drawer) is a
// drawer holding a repository of its own: a submodule's working tree. git's
// restore of such a path sets its entry and leaves what is inside as it is,
// so nothing in it stands in the way. A path reached through a link is
// none.
bool isSubmoduleDrawer(const std::string& repositoryDirectory, const std::string& path);

}  // namespace Components
