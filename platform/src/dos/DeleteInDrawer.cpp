/*
 * Deletes files and empty drawers by a path relative to a drawer, going down one name at a time
 * from open descriptors, so that a link inside the path is never followed and ".." cannot climb
 * out. DeleteInDrawer opens its drawer for a single deletion, while OpenDeletionDrawer returns a
 * handle that DeleteInOpenedDrawer and DeletionDrawerKey use until CloseDeletionDrawer frees it.
 * Both ways of deleting end in deleteBelow. Failures leave their reason in IoErr, and a finished
 * deletion sets it to 0.
 */
#include <dos/deleteindrawer.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dos/dos.h>

#include "dos/DosInternal.h"
#include "dos/DrawerKey.h"
#include "dos/FileHandle.h"

namespace {

LONG refuseDeletion(LONG code)
{
    standin::dos::setIoErr(code);
    return DOSFALSE;
}

// The drawer held open while the walk goes on below it.
class DrawerDescriptor {
public:
    explicit DrawerDescriptor(int fd) : fd_(fd) {}
    DrawerDescriptor(const DrawerDescriptor&) = delete;
    DrawerDescriptor& operator=(const DrawerDescriptor&) = delete;
    // The source is left with -1, which close() skips, so the descriptor has one owner and is
    // closed once.
    DrawerDescriptor(DrawerDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DrawerDescriptor& operator=(DrawerDescriptor&& other) noexcept
    {
        if (this != &other) {
            // In deleteBelow's walk this is where the parent's descriptor is closed, once its
            // child is open.
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~DrawerDescriptor() { close(); }

    int fd() const { return fd_; }

private:
    void close()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int fd_;
};

// The names of the path; empty when one would leave the drawer or stay on
// it ("", "." or ".."). A last "/" marks the path as a drawer.
std::vector<std::string> namesBelow(std::string path)
{
    // Just one slash is dropped: "a/b/" gives "a" and "b", but "a//" keeps an empty name and is
    // refused, as are "/a" and "a//b".
    if (path.ends_with('/')) {
        path.pop_back();
    }
    std::vector<std::string> names;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (name.empty() || name == "." || name == "..") {
            return {};
        }
        names.push_back(std::move(name));
        if (slash == std::string::npos) {
            return names;
        }
        from = slash + 1;
    }
}

// Why a drawer part could not be opened as a drawer without following a
// link: a link is named as one.
LONG partFailure(int parent, const std::string& name, int error)
{
    // Opening a link with O_NOFOLLOW can fail as ELOOP or ENOTDIR, and a plain file gives ENOTDIR
    // too, so a second look tells them apart. The error was passed by value, so fstatat may
    // overwrite errno.
    struct stat status {};
    if ((error == ELOOP || error == ENOTDIR) && ::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        return ERROR_IS_SOFT_LINK;
    }
    return standin::dos::errnoToIoErr(error);
}

// The drawer opened for deletions; its descriptor closes with it.
struct OpenedDrawer {
    DrawerDescriptor drawer;
};

// Opens the drawer's host path, the last name without following a link.
int openDrawerItself(std::string hostPath, LONG& failure)
{
    // A slash left at the end would make the last name empty: "/a/b/" must become "/a/b" to split
    // into parent "/a" and name "b".
    while (hostPath.size() > 1 && hostPath.back() == '/') {
        hostPath.pop_back();
    }
    const std::size_t slash = hostPath.rfind('/');
    // Here there is no parent to split off, so the path is opened as it stands.
    if (hostPath == "/" || slash == std::string::npos) {
        const int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        failure = fd < 0 ? standin::dos::errnoToIoErr(errno) : 0;
        return fd;
    }
    const std::string parentPath = slash == 0 ? std::string("/") : hostPath.substr(0, slash);
    const std::string name = hostPath.substr(slash + 1);
    const DrawerDescriptor parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.fd() < 0) {
        failure = standin::dos::errnoToIoErr(errno);
        return -1;
    }
    // O_NOFOLLOW covers just the last name; links in the parent's path were followed when the
    // parent was opened.
    const int fd = ::openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    failure = fd < 0 ? partFailure(parent.fd(), name, errno) : 0;
    return fd;
}

// Expects an open drawer descriptor, which stays the caller's: the walk runs on a duplicate, so it
// can close each level as it descends.
LONG deleteBelow(int drawer, CONST_STRPTR path)
{
    if (path == nullptr) {
        return refuseDeletion(ERROR_REQUIRED_ARG_MISSING);
    }
    const std::vector<std::string> names = namesBelow(path);
    if (names.empty()) {
        return refuseDeletion(ERROR_INVALID_COMPONENT_NAME);
    }
    DrawerDescriptor current(::fcntl(drawer, F_DUPFD_CLOEXEC, 0));
    if (current.fd() < 0) {
        return refuseDeletion(standin::dos::errnoToIoErr(errno));
    }
    // Stops before the last name, which is unlinked and not opened: for "a/b/c" this opens "a",
    // then "b" inside it, and "c" is removed from "b".
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        DrawerDescriptor next(
            ::openat(current.fd(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd() < 0) {
            return refuseDeletion(partFailure(current.fd(), names[i], errno));
        }
        current = std::move(next);
    }
    // unlinkat never follows a link in the last name; a drawer is removed
    // as one only when it is one there.
    const char* last = names.back().c_str();
    if (::unlinkat(current.fd(), last, 0) != 0) {
        // errno is kept before the second call can change it. A first failure other than EISDIR
        // skips that call and is reported itself; otherwise the reason comes from removing the
        // drawer, which must be empty.
        const bool drawerThere = errno == EISDIR;
        if (!drawerThere || ::unlinkat(current.fd(), last, AT_REMOVEDIR) != 0) {
            return refuseDeletion(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIRECTORY_NOT_EMPTY
                                                                 : standin::dos::errnoToIoErr(errno));
        }
    }
    standin::dos::setIoErr(0);
    return DOSTRUE;
}

}  // namespace

LONG DeleteInDrawer(CONST_STRPTR drawer, CONST_STRPTR path)
{
    using standin::dos::Resolved;
    if (drawer == nullptr || path == nullptr) {
        return refuseDeletion(ERROR_REQUIRED_ARG_MISSING);
    }
    const Resolved resolved = standin::dos::resolve(drawer);
    if (resolved.kind != Resolved::Host) {
        return refuseDeletion(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
    }
    // Checked before the drawer is opened, so a bad path is reported as such even when the drawer
    // is missing too.
    if (namesBelow(path).empty()) {
        return refuseDeletion(ERROR_INVALID_COMPONENT_NAME);
    }
    // A link as the drawer's own last name is followed here, whereas OpenDeletionDrawer refuses
    // it.
    const DrawerDescriptor opened(::open(resolved.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd() < 0) {
        return refuseDeletion(standin::dos::errnoToIoErr(errno));
    }
    return deleteBelow(opened.fd(), path);
}

// The caller owns the result and gives it back through CloseDeletionDrawer. The handle stays on
// the drawer opened here even if its path is renamed or replaced later.
APTR OpenDeletionDrawer(CONST_STRPTR drawer)
{
    using standin::dos::Resolved;
    if (drawer == nullptr) {
        refuseDeletion(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    const Resolved resolved = standin::dos::resolve(drawer);
    if (resolved.kind != Resolved::Host) {
        refuseDeletion(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
        return nullptr;
    }
    LONG failure = 0;
    DrawerDescriptor fd(openDrawerItself(resolved.hostPath, failure));
    if (fd.fd() < 0) {
        refuseDeletion(failure);
        return nullptr;
    }
    standin::dos::setIoErr(0);
    return new OpenedDrawer{std::move(fd)};
}

LONG DeleteInOpenedDrawer(APTR opened, CONST_STRPTR path)
{
    if (opened == nullptr) {
        return refuseDeletion(ERROR_REQUIRED_ARG_MISSING);
    }
    return deleteBelow(static_cast<const OpenedDrawer*>(opened)->drawer.fd(), path);
}

// Null is accepted and does nothing; the handle must not be used afterwards.
void CloseDeletionDrawer(APTR opened)
{
    // Made by OpenDeletionDrawer, which handed its ownership to the caller.
    const std::unique_ptr<OpenedDrawer> owned(static_cast<OpenedDrawer*>(opened));
}

// The key is taken from the descriptor and not from a path, so it names the very drawer the
// deletions work in.
LONG DeletionDrawerKey(APTR opened, STRPTR key, LONG size)
{
    if (opened == nullptr) {
        return refuseDeletion(ERROR_REQUIRED_ARG_MISSING);
    }
    return standin::dos::copyDrawerKey(standin::dos::drawerKey(static_cast<const OpenedDrawer*>(opened)->drawer.fd()),
                                       key, size)
               ? DOSTRUE
               : DOSFALSE;
}
