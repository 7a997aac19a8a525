#include "Core/DataFile.hpp"

#include <algorithm>
#include <iostream>
#include <optional>

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace DataFile {

namespace {

const std::string AsideSuffix = ".unreadable-";

// The protection bits of an existing file, to be given to the file that
// replaces it.
std::optional<LONG> protectionOf(const std::string& platformPath)
{
    const AOS::Dos::LockScope lock(platformPath, false);
    if (!lock.examined || !lock.isFile)
        return std::nullopt;
    return lock.fib.fileInfoBlock()->fib_Protection;
}

// Writes the whole content into a new file; false with the reason. created
// tells whether the file was made (and is to be removed after a failure).
bool writeNew(const std::string& platformPath, const std::string& content, bool& created, std::string& reason)
{
    AOS::Dos::FileHandleScope file(platformPath, MODE_NEWFILE, false);
    created = file.handle() != 0;
    if (!created) {
        reason = AOS::Dos::Library::LastFailureText();
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const LONG step = static_cast<LONG>(std::min<std::size_t>(content.size() - written, 1 << 20));
        if (Write(file.handle(), content.data() + written, step) != step) {
            reason = AOS::Dos::Library::LastFailureText();
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    if (!file.close()) {
        reason = AOS::Dos::Library::LastFailureText();
        return false;
    }
    return true;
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
    const std::string pending = pendingName(platformPath);
    const std::optional<LONG> protection = protectionOf(platformPath);
    // ReplaceFile puts the new file's bytes on the disk before it takes the
    // old one's place (the file a link leads to), so a power loss leaves
    // the old file or the new one.
    bool created = false;
    bool written = writeNew(pending, content, created, reason);
    if (written && protection && !SetProtection(pending.c_str(), *protection)) {
        reason = AOS::Dos::Library::LastFailureText();
        written = false;
    }
    if (written && !ReplaceFile(pending.c_str(), platformPath.c_str())) {
        reason = AOS::Dos::Library::LastFailureText();
        written = false;
    }
    if (!written && created)
        DeleteFile(pending.c_str());
    return written;
}

std::string moveAside(const std::string& platformPath, std::string& reason)
{
    for (unsigned number = 1;; ++number) {
        const std::string aside = platformPath + AsideSuffix + std::to_string(number);
        // Rename never replaces: an earlier file kept aside stays.
        if (Rename(platformPath.c_str(), aside.c_str()))
            return aside;
        if (IoErr() != ERROR_OBJECT_EXISTS) {
            reason = AOS::Dos::Library::LastFailureText();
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
