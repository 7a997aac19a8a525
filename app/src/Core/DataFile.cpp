/*
 * Implements careful saving of data files. The free functions examine, replace and rename files
 * through the platform's DOS calls. Keeper combines them: save() first calls keepAside(), and only
 * when that succeeds does replace() write the new content. saveReported() wraps save() and turns
 * failures and exceptions into messages and a false result.
 */
#include "Core/DataFile.hpp"

#include <iostream>

#include <dos/dos.h>
#include <proto/dos.h>

#include "AOS/Dos/FileReplacement.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace DataFile {

namespace {

const std::string AsideSuffix = ".unreadable-";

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

bool replace(const std::string& platformPath, const std::string& content)
{
    std::string reason;
    return replace(platformPath, content, reason);
}

bool replace(const std::string& platformPath, const std::string& content, std::string& reason)
{
    // The numeric code is required by the call but dropped here; callers get only the text.
    LONG error = 0;
    return AOS::Dos::replaceFileText(platformPath, content, AOS::Dos::AtLink::ReplaceWhatItLeadsTo, error, reason);
}

std::string moveAside(const std::string& platformPath, std::string& reason)
{
    // Tries numbers upwards from 1. If ".unreadable-1" is taken, the rename fails with
    // ERROR_OBJECT_EXISTS and ".unreadable-2" is next; any other error ends the search.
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
    // Nothing to do when the last load worked or the file was already moved.
    if (unreadableReason.empty() || !keptPath.empty())
        return true;
    // With the file gone there is nothing to protect, so the reason is cleared and later saves
    // pass straight through.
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
        // Remembered so that the notice appears only for the save that actually moved the file,
        // not for later ones.
        const bool keptBefore = !keptPath.empty();
        saved = save(platformPath, content);
        if (!keptBefore && !keptPath.empty())
            std::cerr << "The unreadable file " << platformPath << " was kept as " << keptPath << std::endl;
    } catch (const std::exception& error) {
        // If makeContent throws, save() was never reached and the file on disk is unchanged.
        lastError = error.what();
    }
    if (!saved)
        std::cerr << signature << " failed to save " << platformPath << std::endl;
    return saved;
}

}  // namespace DataFile
