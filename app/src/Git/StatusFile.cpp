#include "Git/StatusFile.hpp"

namespace Git {

StatusFile::StatusFile(std::string_view file, std::string_view statusText)
    : file(file), statusText(statusText) {
    if (statusText.size() >= 2) {
        indexStatus = toFileStatus(statusText[0], true);
        workTreeStatus = toFileStatus(statusText[1], false);
    }
}

} // namespace Git
