#pragma once

#include <string>

#include "Git/FileStatus.hpp"

namespace Git {

// One line of the short status listing.
struct StatusFile {
    std::string file;
    std::string statusText; // the two letters XY, unchanged
    FileStatus indexStatus = FileStatus::None;
    FileStatus workTreeStatus = FileStatus::None;

    StatusFile(const std::string& file, const std::string& statusText);
};

} // namespace Git
