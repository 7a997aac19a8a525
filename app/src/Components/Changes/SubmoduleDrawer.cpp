#include "Components/Changes/SubmoduleDrawer.hpp"

#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/SoftLinkInPath.hpp"
#include "AOS/FileUtils.hpp"

namespace Components {

bool isSubmoduleDrawer(const std::string& repositoryDirectory, const std::string& path)
{
    // ".git" is a file in a submodule's drawer and a drawer in an older one.
    const std::string gitEntry = path + "/.git";
    std::string link;
    if (path.empty() || !AOS::Dos::softLinkInPath(repositoryDirectory, gitEntry, link)) {
        return false;
    }
    const AOS::Dos::LockScope entry(FileUtils::addPathSeparator(repositoryDirectory) + gitEntry, false,
                                    AOS::Dos::LockScope::Contents::Unread);
    return entry.lock != 0 && entry.examined;
}

}  // namespace Components
