#pragma once

#include <string>

namespace Components {

// A path that git or a listing gave (a row of the changes list, the file a
// diff shows) is a file of the repository only when no drawer part of it,
// below the repository's drawer, is a symbolic link: through one (a drawer
// replaced by a link since the list was read) the platform's calls reach
// another file of the repository, or one outside it. git calls such a path
// "beyond a symbolic link" and refuses it; so does every action that reads,
// deletes, discards or hands over such a file.

// Why the path is refused, as an error line naming the link ("Sub/n.txt is
// beyond the symbolic link Sub: ..."), or the platform's reason when it
// cannot be looked at; empty when the path may be used.
std::string beyondLinkReason(const std::string& repositoryDirectory, const std::string& path);

// True when the path may be used; otherwise its reason is published as an
// error line of the output log and false returned.
bool checkRepositoryPath(const std::string& repositoryDirectory, const std::string& path);

}  // namespace Components
