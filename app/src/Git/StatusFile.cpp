#include "Git/StatusFile.hpp"

#include <array>

namespace Git {

namespace {

// git's pairs for a path with a conflict: both letters together say
// "unmerged" (deleted by both, added by us, deleted by them, added by them,
// deleted by us, added by both, modified by both). Read letter by letter
// they would name a staged and a working-tree change that do not exist.
constexpr std::array<std::string_view, 7> UnmergedPairs = {"DD", "AU", "UD", "UA", "DU", "AA", "UU"};

bool isUnmergedPair(std::string_view letters)
{
    for (const std::string_view pair : UnmergedPairs) {
        if (letters == pair) {
            return true;
        }
    }
    return false;
}

}  // namespace

StatusFile::StatusFile(std::string_view file, std::string_view statusText)
    : file(file), statusText(statusText) {
    if (statusText.size() < 2) {
        return;
    }
    if (isUnmergedPair(statusText.substr(0, 2))) {
        // One change, waiting in the working tree for its resolution.
        workTreeStatus = FileStatus::Unmerged;
        return;
    }
    indexStatus = toFileStatus(statusText[0], true);
    workTreeStatus = toFileStatus(statusText[1], false);
    // A submodule's own letters for what is inside it: "m" modified
    // content, "?" untracked content beside a status of its own ("??" is an
    // untracked path). Either way its row is a change in the working tree.
    if (statusText[1] == 'm' || (statusText[1] == '?' && statusText[0] != '?')) {
        workTreeStatus = FileStatus::Modified;
    }
}

} // namespace Git
