#pragma once

#include <string>

#include "Git/FileStatus.hpp"

namespace Git {

// One file of a commit's change list.
struct DiffTreeFileStatus {
    std::string file;
    std::string statusText; // unchanged, such as "M" or "R100"
    FileStatus status = FileStatus::None;

    DiffTreeFileStatus(const std::string& file, const std::string& statusText);
};

} // namespace Git
