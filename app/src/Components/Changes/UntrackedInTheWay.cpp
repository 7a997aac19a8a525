#include "Components/Changes/UntrackedInTheWay.hpp"

#include <vector>

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/SoftLinkInPath.hpp"
#include "AOS/FileUtils.hpp"

namespace Components {

namespace {

// Whether the drawer (relative to the repository's) holds a file or a link
// at any depth. Links are never followed: a link is content itself.
bool drawerHoldsContent(const std::string& repositoryDirectory, const std::string& drawer)
{
    const std::string place = FileUtils::addPathSeparator(repositoryDirectory) + drawer;
    const AOS::Dos::LockScope lock(place, false);
    if (lock.lock == 0 || !lock.examined || !lock.isDirectory) {
        return true;
    }
    if (lock.isEmpty) {
        return false;
    }
    if (!AOS::Dos::Library::ScanDirectory(place, "", true).empty()) {
        return true;
    }
    const std::vector<std::string> drawers = AOS::Dos::Library::ScanDirectory(place, "", false);
    if (drawers.empty()) {
        // Not empty, yet nothing could be listed.
        return true;
    }
    for (const std::string& name : drawers) {
        const std::string inner = drawer + "/" + name;
        std::string link;
        if (!AOS::Dos::softLinkInPath(repositoryDirectory, inner + "/", link) ||
            drawerHoldsContent(repositoryDirectory, inner)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool untrackedInTheWay(const std::string& repositoryDirectory, const std::string& path, bool untrackedAtPath)
{
    // With a "/" after it the path's own name is looked at too.
    std::string link;
    if (!AOS::Dos::softLinkInPath(repositoryDirectory, path + "/", link)) {
        return link != path || untrackedAtPath;
    }
    const std::string directory = FileUtils::addPathSeparator(repositoryDirectory);
    for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const AOS::Dos::LockScope part(directory + path.substr(0, slash), false);
        if (part.lock == 0) {
            // Nothing there, and so nothing beyond it either.
            return IoErr() != ERROR_OBJECT_NOT_FOUND;
        }
        if (!part.examined || !part.isDirectory) {
            return true;
        }
    }
    const AOS::Dos::LockScope at(directory + path, false);
    if (at.lock == 0) {
        return IoErr() != ERROR_OBJECT_NOT_FOUND;
    }
    if (!at.examined) {
        return true;
    }
    return at.isDirectory ? drawerHoldsContent(repositoryDirectory, path) : untrackedAtPath;
}

}  // namespace Components
