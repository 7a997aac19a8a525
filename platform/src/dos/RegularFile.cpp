// Plain files only (dos/regularfile.h): opened, created and replaced without
// following a link at the name, and without waiting on a FIFO.

#include "dos/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "dos/DosInternal.h"
#include "dos/FileHandle.h"

using namespace standin::dos;

namespace {

// O_NOFOLLOW makes a link fail to open; O_NONBLOCK keeps the open of a FIFO
// without a writer from waiting for one.
constexpr int SafeFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The host path of a name on a file system, or 0 with IoErr set.
bool hostPathOf(CONST_STRPTR name, std::string& hostPath) {
    if (!name) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return false;
    }
    const Resolved resolved = resolve(name);
    if (resolved.kind != Resolved::Host) {
        setIoErr(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
        return false;
    }
    hostPath = resolved.hostPath;
    return true;
}

// The reason for a host path that is no plain file: a link, another kind of
// object, or none at all (0).
LONG notPlainReason(const std::string& hostPath) {
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR ? ERROR_OBJECT_NOT_FOUND : errnoToIoErr(errno);
    if (S_ISLNK(status.st_mode)) return ERROR_IS_SOFT_LINK;
    if (!S_ISREG(status.st_mode)) return ERROR_OBJECT_WRONG_TYPE;
    return 0;
}

// A word no other caller of this process is given; across processes the
// exclusive create tells a taken one.
std::string uniqueWord() {
    static std::atomic<unsigned long> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}() ^ (static_cast<unsigned long long>(getpid()) << 32)};
    char word[48];
    std::snprintf(word, sizeof word, "%lx-%lu-%08llx", static_cast<unsigned long>(getpid()), ++counter,
                  static_cast<unsigned long long>(random() & 0xffffffffULL));
    return word;
}

bool copyName(const std::string& name, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0 || name.size() >= static_cast<std::size_t>(length)) {
        setIoErr(ERROR_LINE_TOO_LONG);
        return false;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

BPTR OpenRegularFile(CONST_STRPTR name) {
    std::string hostPath;
    if (!hostPathOf(name, hostPath)) return 0;
    const int fd = ::open(hostPath.c_str(), O_RDONLY | SafeFlags);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP || error == ENXIO) {
            const LONG reason = notPlainReason(hostPath);
            setIoErr(reason != 0 ? reason : errnoToIoErr(error));
        } else {
            setIoErr(error == EACCES ? ERROR_READ_PROTECTED : errnoToIoErr(error));
        }
        return 0;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    // Reads of a plain file never wait: blocking mode is what the handle's
    // reads expect.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    setIoErr(0);
    return makeHandle(std::make_unique<HostFileObject>(fd, hostPath));
}

BPTR OpenNewFileBeside(CONST_STRPTR name, STRPTR buffer, LONG length) {
    std::string hostPath;
    if (!hostPathOf(name, hostPath)) return 0;
    // The bits of the plain file it is to replace, from its creation on: the
    // new text of a private file is never open to others. Without one, the
    // usual bits for a new file.
    struct stat old {};
    const bool replacing = lstat(hostPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string suffix = "." + uniqueWord() + ".new";
        const std::string newName = std::string(name) + suffix;
        if (!copyName(newName, buffer, length)) return 0;
        const std::string newHostPath = hostPath + suffix;
        const int fd = ::open(newHostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | SafeFlags, mode);
        // The mask may have taken bits away (never added any): the old
        // file's bits are given back whole before a byte is written.
        if (fd >= 0 && replacing && fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(newHostPath.c_str());
            buffer[0] = '\0';
            setIoErr(errnoToIoErr(error));
            return 0;
        }
        if (fd >= 0) {
            setIoErr(0);
            return makeHandle(std::make_unique<HostFileObject>(fd, newHostPath));
        }
        if (errno != EEXIST) {
            const int error = errno;
            buffer[0] = '\0';
            setIoErr(error == ENOENT ? ERROR_DIR_NOT_FOUND : errnoToIoErr(error));
            return 0;
        }
    }
    buffer[0] = '\0';
    setIoErr(ERROR_OBJECT_EXISTS);
    return 0;
}

LONG ReplaceRegularFile(CONST_STRPTR from, CONST_STRPTR to) {
    std::string fromHost, toHost;
    if (!hostPathOf(from, fromHost) || !hostPathOf(to, toHost)) return DOSFALSE;
    // A link put there after this look is replaced, never written through.
    const LONG reason = notPlainReason(toHost);
    if (reason != 0 && reason != ERROR_OBJECT_NOT_FOUND) {
        setIoErr(reason);
        return DOSFALSE;
    }
    return replaceHostFile(fromHost, toHost) ? DOSTRUE : DOSFALSE;
}

LONG ReadLinkText(CONST_STRPTR name, STRPTR buffer, LONG length) {
    std::string hostPath;
    if (!hostPathOf(name, hostPath)) return -1;
    std::string target(4096, '\0');
    const ssize_t count = readlink(hostPath.c_str(), target.data(), target.size());
    if (count < 0) {
        setIoErr(errno == EINVAL ? ERROR_OBJECT_WRONG_TYPE : errno == ENOENT || errno == ENOTDIR ? ERROR_OBJECT_NOT_FOUND : errnoToIoErr(errno));
        return -1;
    }
    target.resize(static_cast<std::size_t>(count));
    if (!copyName(target, buffer, length)) return -1;
    setIoErr(0);
    return static_cast<LONG>(count);
}
