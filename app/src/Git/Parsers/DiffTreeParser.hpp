#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Git/DiffTreeFileStatus.hpp"

namespace Git::Parsers {

// git diff-tree's name-status list: a status (letter, with a score for
// renames and copies), a tab and the path; renames and copies give the old
// and the new path, tab-separated.
class DiffTreeParser {
public:
    DiffTreeParser() = delete;

    // One record per line of 3 characters or more: the status letter and
    // the file (the new path of a rename or copy, quoted names decoded).
    static std::vector<DiffTreeFileStatus> parse(const std::string& output, std::ostream* trace);
};

}  // namespace Git::Parsers
