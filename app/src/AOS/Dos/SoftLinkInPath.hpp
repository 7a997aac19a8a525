#pragma once

#include <string>

namespace AOS::Dos {

// Looks at each drawer part of a path given relative to the drawer (as git
// or a listing gives it) without following links: true when none is a soft
// link. False with link set to the first link's path from the drawer
// ("Sub", "a/d") and IoErr() ERROR_IS_SOFT_LINK; false with link empty and
// the reason in IoErr() when the path cannot be looked at.
bool softLinkInPath(const std::string& drawer, const std::string& path, std::string& link);

}  // namespace AOS::Dos
