/*
 * Makes a path absolute, splits the part after the volume into a stack of names, and lets each
 * parent reference remove the latest one before the names are joined again.
 */
#include "AOS/Dos/ResolvedPath.hpp"

#include <vector>

#include "AOS/Dos/AbsolutePath.hpp"

namespace AOS::Dos {

std::string resolvedPath(const std::string& path)
{
    if (path.empty()) {
        return path;
    }
    const std::string absolute = absolutePath(path);
    const std::size_t colon = absolute.find(':');
    if (colon == std::string::npos) {
        return absolute;
    }
    const std::string rest = absolute.substr(colon + 1);
    std::vector<std::string> names;
    bool endsInSeparator = false;
    std::size_t at = 0;
    while (at < rest.size()) {
        if (rest[at] == '/') {
            // A "/" where a name could start: the parent drawer.
            if (names.empty()) {
                return absolute;
            }
            // In "Work:a/b//c" the first "/" after b ends that name and the second removes it,
            // which gives "Work:a/c".
            names.pop_back();
            ++at;
            endsInSeparator = false;
            continue;
        }
        const std::size_t slash = rest.find('/', at);
        const std::size_t end = slash == std::string::npos ? rest.size() : slash;
        names.push_back(rest.substr(at, end - at));
        // The "/" that ends a name only separates it from the next.
        endsInSeparator = slash != std::string::npos;
        at = slash == std::string::npos ? rest.size() : slash + 1;
    }
    std::string resolved = absolute.substr(0, colon + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        resolved += (i == 0 ? "" : "/") + names[i];
    }
    // "Work:a/b/" keeps its last "/", but in "Work:a/b//" the final "/" is a parent reference that
    // clears the flag, leaving "Work:a".
    if (endsInSeparator && !names.empty()) {
        resolved += '/';
    }
    return resolved;
}

}  // namespace AOS::Dos
