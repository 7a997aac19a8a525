#pragma once

#include <functional>
#include <string>

// The program's own data files (settings, repository list): telling a missing
// file from one that is there, saving without ever leaving a truncated file
// behind, and keeping a file that could not be read.
namespace DataFile {

// True only when nothing exists under the path. A file that exists but
// cannot be read, or a path that cannot be examined, is not missing.
bool isMissing(const std::string& platformPath);

// Writes the content to a new file beside the old one, under a name no
// other writer uses (another copy of the program may save the same file at
// the same time), and replaces the old file with it in one step. A path
// that is a symbolic link stays one: the file it leads to is replaced (it
// must be on the link's volume). The new file keeps the old one's
// permissions. False when anything failed, with the reason (the platform's
// fault text) in reason; the old file is then untouched.
bool replace(const std::string& platformPath, const std::string& content, std::string& reason);
bool replace(const std::string& platformPath, const std::string& content);

// Renames the file to the first free name of the path followed by
// ".unreadable-1", ".unreadable-2", ...; an existing file is never
// replaced. The new platform path, or the empty text with the reason.
std::string moveAside(const std::string& platformPath, std::string& reason);

// The state of one data file beside its content: why it could not be read,
// where that unreadable file was kept, and why the last save failed. A file
// that could not be read is never written over: the first save (or
// keepAside) moves it aside first, and no save happens while that fails. A
// file that is gone meanwhile needs no keeping.
class Keeper {
public:
    // After a load: the reason it failed, or the empty text.
    void setUnreadable(const std::string& reason) { unreadableReason = reason; }
    // Why the file could not be read at the last load; empty when it was.
    const std::string& unreadable() const { return unreadableReason; }

    // Moves an unreadable file aside unless that was done; false, with the
    // reason in saveError(), when it could not be moved.
    bool keepAside(const std::string& platformPath);
    // Where the unreadable file is kept; empty until it was moved.
    const std::string& keptAs() const { return keptPath; }

    // keepAside, then replace(). False with the reason in saveError().
    bool save(const std::string& platformPath, const std::string& content);
    // save() of what makeContent returns (which may throw: the text cannot
    // be written as JSON), saying on the standard error stream where an
    // unreadable file was kept and, after the saver's signature, that the
    // save failed.
    bool saveReported(const std::string& platformPath, const std::function<std::string()>& makeContent,
                      const std::string& signature);
    const std::string& saveError() const { return lastError; }

private:
    std::string unreadableReason;
    std::string keptPath;
    std::string lastError;
};

}  // namespace DataFile
