/*
 * Makes a path absolute by its first colon, consulting the current drawer only when no device or
 * volume name precedes it.
 */
#include "AOS/Dos/AbsolutePath.hpp"

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/FileUtils.hpp"

namespace AOS::Dos {

std::string absolutePath(const std::string& path)
{
    const std::size_t colon = path.find(':');
    if (colon != std::string::npos && colon > 0) {
        return path;
    }
    // The empty name locks the current drawer.
    const LockScope current("", false);
    const std::string currentName = current.lock != 0 ? Library::NameFromLock(current.lock) : std::string();
    if (currentName.empty()) {
        return {};
    }
    if (colon == 0) {
        // With "Work:Src/App" as the current drawer, ":Docs/a" keeps "Work:" and becomes
        // "Work:Docs/a".
        return currentName.substr(0, currentName.find(':') + 1) + path.substr(1);
    }
    return FileUtils::addPathSeparator(currentName) + path;
}

}  // namespace AOS::Dos
