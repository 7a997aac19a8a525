/*
 * Keeps a drawer open by descriptor and gives the program a host name, this process's /proc entry
 * for that descriptor, which leads to the same drawer even when it is renamed or moved.
 * HoldDrawer, HoldParentOf and HoldDrawerIn each open a drawer their own way and end in
 * holdOpened, which checks the entry and makes the hold. The hold is an opaque pointer owned by
 * the caller: LockHeldDrawer and HeldDrawerKey borrow it, ReleaseDrawer ends it and closes the
 * descriptor.
 */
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
#include "dos/DrawerKey.h"
#include "dos/FileHandle.h"

namespace {

// The open drawer a hold keeps.
struct DrawerHold {
    // Takes over an open descriptor, which the destructor closes without a test; it must be valid.
    explicit DrawerHold(int fd) : fd(fd) {}
    ~DrawerHold() { ::close(fd); }
    // A copy would close the same descriptor twice.
    DrawerHold(const DrawerHold&) = delete;
    DrawerHold& operator=(const DrawerHold&) = delete;

    const int fd;
    std::string entry;  // its host name
};

// Sets IoErr() and returns the null that the holding calls give back on failure, so a refusal is
// one statement.
APTR refuseHold(LONG code)
{
    standin::dos::setIoErr(code);
    return nullptr;
}

bool sameDrawer(const struct stat& a, const struct stat& b)
{
    // An inode number is unique only within its file system, so the device is compared as well.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A hold of the open drawer fd, named by this process's entry for it.
APTR holdOpened(int fd, STRPTR hostName, LONG size)
{
    // From here on the descriptor belongs to the hold, and each refusal below closes it on return.
    // Callers must not close it themselves after this call.
    auto hold = std::make_unique<DrawerHold>(fd);
    // Another process reads the entry only while this one may be looked
    // at by its user's programs; and the name must lead to this drawer.
    hold->entry = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    struct stat held {};
    struct stat named {};
    if (::prctl(PR_GET_DUMPABLE) != 1 || ::fstat(fd, &held) != 0 || ::stat(hold->entry.c_str(), &named) != 0 ||
        !sameDrawer(held, named)) {
        return refuseHold(ERROR_NOT_IMPLEMENTED);
    }
    // The name needs a closing zero: "/proc/1234/fd/7" has 15 characters, so a size of 15 is
    // refused and 16 is enough.
    if (hold->entry.size() >= static_cast<std::size_t>(size)) {
        return refuseHold(ERROR_LINE_TOO_LONG);
    }
    std::snprintf(hostName, static_cast<std::size_t>(size), "%s", hold->entry.c_str());
    standin::dos::setIoErr(0);
    // Ownership passes to the caller, who gives it back through ReleaseDrawer.
    return hold.release();
}

}  // namespace

APTR HoldDrawer(CONST_STRPTR name, STRPTR hostName, LONG size)
{
    using standin::dos::Resolved;
    if (hostName != nullptr && size > 0) {
        // Emptied before anything can fail, so that a refusal does not leave an old name in the
        // caller's buffer.
        hostName[0] = '\0';
    }
    if (name == nullptr || hostName == nullptr) {
        return refuseHold(ERROR_REQUIRED_ARG_MISSING);
    }
    const Resolved resolved = standin::dos::resolve(name);
    if (resolved.kind != Resolved::Host) {
        return refuseHold(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
    }
    // O_PATH needs no read permission on the drawer itself, only the right to reach it;
    // O_DIRECTORY refuses a file with ENOTDIR.
    const int fd = ::open(resolved.hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR is caught here because errnoToIoErr would report it as a drawer not found.
        return refuseHold(errno == ENOTDIR ? ERROR_OBJECT_WRONG_TYPE : standin::dos::errnoToIoErr(errno));
    }
    return holdOpened(fd, hostName, size);
}

namespace {

// The host path of a name, without a trailing "/"; false (IoErr() set)
// when the name is no host path.
bool drawerHostPath(CONST_STRPTR name, std::string& path)
{
    using standin::dos::Resolved;
    const Resolved resolved = standin::dos::resolve(name);
    if (resolved.kind != Resolved::Host) {
        standin::dos::setIoErr(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
        return false;
    }
    path = resolved.hostPath;
    // "/a/b//" becomes "/a/b", so the text after the last slash is the entry's name. The root
    // keeps its only slash.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return true;
}

// Whether the drawer fd is the drawer above or one above that, up to the
// root.
bool isAtOrAbove(int fd, int above)
{
    struct stat drawer {};
    struct stat current {};
    if (::fstat(fd, &drawer) != 0 || ::fstat(above, &current) != 0) {
        // When the two cannot be compared, the answer is the one that makes the caller refuse.
        return true;
    }
    // The walk closes each descriptor it leaves, so it starts on a duplicate; the caller keeps the
    // original.
    int walking = ::fcntl(above, F_DUPFD_CLOEXEC, 0);
    bool found = false;
    while (walking >= 0 && !found) {
        // For the parent /a/b and a drawer that is /a, the first round compares /a/b, the second
        // compares /a and finds it.
        found = sameDrawer(drawer, current);
        const int up = ::openat(walking, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat next {};
        // The parent of the root is the root itself: when a step up arrives at the same drawer,
        // the walk is over.
        const bool top = up < 0 || ::fstat(up, &next) != 0 || sameDrawer(next, current);
        ::close(walking);
        walking = up;
        current = next;
        if (top) {
            break;
        }
    }
    if (walking >= 0) {
        ::close(walking);
    }
    return found;
}

}  // namespace

// Only the drawer around the name is opened; the last part is cut off as text.
APTR HoldParentOf(CONST_STRPTR name, STRPTR hostName, LONG size)
{
    if (hostName != nullptr && size > 0) {
        hostName[0] = '\0';
    }
    std::string path;
    if (name == nullptr || hostName == nullptr) {
        return refuseHold(ERROR_REQUIRED_ARG_MISSING);
    }
    if (!drawerHostPath(name, path)) {
        return nullptr;
    }
    const std::size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/", and a name without a slash gives the current directory.
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return refuseHold(errno == ENOTDIR ? ERROR_OBJECT_WRONG_TYPE : standin::dos::errnoToIoErr(errno));
    }
    return holdOpened(fd, hostName, size);
}

// Opens only the last part of the name, relative to the held parent's descriptor. The entry
// therefore comes from the drawer that is held, even if the path leads elsewhere by now.
APTR HoldDrawerIn(APTR parent, CONST_STRPTR name, STRPTR hostName, LONG size)
{
    if (hostName != nullptr && size > 0) {
        hostName[0] = '\0';
    }
    std::string path;
    if (parent == nullptr || name == nullptr || hostName == nullptr) {
        return refuseHold(ERROR_REQUIRED_ARG_MISSING);
    }
    if (!drawerHostPath(name, path)) {
        return nullptr;
    }
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const int above = static_cast<const DrawerHold*>(parent)->fd;
    // The root has no name in its parent: it is held as itself.
    const int fd = ::openat(above, last.empty() ? "." : last.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return refuseHold(errno == ENOTDIR ? ERROR_OBJECT_WRONG_TYPE : standin::dos::errnoToIoErr(errno));
    }
    // A link is followed by the open above and may lead to the parent or higher, which would make
    // a circle for a caller that walks down. The root case is left out because "." is the parent
    // itself and would match at once. The descriptor has no hold yet, so it is closed here.
    if (!last.empty() && isAtOrAbove(fd, above)) {
        ::close(fd);
        return refuseHold(ERROR_OBJECT_WRONG_TYPE);
    }
    return holdOpened(fd, hostName, size);
}

BPTR LockHeldDrawer(APTR hold)
{
    if (hold == nullptr) {
        standin::dos::setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return 0;
    }
    const auto* held = static_cast<const DrawerHold*>(hold);
    // The lock gets a descriptor of its own: UnLock closes that one and ReleaseDrawer closes the
    // hold's.
    const int fd = ::fcntl(held->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        standin::dos::setIoErr(standin::dos::errnoToIoErr(errno));
        return 0;
    }
    standin::dos::setIoErr(0);
    return standin::dos::makeHeldLock(held->entry, fd);
}

LONG HeldDrawerKey(APTR hold, STRPTR key, LONG size)
{
    if (hold == nullptr) {
        standin::dos::setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    // The key is made from the descriptor and not from a path, so it describes the drawer that is
    // held.
    return standin::dos::copyDrawerKey(standin::dos::drawerKey(static_cast<const DrawerHold*>(hold)->fd), key, size)
               ? DOSTRUE
               : DOSFALSE;
}

// A null hold is accepted and does nothing. Afterwards the host name handed out with the hold must
// no longer be used.
void ReleaseDrawer(APTR hold)
{
    // Made by HoldDrawer, which handed its ownership to the caller.
    const std::unique_ptr<DrawerHold> owned(static_cast<DrawerHold*>(hold));
}
