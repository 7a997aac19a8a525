#pragma once

#include <stdexcept>
#include <string>

namespace Git {

// The commit message could not be written to its file, so no commit was
// tried. Its text says which file and why, fit to be shown to the user.
class MessageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Git
