#pragma once

#include <string>

namespace Git {

// One entry of the stash list.
struct Stash {
    std::string id; // such as "stash@{0}"
    std::string message;

    Stash(const std::string& id, const std::string& message) : id(id), message(message) {}
};

} // namespace Git
