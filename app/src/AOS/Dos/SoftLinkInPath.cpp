#include "AOS/Dos/SoftLinkInPath.hpp"

#include <vector>

#include <dos/dos.h>
#include <dos/softlinkinpath.h>
#include <proto/dos.h>

namespace AOS::Dos {

bool softLinkInPath(const std::string& drawer, const std::string& path, std::string& link)
{
    link.clear();
    // Room for the whole path: the link is a part of it.
    std::vector<char> found(path.size() + 1, '\0');
    if (SoftLinkInPath(drawer.c_str(), path.c_str(), found.data(), static_cast<LONG>(found.size())) != 0) {
        return true;
    }
    if (IoErr() == ERROR_IS_SOFT_LINK) {
        link = found.data();
    }
    return false;
}

}  // namespace AOS::Dos
