#pragma once

#include <string_view>

#include "Git/FileStatus.hpp"

namespace Git {

// One line of the short status listing. The texts are views: a file of a
// parsed status views the status's own text (see StatusFileList), where its
// name ends with a NUL; a file made by hand views what it was made from,
// which must outlive it.
struct StatusFile {
    std::string_view file;
    std::string_view statusText; // the two letters XY, unchanged
    FileStatus indexStatus = FileStatus::None;
    FileStatus workTreeStatus = FileStatus::None;  // Unmerged for a conflict

    StatusFile(std::string_view file, std::string_view statusText);
};

} // namespace Git
