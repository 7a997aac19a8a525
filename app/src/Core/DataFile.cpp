#include "Core/DataFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace DataFile {

namespace {

namespace fs = std::filesystem;

constexpr int MaxLinks = 40;
const std::string AsideSuffix = ".unreadable-";

// The host file that a write of the host path reaches: the end of the
// chain of symbolic links that starts there, or the path itself.
std::string writtenFile(const std::string& hostPath)
{
    fs::path path = hostPath;
    for (int step = 0; step < MaxLinks; ++step) {
        std::error_code error;
        if (!fs::is_symlink(path, error))
            break;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

std::string systemReason() { return std::strerror(errno); }

bool writeAll(int descriptor, const std::string& content)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = write(descriptor, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

void syncDirectoryOf(const std::string& hostFile)
{
    const std::string directory = fs::path(hostFile).parent_path().string();
    if (const int descriptor = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

}  // namespace

bool isMissing(const std::string& platformPath)
{
    const AOS::Dos::LockScope lock(platformPath, false);
    if (lock.lock != 0)
        return false;
    // A drawer on the way that is missing or is a file means that the file
    // cannot be there either; any other failure (protection, a busy
    // object) is not a missing file.
    const LONG reason = IoErr();
    return reason == ERROR_OBJECT_NOT_FOUND || reason == ERROR_DIR_NOT_FOUND || reason == ERROR_OBJECT_WRONG_TYPE;
}

std::string pendingName(const std::string& platformPath) { return platformPath + ".new"; }

bool replace(const std::string& platformPath, const std::string& content)
{
    std::string reason;
    return replace(platformPath, content, reason);
}

bool replace(const std::string& platformPath, const std::string& content, std::string& reason)
{
    const std::string target = writtenFile(AOS::Dos::hostPath(platformPath));
    const std::string pending = target + ".new";
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;

    const int descriptor = open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        reason = systemReason();
        return false;
    }
    // The new file's bytes reach the disk before it takes the old one's
    // place, so a power loss leaves the old file or the new one.
    bool written = writeAll(descriptor, content) && fsync(descriptor) == 0;
    if (written && existed)
        written = fchmod(descriptor, old.st_mode & 07777) == 0;
    if (!written)
        reason = systemReason();
    if (close(descriptor) != 0 && written) {
        reason = systemReason();
        written = false;
    }
    if (written && rename(pending.c_str(), target.c_str()) != 0) {
        reason = systemReason();
        written = false;
    }
    if (!written) {
        unlink(pending.c_str());
        return false;
    }
    syncDirectoryOf(target);
    return true;
}

std::string moveAside(const std::string& platformPath, std::string& reason)
{
    const std::string host = AOS::Dos::hostPath(platformPath);
    for (unsigned number = 1;; ++number) {
        const std::string suffix = AsideSuffix + std::to_string(number);
        const std::string aside = host + suffix;
        // The new name is taken only when nothing has it: an earlier file
        // kept aside is never replaced.
        int result = renameat2(AT_FDCWD, host.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the no-replace rename.
            std::error_code error;
            if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) {
                errno = EEXIST;
            } else {
                result = rename(host.c_str(), aside.c_str());
            }
        }
        if (result == 0) {
            syncDirectoryOf(host);
            return platformPath + suffix;
        }
        if (errno != EEXIST) {
            reason = systemReason();
            return {};
        }
    }
}

bool Keeper::keepAside(const std::string& platformPath)
{
    if (unreadableReason.empty() || !keptPath.empty())
        return true;
    if (isMissing(platformPath)) {
        unreadableReason.clear();
        return true;
    }
    std::string reason;
    keptPath = moveAside(platformPath, reason);
    if (keptPath.empty()) {
        lastError = "cannot keep the unreadable file: " + reason;
        return false;
    }
    return true;
}

bool Keeper::save(const std::string& platformPath, const std::string& content)
{
    if (!keepAside(platformPath))
        return false;
    std::string reason;
    if (!replace(platformPath, content, reason)) {
        lastError = reason;
        return false;
    }
    lastError.clear();
    return true;
}

bool Keeper::saveReported(const std::string& platformPath, const std::function<std::string()>& makeContent,
                          const std::string& signature)
{
    bool saved = false;
    try {
        const std::string content = makeContent();
        const bool keptBefore = !keptPath.empty();
        saved = save(platformPath, content);
        if (!keptBefore && !keptPath.empty())
            std::cerr << "The unreadable file " << platformPath << " was kept as " << keptPath << std::endl;
    } catch (const std::exception& error) {
        lastError = error.what();
    }
    if (!saved)
        std::cerr << signature << " failed to save " << platformPath << std::endl;
    return saved;
}

}  // namespace DataFile
