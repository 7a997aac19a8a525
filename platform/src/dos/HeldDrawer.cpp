#include <dos/helddrawer.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dos/dos.h>

#include "dos/DosInternal.h"
#include "dos/FileHandle.h"

namespace {

// The open drawer a hold keeps.
struct DrawerHold {
    explicit DrawerHold(int fd) : fd(fd) {}
    ~DrawerHold() { ::close(fd); }
    DrawerHold(const DrawerHold&) = delete;
    DrawerHold& operator=(const DrawerHold&) = delete;

    const int fd;
};

APTR refuseHold(LONG code)
{
    standin::dos::setIoErr(code);
    return nullptr;
}

bool sameDrawer(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

APTR HoldDrawer(CONST_STRPTR name, STRPTR hostName, LONG size)
{
    using standin::dos::Resolved;
    if (hostName != nullptr && size > 0) {
        hostName[0] = '\0';
    }
    if (name == nullptr || hostName == nullptr) {
        return refuseHold(ERROR_REQUIRED_ARG_MISSING);
    }
    const Resolved resolved = standin::dos::resolve(name);
    if (resolved.kind != Resolved::Host) {
        return refuseHold(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
    }
    const int fd = ::open(resolved.hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return refuseHold(errno == ENOTDIR ? ERROR_OBJECT_WRONG_TYPE : standin::dos::errnoToIoErr(errno));
    }
    auto hold = std::make_unique<DrawerHold>(fd);
    // Another process reads the entry only while this one may be looked
    // at by its user's programs; and the name must lead to this drawer.
    const std::string entry = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    struct stat held {};
    struct stat named {};
    if (::prctl(PR_GET_DUMPABLE) != 1 || ::fstat(fd, &held) != 0 || ::stat(entry.c_str(), &named) != 0 ||
        !sameDrawer(held, named)) {
        return refuseHold(ERROR_NOT_IMPLEMENTED);
    }
    if (entry.size() >= static_cast<std::size_t>(size)) {
        return refuseHold(ERROR_LINE_TOO_LONG);
    }
    std::snprintf(hostName, static_cast<std::size_t>(size), "%s", entry.c_str());
    standin::dos::setIoErr(0);
    return hold.release();
}

void ReleaseDrawer(APTR hold)
{
    // Made by HoldDrawer, which handed its ownership to the caller.
    const std::unique_ptr<DrawerHold> owned(static_cast<DrawerHold*>(hold));
}
