#pragma once

#include <string>

namespace Git {

// One branch of a branch listing.
struct Branch {
    std::string name;
    bool current = false;
    bool remote = false;

    Branch(const std::string& name, bool current, bool remote)
        : name(name), current(current), remote(remote) {}
};

} // namespace Git
