#pragma once

#include <string>

namespace Git {

// One line of the verbose remote listing; a remote gives one per direction.
struct Remote {
    std::string name;
    std::string url;
    std::string type; // "(fetch)" or "(push)", as git printed it

    Remote(const std::string& name, const std::string& url, const std::string& type)
        : name(name), url(url), type(type) {}
};

} // namespace Git
