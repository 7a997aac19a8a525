/*
 * Tries the entries of PATH in order and gives back the first candidate that access() finds
 * executable, or an empty string.
 */
#include "OnPath.hpp"

#include <cstdlib>

#include <unistd.h>

namespace xtest {

std::string onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        const std::size_t colon = dirs.find(':', at);
        const std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        // An empty entry stands for the current directory: "/bin::/usr" tries "/bin/name",
        // "./name", then "/usr/name".
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return "";
}

}  // namespace xtest
