#pragma once

#include <optional>
#include <string>

namespace Components::Stash {

// The section of one file in a patch of many: from its "diff --git " line
// up to the next such line, or to the end. The file's line names it as
// "a/<path>" followed by a blank, or in git's quoted form ("a/<path>"
// C-quoted); a rename's line may name it as the new path ("b/<path>" at the
// line's end). Nothing when no section names the path.
std::optional<std::string> patchSection(const std::string& patch, const std::string& path);

}  // namespace Components::Stash
