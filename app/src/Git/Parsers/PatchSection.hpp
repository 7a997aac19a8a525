#pragma once

#include <optional>
#include <string>

namespace Git::Parsers {

// The section of one file in a patch of many: from its "diff --git " line
// up to the next such line, or to the end. A section is the file's when its
// line is exactly "diff --git a/<path> b/<path>", or that in git's quoted
// form (both names C-quoted); a rename's (or copy's) section when its
// "rename to" ("copy to") line names the path as the new one. A line that
// merely ends in " b/<path>" names another file ("a b/z.txt" is not
// "z.txt"). Nothing when no section is the path's.
std::optional<std::string> patchSection(const std::string& patch, const std::string& path);

}  // namespace Git::Parsers
