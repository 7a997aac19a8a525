#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Git/Log.hpp"

namespace Git::Parsers {

// The four-line log records (hash, author, date, subject) of the history
// query.
class LogParser {
public:
    LogParser() = delete;

    // One record per complete group of four lines, each ended by a line
    // break; an incomplete last group is dropped. trace (when not null)
    // receives each record.
    static std::vector<Log> parse(const std::string& output, std::ostream* trace);
};

}  // namespace Git::Parsers
