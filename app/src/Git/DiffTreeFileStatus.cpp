#include "Git/DiffTreeFileStatus.hpp"

namespace Git {

DiffTreeFileStatus::DiffTreeFileStatus(const std::string& file, const std::string& statusText)
    : file(file), statusText(statusText) {
    // A rename or copy carries a similarity score behind its letter: None.
    if (statusText.size() == 1) {
        status = toFileStatus(statusText[0], false);
    }
}

} // namespace Git
