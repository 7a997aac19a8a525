#ifndef STANDIN_DOS_INTERNAL_H
#define STANDIN_DOS_INTERNAL_H

// Shared between the stand-in's dos sources (not for other parts).

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <dos/dosextens.h>
#include "dos/FileHandle.h"

namespace standin::dos {

struct LockRecord {
    struct FileLock lock{};
    std::string hostPath;
    // A lock that follows a directory elsewhere (a shell's): gives the
    // directory now; DupLock of it locks that directory.
    std::function<std::string()> follow;
    // A lock on a drawer held open (LockHeldDrawer): the host programs of a
    // command started there start in this very descriptor's drawer. Owned.
    int heldDescriptor = -1;
    LONG access = SHARED_LOCK;
    std::vector<std::string> entries;  // the directory's names, for ExNext and ExAll
    bool listed = false;
};

LockRecord* lockRecord(BPTR lock);  // null for 0 or an unknown lock
void listDirectory(LockRecord& record);
// Drops a listing: the next walk of the drawer reads it again.
void forgetListing(LockRecord& record);

// A resolved DOS name.
struct Resolved {
    enum Kind { Host, Device, Failed } kind = Failed;
    std::string hostPath;  // Host
    std::string device;    // Device: its name as registered
    std::string rest;      // Device: the text after the colon
    LONG error = 0;        // Failed
};
Resolved resolve(const std::string& name);

// Removes the process's private temporary directory (T:) as the program
// ends; from then on T: names nothing and is never made again.
void endTemporaryDirectory();

std::string currentDirectoryHostPath();
std::string parentOf(const std::string& hostPath);
std::string leafOf(const std::string& hostPath);
// The platform path of a host path: "/a/b/c" is "a:b/c" ("SYS:" for "/").
std::string platformName(const std::string& hostPath);
// Case-insensitive lookup of name in a host directory; empty when absent.
std::string findEntry(const std::string& directory, const std::string& name);
bool sameTextNoCase(const std::string& a, const std::string& b);
// The key of a host name in the stand-in's maps: case folded to ASCII lower case.
std::string lowerText(std::string text);

// Renames the host file from over to (its entry, whatever it is), after
// from's bytes reached the disk; false with IoErr set (a failed flush too:
// the old file stays).
bool replaceHostFile(const std::string& from, const std::string& to);
// The host file a write of hostPath reaches: the end of the chain of soft
// links that starts there (hostPath itself when it is no link), in its
// drawer's real path; false with IoErr set when its drawer cannot be found
// or the chain does not end.
bool writeTarget(const std::string& hostPath, std::string& target);

// Per-process state kept by dos.
void setProcessIoErr(LONG code);
LONG processIoErr();

// DOS list entries registered through AddDosEntry.
bool dosEntryIsDevice(const std::string& name);

}  // namespace standin::dos

#endif
