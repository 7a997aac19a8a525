#pragma once

#include <string>

namespace Git {

// One entry of git's full command listing: a command, or a group heading.
struct SubCommand {
    std::string name;
    std::string description; // empty for a group heading
    bool group = false;

    SubCommand(const std::string& name, const std::string& description, bool group)
        : name(name), description(description), group(group) {}
};

} // namespace Git
