#pragma once

#include <string>

namespace Git {

// One entry of the stash list.
struct Stash {
    std::string id; // such as "stash@{0}"
    std::string message;
    // The stash's own commit, as listed; empty when the listing did not give
    // it. An id is positional and names another stash once one is made or
    // dropped: the commit tells them apart.
    std::string commit;

    Stash(const std::string& id, const std::string& message, const std::string& commit = std::string())
        : id(id), message(message), commit(commit) {}
};

} // namespace Git
