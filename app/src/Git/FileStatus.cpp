/*
 * Turns git's status letters into FileStatus values, and those into names, images and colours for
 * display. Names and images are looked up by the enum's number through indexOf, colours are chosen
 * by switch, and the escape and pen strings are built from the colours.
 */
#include "Git/FileStatus.hpp"

#include <array>

#include "Core/Images.hpp"

namespace Git {

namespace {

constexpr std::size_t StatusCount = 9;

// Keeps lookups inside the tables: a number outside the enum, such as 9, falls back to 0, the
// entry of None.
std::size_t indexOf(const FileStatus& status) {
    const auto value = static_cast<std::size_t>(status);
    return value < StatusCount ? value : 0;
}

// Built on first use so that static initialisers of other files may ask too.
const std::array<std::string, StatusCount>& names() {
    // The position is the enum's number: Renamed is 5, so it stands sixth. A new status needs its
    // entry here and a larger StatusCount, or it is shown as "--".
    static const std::array<std::string, StatusCount> table = {
        "--",       "Added",  "Modified", "Deleted",    "Untracked",
        "Renamed",  "Copied", "Unmerged", "TypeChanged",
    };
    return table;
}

} // namespace

FileStatus toFileStatus(char letter, bool indexColumn) {
    switch (letter) {
    case 'A':
        return FileStatus::Added;
    case 'M':
        return FileStatus::Modified;
    case 'D':
        return FileStatus::Deleted;
    case '?':
        return indexColumn ? FileStatus::None : FileStatus::Untracked;
    case 'R':
        return FileStatus::Renamed;
    case 'C':
        return FileStatus::Copied;
    case 'U':
        return FileStatus::Unmerged;
    case 'T':
        return FileStatus::TypeChanged;
    default:
        return FileStatus::None;
    }
}

const std::string& fileStatusName(const FileStatus& status) {
    return names()[indexOf(status)];
}

std::string fileStatusNames(const FileStatus& first, const FileStatus& second) {
    return fileStatusName(first) + fileStatusName(second);
}

const std::string& fileStatusImage(const FileStatus& status) {
    // Images::Status must follow the enum's order as well, with entries for 0 to 8.
    return Images::Status[indexOf(status)];
}

std::string fileStatusColor(const FileStatus& status) {
    switch (status) {
    case FileStatus::Added:
    case FileStatus::Untracked:
        return "00FF00";
    case FileStatus::Modified:
        return "FFFF00";
    case FileStatus::Deleted:
    case FileStatus::Unmerged:
    case FileStatus::TypeChanged:
        return "FF0000";
    case FileStatus::Renamed:
    case FileStatus::Copied:
        return "0000FF";
    default:
        return {};
    }
}

std::string fileStatusBackgroundColor(const FileStatus& status) {
    switch (status) {
    case FileStatus::Added:
    case FileStatus::Untracked:
        return "005500";
    case FileStatus::Modified:
        return "555500";
    case FileStatus::Deleted:
    case FileStatus::Unmerged:
    case FileStatus::TypeChanged:
        return "550000";
    case FileStatus::Renamed:
    case FileStatus::Copied:
        return "000055";
    default:
        return {};
    }
}

std::string fileStatusColorEscape(const FileStatus& status) {
    return "\x1bP[" + fileStatusColor(status) + "]";
}

namespace {

std::string penSpec(const std::string& colour) {
    // One colour fills all three components: Added gives "2:00FF00,00FF00,00FF00".
    return "2:" + colour + "," + colour + "," + colour;
}

} // namespace

std::string fileStatusPenSpec(const FileStatus& status) {
    return penSpec(fileStatusColor(status));
}

std::string fileStatusBackgroundPenSpec(const FileStatus& status) {
    return penSpec(fileStatusBackgroundColor(status));
}

} // namespace Git
