#include <dos/softlinkinpath.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include <dos/dos.h>

#include "dos/DosInternal.h"
#include "dos/FileHandle.h"

namespace {

LONG refuse(LONG code)
{
    standin::dos::setIoErr(code);
    return DOSFALSE;
}

// Every name of the path may be used below the drawer: none is "." or ".."
// (on the host they stay on the drawer or leave it) and none is empty (on
// the platform the parent drawer), but for the one after a last "/", which
// marks the path as a drawer. All are looked at before the walk, which stops
// at a part that does not exist.
bool namesStayBelow(const std::string& names)
{
    std::size_t from = 0;
    for (std::size_t slash = names.find('/'); slash != std::string::npos; slash = names.find('/', from)) {
        const std::string name = names.substr(from, slash - from);
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        from = slash + 1;
    }
    const std::string last = names.substr(from);
    return last != "." && last != "..";
}

}  // namespace

LONG SoftLinkInPath(CONST_STRPTR drawer, CONST_STRPTR path, STRPTR link, LONG size)
{
    using standin::dos::Resolved;
    if (link != nullptr && size > 0) {
        link[0] = '\0';
    }
    if (drawer == nullptr || path == nullptr) {
        return refuse(ERROR_REQUIRED_ARG_MISSING);
    }
    const Resolved resolved = standin::dos::resolve(drawer);
    if (resolved.kind != Resolved::Host) {
        return refuse(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
    }
    std::string host = resolved.hostPath == "/" ? std::string() : resolved.hostPath;
    const std::string names = path;
    if (!namesStayBelow(names)) {
        return refuse(ERROR_INVALID_COMPONENT_NAME);
    }
    std::size_t from = 0;
    for (std::size_t slash = names.find('/'); slash != std::string::npos; slash = names.find('/', from)) {
        host += "/" + names.substr(from, slash - from);
        struct stat status {};
        if (::lstat(host.c_str(), &status) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                break;
            }
            return refuse(standin::dos::errnoToIoErr(errno));
        }
        if (S_ISLNK(status.st_mode)) {
            if (link != nullptr && size > 0) {
                std::snprintf(link, static_cast<std::size_t>(size), "%s", names.substr(0, slash).c_str());
            }
            return refuse(ERROR_IS_SOFT_LINK);
        }
        from = slash + 1;
    }
    standin::dos::setIoErr(0);
    return DOSTRUE;
}
