#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Git/Remote.hpp"

namespace Git::Parsers {

// Lines of "git remote --verbose": the name, a tab or blanks, the address
// (which may itself hold blanks), a blank and "(fetch)" or "(push)".
class RemoteParser {
public:
    RemoteParser() = delete;

    // Every remote line in git's order (each remote once per direction).
    // Lines of 3 characters or fewer are skipped; a longer line that lacks
    // one of the three fields makes the whole listing empty. trace (when not
    // null) receives "LINE>" and each line read.
    static std::vector<Remote> parse(const std::string& output, std::ostream* trace);
};

}  // namespace Git::Parsers
