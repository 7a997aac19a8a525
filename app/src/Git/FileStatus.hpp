#pragma once

#include <cstdint>
#include <string>

namespace Git {

// State of one changed file as git's status letters report it.
enum class FileStatus : std::uint32_t {
    None = 0,
    Added = 1,
    Modified = 2,
    Deleted = 3,
    Untracked = 4,
    Renamed = 5,
    Copied = 6,
    Unmerged = 7,
    TypeChanged = 8,
};

// One status letter of git's output; "?" means untracked only outside the
// index column.
FileStatus toFileStatus(char letter, bool indexColumn);

const std::string& fileStatusName(const FileStatus& status);
std::string fileStatusNames(const FileStatus& first, const FileStatus& second);
const std::string& fileStatusImage(const FileStatus& status);

// Colours as RRGGBB; empty for None.
std::string fileStatusColor(const FileStatus& status);
std::string fileStatusBackgroundColor(const FileStatus& status);
// MUI text-colour escape: ESC "P[" colour "]".
std::string fileStatusColorEscape(const FileStatus& status);
// MUI pen specs: "2:" followed by the colour three times.
std::string fileStatusPenSpec(const FileStatus& status);
std::string fileStatusBackgroundPenSpec(const FileStatus& status);

} // namespace Git
