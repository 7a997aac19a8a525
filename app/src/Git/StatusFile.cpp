#include "Git/StatusFile.hpp"

namespace Git {

StatusFile::StatusFile(const std::string& file, const std::string& statusText)
    : file(file), statusText(statusText) {
    if (statusText.size() >= 2) {
        indexStatus = toFileStatus(statusText[0], true);
        workTreeStatus = toFileStatus(statusText[1], false);
    }
}

} // namespace Git
