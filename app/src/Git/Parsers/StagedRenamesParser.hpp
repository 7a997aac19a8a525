#pragma once

#include <string>
#include <vector>

namespace Git::Parsers {

// One rename or copy of git's NUL-separated porcelain status: its letters,
// its new name and its old one.
struct StagedRename {
    char index = ' ';     // 'R' or 'C' when staged
    char workTree = ' ';  // 'R' or 'C' for one in the working tree only
    std::string newName;
    std::string oldName;
};

// git status --porcelain -z: "XY name", NUL-ended, followed for a rename or
// copy by its old name as an entry of its own.
class StagedRenamesParser {
public:
    StagedRenamesParser() = delete;

    // The renames and copies, in git's order; other entries are skipped.
    static std::vector<StagedRename> parse(const std::string& output);
};

}  // namespace Git::Parsers
