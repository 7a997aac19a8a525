#pragma once

#include <string>

namespace Components::FileCopies {

// The clipboard texts of the diff headers' copy items, in the order of
// their menus, for a path relative to the current repository.
enum class Kind {
    FileName,          // the name after the last '/'
    FullFilePath,      // the repository's directory with the path
    RelativeFilePath,  // the path itself
};

void copy(Kind kind, const std::string& path);

}  // namespace Components::FileCopies
