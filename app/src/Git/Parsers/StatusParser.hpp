#pragma once

#include <ostream>
#include <string>

#include "Git/CurrentStatus.hpp"

namespace Git::Parsers {

// git's short status with its branch line ("## ").
class StatusParser {
public:
    StatusParser() = delete;

    // The status record of git's output; trace (when not null) receives the
    // branch summary and every file line. The output becomes the files'
    // text: it is rewritten in place, not copied (see StatusFileList).
    static CurrentStatus parse(std::string output, std::ostream* trace);
};

}  // namespace Git::Parsers
