#pragma once

#include <string>

namespace Components {

// Deletes an untracked file or drawer of the repository in the drawer,
// exactly as listed: a look-alike never stands in for it, nor does what a
// path beyond a symbolic link leads to (refused as RepositoryPathCheck
// says), nor a drawer that became a link after that check (the deletion
// walks the drawers without following links). The output log
// gets the call as an info line, or an error line with the platform's reason
// when it fails (a file that is gone, a drawer that is not empty), and then
// nothing else is touched. True when it was deleted.
bool deleteUntrackedFile(const std::string& repositoryDirectory, const std::string& path);

}  // namespace Components
