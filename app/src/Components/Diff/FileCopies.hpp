#pragma once

#include <string>

namespace Components::FileCopies {

// The clipboard texts of the diff headers' copy items, for a path relative
// to the current repository: the name after the last '/', the repository's
// directory with the path, and the path itself.
void copyFileName(const std::string& path);
void copyFullFilePath(const std::string& path);
void copyRelativeFilePath(const std::string& path);

}  // namespace Components::FileCopies
