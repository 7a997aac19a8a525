#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Git/SubCommand.hpp"

namespace Git::Parsers {

// git's full command listing ("git help -a").
class SubCommandParser {
public:
    SubCommandParser() = delete;

    // The first line (git's introduction) and lines of 3 characters or fewer
    // are skipped. An indented line is a command: its name up to the first
    // blank, then its description; any other line is a group heading. trace
    // (when not null) receives "LINE>" and every line read.
    static std::vector<SubCommand> parse(const std::string& output, std::ostream* trace);
};

}  // namespace Git::Parsers
