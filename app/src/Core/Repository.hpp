#pragma once

#include <string>

// One entry of the repository list.
class Repository {
public:
    // Stored in the list file as "mock", "git", "github", "gitlab"; the kind
    // decides which git service serves the repository.
    enum class Kind : unsigned int {
        Mock = 0,
        Git = 1,
        GitHub = 2,
        GitLab = 3,
    };

    Repository(const std::string& name, const std::string& path, Kind kind);

    // "[0x<address>] Active=<0|1> Name=<name> Path=<path>", for debugging.
    std::string toString() const;

    std::string name;
    std::string path;  // the working tree's directory, a platform path
    Kind kind;
    bool active = false;  // set by RepositoryManagerCore on the current entry only
};
