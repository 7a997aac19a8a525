#pragma once

#include <string>

namespace Components {

// The output log's account of an append to the repository's .gitignore:
// ".gitignore updated" and a refresh after one that worked, else the error
// line ".gitignore update failed!", followed by the reason when there is one.
void reportGitIgnoreUpdate(bool appended, const std::string& reason);

}  // namespace Components
