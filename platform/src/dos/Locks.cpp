/*
 * Serves the platform's locks, directory scans and file operations from host paths. A lock's BPTR
 * is the address of a LockRecord, found in a mutex-guarded live set before it is used; lock 0
 * stands for the host root. Lock, CreateDir and the make functions create records, and UnLock
 * removes and frees them. Examine followed by ExNext, or repeated ExAll calls, walk a sorted
 * listing stored in the record while the caller's block holds the place. Calls that take names
 * pass them through the resolver first and then work on host paths, with errno turned into IoErr()
 * codes.
 */
#include "dos/DosInternal.h"
#include "dos/HostNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <errno.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include "exec/Failures.h"
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"

namespace standin::dos {
namespace {

// The mutex guards the set, not the records in it: two tasks that scan through the same lock share
// its listing without protection here.
struct Locks {
    std::mutex mutex;
    std::set<LockRecord*> live;
};

// Never freed, so locks can still be released while static objects are destroyed.
Locks& locks() {
    static Locks* l = new Locks;
    return *l;
}

// Seconds between 1970-01-01 and the platform's epoch, 1978-01-01.
constexpr time_t kEpochOffset = 252460800;

// Splits a host time into days, minutes of the day and ticks of the minute. 90061 seconds after
// the platform's epoch give day 1, minute 61 and one second's ticks. Times before 1978 become the
// epoch itself, and no time zone is applied.
void toDateStamp(time_t t, struct DateStamp& ds) {
    t -= kEpochOffset;
    if (t < 0) t = 0;
    ds.ds_Days = static_cast<LONG>(t / 86400);
    ds.ds_Minute = static_cast<LONG>((t % 86400) / 60);
    ds.ds_Tick = static_cast<LONG>((t % 60) * TICKS_PER_SECOND);
}

// The mode 0644 gives FIBF_EXECUTE, because the owner may not execute, plus the read bits of group
// and other. SetProtection is the way back.
LONG protection(mode_t mode) {
    // Owner bits RWED are set when NOT allowed; group and other when allowed.
    LONG p = 0;
    if (!(mode & S_IRUSR)) p |= FIBF_READ;
    // The host has no delete bit for a file, so a missing write permission is shown as protection
    // against both.
    if (!(mode & S_IWUSR)) p |= FIBF_WRITE | FIBF_DELETE;
    if (!(mode & S_IXUSR)) p |= FIBF_EXECUTE;
    if (mode & S_IRGRP) p |= 1 << FIBB_GRP_READ;
    if (mode & S_IWGRP) p |= 1 << FIBB_GRP_WRITE;
    if (mode & S_IXGRP) p |= 1 << FIBB_GRP_EXECUTE;
    if (mode & S_IROTH) p |= 1 << FIBB_OTR_READ;
    if (mode & S_IWOTH) p |= 1 << FIBB_OTR_WRITE;
    if (mode & S_IXOTH) p |= 1 << FIBB_OTR_EXECUTE;
    return p;
}

// Links are followed, so a link to a drawer counts as a drawer. Callers rely on the sign of the
// type: below zero is a file with a size. When ok is false, errno still holds the reason from
// lstat().
LONG entryType(const std::string& hostPath, bool isRoot, struct stat& st, bool& ok) {
    ok = true;
    if (stat(hostPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return isRoot ? ST_ROOT : ST_USERDIR;
        if (S_ISFIFO(st.st_mode)) return ST_PIPEFILE;
        return ST_FILE;
    }
    if (lstat(hostPath.c_str(), &st) == 0) return ST_SOFTLINK;  // a link to nothing
    ok = false;
    return 0;
}

// Fills the block from the host's data, or leaves it untouched and sets IoErr() when the entry is
// gone.
bool fillInfo(const std::string& hostPath, const std::string& name, bool isRoot, struct FileInfoBlock* fib) {
    struct stat st;
    bool ok;
    LONG type = entryType(hostPath, isRoot, st, ok);
    if (!ok) {
        setIoErr(errnoToIoErr(errno));
        return false;
    }
    // ExNext keeps its place in fib_DiskKey, so the key has to survive the clearing of the block.
    LONG key = fib->fib_DiskKey;
    std::memset(fib, 0, sizeof *fib);
    fib->fib_DiskKey = key;
    fib->fib_DirEntryType = type;
    fib->fib_EntryType = type;
    std::snprintf(fib->fib_FileName, sizeof fib->fib_FileName, "%s", name.c_str());
    fib->fib_Protection = protection(st.st_mode);
    fib->fib_Size64 = (type < 0) ? static_cast<QUAD>(st.st_size) : 0;
    // The 32-bit field stops at its largest value: a file of 3221225472 bytes shows 2147483647
    // here and its real size in fib_Size64.
    fib->fib_Size = static_cast<LONG>(std::min<QUAD>(fib->fib_Size64, 0x7FFFFFFF));
    fib->fib_NumBlocks = static_cast<LONG>(std::min<long long>(st.st_blocks, 0x7FFFFFFF));
    toDateStamp(st.st_mtime, fib->fib_Date);
    fib->fib_OwnerUID = static_cast<UWORD>(st.st_uid);
    fib->fib_OwnerGID = static_cast<UWORD>(st.st_gid);
    return true;
}

std::string displayName(const std::string& hostPath) {
    // The root of a volume shows the volume's name.
    std::string leaf = leafOf(hostPath);
    return leaf.empty() ? "SYS" : leaf;
}

// The directories directly below the host's root are the volumes, so "/work" is a volume's root
// and "/work/a" is not.
bool isVolumeRoot(const std::string& hostPath) { return parentOf(hostPath) == "/" || hostPath == "/"; }


// Copies all of the text with its closing zero or nothing. A missing buffer is reported like one
// that is too short.
bool copyOut(const std::string& text, STRPTR buffer, LONG length) {
    if (!buffer || static_cast<LONG>(text.size()) + 1 > length) {
        setIoErr(ERROR_LINE_TOO_LONG);
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

// The pointer is only compared with the set, so a stale or foreign BPTR gives null without being
// read. Lock 0 gives null too; a caller that accepts the root must handle 0 itself, as
// lockHostPath does.
LockRecord* lockRecord(BPTR lock) {
    auto* record = reinterpret_cast<LockRecord*>(lock);
    if (!record) return nullptr;
    std::lock_guard guard(locks().mutex);
    return locks().live.count(record) ? record : nullptr;
}

// Takes a snapshot of the names, sorted by their bytes, so that an index stays on the same entry
// from one call to the next while the drawer changes. A drawer that cannot be opened gives an
// empty listing that still counts as listed.
void listDirectory(LockRecord& record) {
    record.entries.clear();
    record.listed = true;
    DIR* dir = opendir(record.hostPath.c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") record.entries.push_back(name);
    }
    closedir(dir);
    std::sort(record.entries.begin(), record.entries.end());
}

void forgetListing(LockRecord& record) {
    record.entries.clear();
    // Clearing alone would keep the memory of a large listing for as long as the lock lives.
    record.entries.shrink_to_fit();
    record.listed = false;
}

// An empty result means an unknown lock, and callers test for it. A following lock is asked anew
// on each call, so its path may differ from the last one.
std::string lockHostPath(BPTR lock) {
    if (!lock) return "/";
    LockRecord* r = lockRecord(lock);
    if (!r) return {};
    return r->follow ? r->follow() : r->hostPath;
}

// Trusts the caller that the path exists. The mode is recorded in the lock and not compared with
// that of other locks.
BPTR makeLock(const std::string& hostPath, LONG mode) {
    auto* record = new LockRecord;
    record->hostPath = hostPath;
    record->access = mode;
    record->lock.fl_Access = mode;
    std::lock_guard guard(locks().mutex);
    locks().live.insert(record);
    return reinterpret_cast<BPTR>(record);
}

// The descriptor stays the lock's own and must not be closed by the caller.
int lockDescriptor(BPTR lock) {
    LockRecord* r = lockRecord(lock);
    return r != nullptr ? r->heldDescriptor : -1;
}

// The lock takes over fd, and UnLock closes it.
BPTR makeHeldLock(const std::string& hostPath, int fd) {
    auto* record = new LockRecord;
    record->hostPath = hostPath;
    record->heldDescriptor = fd;
    std::lock_guard guard(locks().mutex);
    locks().live.insert(record);
    return reinterpret_cast<BPTR>(record);
}

BPTR makeFollowingLock(const std::string& hostPath, std::function<std::string()> follow) {
    auto* record = new LockRecord;
    record->hostPath = hostPath;
    record->follow = std::move(follow);
    std::lock_guard guard(locks().mutex);
    locks().live.insert(record);
    return reinterpret_cast<BPTR>(record);
}

}  // namespace standin::dos

using namespace standin::dos;

// Counts locks made and not yet released, the ones kept in process fields included.
size_t standin::liveLocks() {
    std::lock_guard guard(locks().mutex);
    return locks().live.size();
}

BPTR Lock(CONST_STRPTR name, LONG accessMode) {
    if (!name) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return 0;
    }
    if (standin::detail::shouldFail(standin::Failure::Lock)) {
        setIoErr(ERROR_NO_FREE_STORE);
        return 0;
    }
    Resolved r = resolve(name);
    if (r.kind != Resolved::Host) {
        setIoErr(r.kind == Resolved::Failed ? r.error : ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    // A link is locked through to what it names; a link to nothing is
    // not found, as on the platform (it is no drawer, nor a file).
    struct stat st;
    if (stat(r.hostPath.c_str(), &st) != 0) {
        setIoErr(errno == ENOTDIR ? ERROR_DIR_NOT_FOUND : errnoToIoErr(errno));
        return 0;
    }
    setIoErr(0);
    // Any mode other than EXCLUSIVE_LOCK is taken as shared.
    return makeLock(r.hostPath, accessMode == EXCLUSIVE_LOCK ? EXCLUSIVE_LOCK : SHARED_LOCK);
}

// Lock 0 is ignored. An address that is not in the set is reported on stderr and left alone, so a
// second UnLock does not free the record twice.
void UnLock(BPTR lock) {
    auto* record = reinterpret_cast<LockRecord*>(lock);
    if (!record) return;
    {
        std::lock_guard guard(locks().mutex);
        // Removed from the set under the mutex before it is freed, so that no later look-up
        // returns a record being destroyed.
        if (!locks().live.erase(record)) {
            std::fprintf(stderr, "dos: UnLock of an unknown lock %p\n", static_cast<void*>(record));
            return;
        }
    }
    if (record->heldDescriptor >= 0) {
        close(record->heldDescriptor);
    }
    delete record;
}

BPTR DupLock(BPTR lock) {
    if (!lock) return 0;  // the root of SYS: is lock 0 itself
    LockRecord* r = lockRecord(lock);
    if (!r) {
        setIoErr(ERROR_INVALID_LOCK);
        return 0;
    }
    if (r->heldDescriptor >= 0) {
        // The copy needs a descriptor of its own, because each of the two locks closes its
        // descriptor in UnLock.
        const int fd = fcntl(r->heldDescriptor, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            setIoErr(errnoToIoErr(errno));
            return 0;
        }
        return makeHeldLock(r->hostPath, fd);
    }
    // The copy is shared even when the original is exclusive. A following lock is copied as a
    // plain lock on the place it leads to at this moment.
    return makeLock(r->follow ? r->follow() : r->hostPath, SHARED_LOCK);
}

// The root has no parent: 0 with IoErr() 0 says so, while 0 with another code is a failure.
BPTR ParentDir(BPTR lock) {
    std::string path = lockHostPath(lock);
    if (path.empty()) {
        setIoErr(ERROR_INVALID_LOCK);
        return 0;
    }
    if (path == "/") {
        setIoErr(0);
        return 0;
    }
    return makeLock(parentOf(path), SHARED_LOCK);
}

// Compares paths as text and does not ask the host.
LONG SameLock(BPTR lock1, BPTR lock2) {
    std::string a = lockHostPath(lock1), b = lockHostPath(lock2);
    if (a == b) return LOCK_SAME;
    // Cuts each path after its first part: "/work/a/b" and "/work/c" both give "/work" and lie on
    // the same volume.
    std::string va = a.substr(0, a.find('/', 1)), vb = b.substr(0, b.find('/', 1));
    return va == vb ? LOCK_SAME_VOLUME : LOCK_DIFFERENT;
}

// Starts a scan: it sets the block's place to the first entry and drops the lock's old listing.
// The same block then goes to ExNext. Lock 0 works here and describes the root.
LONG Examine(BPTR lock, struct FileInfoBlock* fib) {
    if (!fib) return DOSFALSE;
    std::string path = lockHostPath(lock);
    if (path.empty()) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    fib->fib_DiskKey = 0;
    if (!fillInfo(path, displayName(path), isVolumeRoot(path), fib)) return DOSFALSE;
    // Examine describes the object alone; a walk of a drawer's entries that
    // follows starts afresh and reads them at its first ExNext.
    if (LockRecord* r = lockRecord(lock)) forgetListing(*r);
    fib->fib_DiskKey = 0;
    return DOSTRUE;
}

// Returns one entry per call until DOSFALSE with ERROR_NO_MORE_ENTRIES. fib_DiskKey is the index
// of the next entry, so the caller must pass the block on unchanged. Unlike Examine it needs a
// real lock, as the listing is stored in the record.
LONG ExNext(BPTR lock, struct FileInfoBlock* fib) {
    LockRecord* r = lockRecord(lock);
    if (!r || !fib) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    if (!r->listed) listDirectory(*r);
    for (;;) {
        auto index = static_cast<size_t>(fib->fib_DiskKey);
        if (index >= r->entries.size()) {
            setIoErr(ERROR_NO_MORE_ENTRIES);
            return DOSFALSE;
        }
        // Moved on before the entry is examined: fillInfo keeps the key, and an entry that has
        // vanished is passed over instead of being tried forever.
        fib->fib_DiskKey = static_cast<LONG>(index + 1);
        const std::string& name = r->entries[index];
        if (fillInfo(r->hostPath + (r->hostPath == "/" ? "" : "/") + name, name, false, fib)) return DOSTRUE;
        // Gone since the listing: go on with the next.
    }
}

LONG ExamineFH(BPTR file, struct FileInfoBlock* fib) {
    HandleObject* o = handleObject(file);
    if (!o || !fib) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    // A handler that answers the packet has the last word, even with a failure. Only an object
    // without such an answer is described by its host path.
    if (SIPTR res1 = 0, res2 = 0; o->handlerCall(ACTION_EXAMINE_FH, static_cast<SIPTR>(reinterpret_cast<FileHandle*>(file)->fh_Args),
                                                 reinterpret_cast<SIPTR>(fib), res1, res2)) {
        setIoErr(static_cast<LONG>(res2));
        return res1 != DOSFALSE ? DOSTRUE : DOSFALSE;
    }
    if (o->hostPath().empty()) {
        setIoErr(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    fib->fib_DiskKey = 0;
    return fillInfo(o->hostPath(), leafOf(o->hostPath()), false, fib) ? DOSTRUE : DOSFALSE;
}

// Fills the buffer with as many entries as fit. DOSTRUE means that more follow and the call is to
// be repeated with the same control; DOSFALSE with ERROR_NO_MORE_ENTRIES ends the scan. That last
// call may still have delivered entries, so eac_Entries must be looked at either way.
LONG ExAll(BPTR lock, struct ExAllData* buffer, LONG size, LONG type, struct ExAllControl* control) {
    LockRecord* r = lockRecord(lock);
    if (!r || !buffer || !control) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    if (type < ED_NAME || type > ED_OWNER) {
        setIoErr(ERROR_BAD_NUMBER);
        return DOSFALSE;
    }
    struct stat dirStat;
    if (stat(r->hostPath.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    // A key of 0 begins a scan with a new listing. Another key is an index into the listing the
    // record already has.
    if (control->eac_LastKey == 0) listDirectory(*r);
    control->eac_Entries = 0;
    auto* out = reinterpret_cast<char*>(buffer);
    size_t used = 0;
    ExAllData* previous = nullptr;
    size_t index = control->eac_LastKey;
    // A negative size counts as no room.
    const size_t capacity = size > 0 ? static_cast<size_t>(size) : 0;
    for (; index < r->entries.size(); ++index) {
        const std::string& name = r->entries[index];
        // A pattern typed in Latin-1 (on a shell page) matches the name too.
        const auto matches = [&](const std::string& text) {
            return MatchPatternNoCase(reinterpret_cast<CONST_STRPTR>(control->eac_MatchString), text.c_str()) != 0;
        };
        if (control->eac_MatchString && !matches(name)) {
            const std::string latin1 = latin1FormOf(name);
            // The second match is made only when the Latin-1 form differs from the name; otherwise
            // it would repeat the first.
            if (latin1 == name || !matches(latin1)) continue;
        }
        std::string path = r->hostPath + (r->hostPath == "/" ? "" : "/") + name;
        struct stat st;
        bool ok;
        LONG entry = entryType(path, false, st, ok);
        if (!ok) continue;  // gone since the listing
        size_t record = (sizeof(ExAllData) + 7) & ~size_t(7);
        // The texts follow the record and are rounded up to 8 bytes, which keeps the next record
        // aligned. A name of 6 characters needs 8 bytes with its two zeros, one of 7 needs 16.
        size_t need = record + ((name.size() + 1 + 1 + 7) & ~size_t(7));  // name and an empty comment
        if (used + need > capacity) {
            if (control->eac_Entries == 0) {
                // Asking for more would bring the same entry and the same lack of room again, so
                // this is an error and not a full batch.
                setIoErr(ERROR_NO_FREE_STORE);  // not even one entry fits
                control->eac_LastKey = index;
                return DOSFALSE;
            }
            // This entry was not stored, so the next call has to begin with it.
            control->eac_LastKey = index;
            if (previous) previous->ed_Next = nullptr;
            return DOSTRUE;  // more to come
        }
        auto* ed = reinterpret_cast<ExAllData*>(out + used);
        // Clears ed_Next as well: the newest record ends the chain until another one is linked
        // behind it.
        std::memset(ed, 0, record);
        char* text = out + used + record;
        std::memcpy(text, name.c_str(), name.size() + 1);
        // The second zero, right behind the name's own, is the empty comment that ed_Comment
        // points to.
        text[name.size() + 1] = 0;
        ed->ed_Name = reinterpret_cast<UBYTE*>(text);
        ed->ed_Type = entry;
        // Only files show a size, and it stops at 0xFFFFFFFF, the most that 32 bits hold.
        ed->ed_Size = entry < 0 ? static_cast<ULONG>(std::min<off_t>(st.st_size, 0xFFFFFFFF)) : 0;
        ed->ed_Prot = static_cast<ULONG>(protection(st.st_mode));
        struct DateStamp ds;
        toDateStamp(st.st_mtime, ds);
        ed->ed_Days = static_cast<ULONG>(ds.ds_Days);
        ed->ed_Mins = static_cast<ULONG>(ds.ds_Minute);
        ed->ed_Ticks = static_cast<ULONG>(ds.ds_Tick);
        ed->ed_Comment = reinterpret_cast<UBYTE*>(text + name.size() + 1);
        ed->ed_OwnerUID = static_cast<UWORD>(st.st_uid);
        ed->ed_OwnerGID = static_cast<UWORD>(st.st_gid);
        if (previous) previous->ed_Next = ed;
        previous = ed;
        used += need;
        ++control->eac_Entries;
    }
    // Back to 0, so that using the control again starts a new scan.
    control->eac_LastKey = 0;
    setIoErr(ERROR_NO_MORE_ENTRIES);
    return DOSFALSE;
}

// Ends a scan before its last entry: with the key at 0 the next ExAll reads the drawer afresh.
void ExAllEnd(BPTR, struct ExAllData*, LONG, LONG, struct ExAllControl* control) {
    if (control) {
        control->eac_LastKey = 0;
        control->eac_Entries = 0;
    }
}

LONG NameFromLock(BPTR lock, STRPTR buffer, LONG length) {
    std::string path = lockHostPath(lock);
    if (path.empty()) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    return copyOut(platformName(path), buffer, length) ? DOSTRUE : DOSFALSE;
}

// Only exchanges the locks. The old one goes back to the caller, neither released nor copied, and
// the new one must stay valid while it is the current directory.
BPTR CurrentDir(BPTR lock) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    BPTR old = p->pr_CurrentDir;
    p->pr_CurrentDir = lock;
    return old;
}

// Exchanges the lock as CurrentDir does; the caller is responsible for the one returned.
BPTR SetProgramDir(BPTR lock) {
    Process* p = standin::exec::currentProcess();
    if (!p) return 0;
    BPTR old = p->pr_HomeDir;
    p->pr_HomeDir = lock;
    return old;
}

// The lock still belongs to the process and is not to be released by the caller.
BPTR GetProgramDir(void) {
    Process* p = standin::exec::currentProcess();
    return p ? p->pr_HomeDir : 0;
}

// A name set by SetCurrentDirName has priority; without one the name is derived from the current
// directory's host path.
LONG GetCurrentDirName(STRPTR buffer, LONG length) {
    Process* p = standin::exec::currentProcess();
    std::string name;
    if (p && !standin::exec::recordOf(&p->pr_Task)->currentDirName.empty())
        name = standin::exec::recordOf(&p->pr_Task)->currentDirName;
    else
        name = platformName(currentDirectoryHostPath());
    return copyOut(name, buffer, length) ? DOSTRUE : DOSFALSE;
}

// After this GetCurrentDirName derives the name from the directory again, until another name is
// set.
void standin::forgetCurrentDirName() {
    Process* p = standin::exec::currentProcess();
    if (p) standin::exec::recordOf(&p->pr_Task)->currentDirName.clear();
}

// Sets the name alone: the directory is not changed, nor is the name checked against it. A shell
// process has a second copy in its CLI structure, which has to follow.
LONG SetCurrentDirName(CONST_STRPTR name) {
    Process* p = standin::exec::currentProcess();
    if (!p || !name) return DOSFALSE;
    auto* record = standin::exec::recordOf(&p->pr_Task);
    record->currentDirName = name;
    if (record->cli) standin::exec::setCliString(*record, record->cli->cli_SetName, name);
    return DOSTRUE;
}

LONG GetProgramName(STRPTR buffer, LONG length) {
    Process* p = standin::exec::currentProcess();
    if (!p) return DOSFALSE;
    auto* record = standin::exec::recordOf(&p->pr_Task);
    // Until a program name is set, the record's own name takes its place.
    std::string name = record->programName.empty() ? record->name : record->programName;
    return copyOut(name, buffer, length) ? DOSTRUE : DOSFALSE;
}

LONG SetProgramName(CONST_STRPTR name) {
    Process* p = standin::exec::currentProcess();
    if (!p || !name) return DOSFALSE;
    auto* record = standin::exec::recordOf(&p->pr_Task);
    record->programName = name;
    // The CLI structure holds its own copy for programs that read it there, so both are changed
    // together.
    if (record->cli) standin::exec::setCliString(*record, record->cli->cli_CommandName, name);
    return DOSTRUE;
}

// Returns an exclusive lock on the new drawer, which the caller has to release.
BPTR CreateDir(CONST_STRPTR name) {
    if (!name) return 0;
    Resolved r = resolve(name);
    if (r.kind != Resolved::Host) {
        setIoErr(r.kind == Resolved::Failed ? r.error : ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    if (mkdir(r.hostPath.c_str(), 0755) != 0) {
        // The last part of the path is what is being made, so ENOENT means that the drawer around
        // it is missing.
        setIoErr(errno == ENOENT ? ERROR_DIR_NOT_FOUND : errnoToIoErr(errno));
        return 0;
    }
    setIoErr(0);
    return makeLock(r.hostPath, EXCLUSIVE_LOCK);
}

LONG DeleteFile(CONST_STRPTR name) {
    if (!name) return DOSFALSE;
    Resolved r = resolve(name);
    if (r.kind != Resolved::Host) {
        setIoErr(r.kind == Resolved::Failed ? r.error : ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    struct stat st;
    // Does not follow links, so deleting a link removes the link and leaves what it names.
    if (lstat(r.hostPath.c_str(), &st) != 0) {
        setIoErr(errnoToIoErr(errno));
        return DOSFALSE;
    }
    // The host has separate calls for the two, and rmdir() takes only an empty drawer.
    int rc = S_ISDIR(st.st_mode) ? rmdir(r.hostPath.c_str()) : unlink(r.hostPath.c_str());
    if (rc != 0) {
        // A host may answer EEXIST for a drawer that is not empty, which errnoToIoErr would call
        // an existing object.
        setIoErr(errno == EEXIST ? ERROR_DIRECTORY_NOT_EMPTY : errnoToIoErr(errno));
        return DOSFALSE;
    }
    setIoErr(0);
    return DOSTRUE;
}

// The destination, a platform name, is stored as its host path: host
// programs follow the link.
LONG MakeLink(CONST_STRPTR name, APTR destination, LONG soft) {
    if (!name || !destination) return DOSFALSE;
    // Hard links are refused; the destination is then a name and not a lock.
    if (soft != LINK_SOFT) {
        setIoErr(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    Resolved link = resolve(name);
    Resolved target = resolve(static_cast<const char*>(destination));
    if (link.kind != Resolved::Host || target.kind != Resolved::Host) {
        setIoErr(link.kind == Resolved::Failed ? link.error
                 : target.kind == Resolved::Failed ? target.error
                                                   : ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    if (symlink(target.hostPath.c_str(), link.hostPath.c_str()) != 0) {
        // The host does not require the destination of a symbolic link to exist, so ENOENT is
        // about the drawer of the new link.
        setIoErr(errno == ENOENT ? ERROR_DIR_NOT_FOUND : errnoToIoErr(errno));
        return DOSFALSE;
    }
    setIoErr(0);
    return DOSTRUE;
}

// Renames without replacing another entry. The source is looked at without following links, so a
// link is renamed itself.
LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName) {
    if (!oldName || !newName) return DOSFALSE;
    Resolved from = resolve(oldName);
    Resolved to = resolve(newName);
    if (from.kind != Resolved::Host || to.kind != Resolved::Host) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    struct stat src;
    if (lstat(from.hostPath.c_str(), &src) != 0) {
        setIoErr(errnoToIoErr(errno));
        return DOSFALSE;
    }
    // The new name as written (its directory resolved): renaming "a" to "A"
    // changes the case of the same entry.
    std::string target = parentOf(to.hostPath);
    std::string leaf = hostNameOf(FilePart(newName));
    // A new name that ends in "/" or ":" has no last part of its own, so the resolved path
    // supplies it.
    if (leaf.empty()) leaf = leafOf(to.hostPath);
    target = (target == "/" ? "" : target) + "/" + leaf;
    struct stat dst;
    // The same inode on the same device is the source itself, reached by a name in another case,
    // and does not stand in the way.
    if (lstat(to.hostPath.c_str(), &dst) == 0 && !(dst.st_ino == src.st_ino && dst.st_dev == src.st_dev)) {
        setIoErr(ERROR_OBJECT_EXISTS);  // never replaces
        return DOSFALSE;
    }
    if (target == from.hostPath) return DOSTRUE;
    // The host tests for an existing target and renames in one step, so an entry made since the
    // test above is not overwritten.
    if (renameat2(AT_FDCWD, from.hostPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        // EINVAL comes from a file system that lacks the flag, ENOSYS from a kernel that lacks the
        // call.
        if (err == EINVAL || err == ENOSYS) {
            // A file system without the no-replace flag.
            if (lstat(target.c_str(), &dst) == 0 && !(dst.st_ino == src.st_ino && dst.st_dev == src.st_dev)) {
                setIoErr(ERROR_OBJECT_EXISTS);
                return DOSFALSE;
            }
            if (rename(from.hostPath.c_str(), target.c_str()) == 0) return DOSTRUE;
            err = errno;
        }
        // The source was found above, so ENOENT is taken to mean the target's drawer.
        setIoErr(err == ENOENT ? ERROR_DIR_NOT_FOUND : errnoToIoErr(err));
        return DOSFALSE;
    }
    setIoErr(0);
    return DOSTRUE;
}

namespace standin::dos {

// Follows a chain of links to the path at its end, which need not exist yet; only its drawer must.
// On false, IoErr() is set and target is unchanged.
bool writeTarget(const std::string& hostPath, std::string& target) {
    namespace fs = std::filesystem;
    constexpr int MaxLinks = 40;
    fs::path path = hostPath;
    for (int step = 0; step < MaxLinks; ++step) {
        // A relative link is read from the drawer the system finds it in,
        // which may itself lie behind a link.
        std::error_code error;
        // A path without a drawer part means the current directory, and canonical() needs a path
        // that is not empty.
        const fs::path drawer = fs::canonical(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
        if (error) {
            setIoErr(error.value() == ENOENT ? ERROR_DIR_NOT_FOUND : errnoToIoErr(error.value()));
            return false;
        }
        path = drawer / path.filename();
        struct stat status {};
        // An entry that is missing ends the walk like a plain file does: it is the place where a
        // new file would be made.
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = path.string();
            return true;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            setIoErr(errnoToIoErr(error.value()));
            return false;
        }
        // For "/work/cur" with the link text "../data/f" the path becomes "/work/../data/f", and
        // the next round turns its drawer into "/data".
        path = next.is_absolute() ? next : drawer / next;
    }
    // Reached when 40 steps found no end, as with links that lead to each other.
    setIoErr(ERROR_TOO_MANY_LEVELS);
    return false;
}

namespace {

// A descriptor of the new file for its flush: opened for reading, or for
// writing where its bits allow only that.
int openForFlush(const std::string& hostPath) {
    // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOFOLLOW refuses a link in the
    // file's place.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Only a refused permission is worth a second try; with any other error the first answer
    // stands.
    if (fd >= 0 || errno != EACCES) return fd;
    return open(hostPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The new file's bytes reach the disk, or the reason they may not have.
bool flushToDisk(const std::string& hostPath) {
    const int fd = openForFlush(hostPath);
    if (fd < 0) {
        setIoErr(errnoToIoErr(errno));
        return false;
    }
    // A planned failure fails as a full disk does when the delayed blocks
    // are given out at the flush.
    const int result = standin::detail::shouldFail(standin::Failure::Flush) ? (errno = ENOSPC, -1) : fsync(fd);
    // Saved before close(), which may change errno.
    const int error = errno;
    close(fd);
    if (result != 0) {
        setIoErr(errnoToIoErr(error));
        return false;
    }
    return true;
}

}  // namespace

// Flushes the new file, renames it over the old one, then flushes the drawer. The paths must
// already be host paths, with links in the target followed if a link is to survive.
bool replaceHostFile(const std::string& from, const std::string& to) {
    // The new file's bytes reach the disk before it takes the old one's
    // place, so a power loss leaves the old file or the new one, never an
    // empty one; a flush that fails leaves the old file.
    if (!flushToDisk(from)) return false;
    // The host swaps the entry in one step, but only within one file system; otherwise it answers
    // EXDEV, which becomes ERROR_RENAME_ACROSS_DEVICES.
    if (rename(from.c_str(), to.c_str()) != 0) {
        setIoErr(errnoToIoErr(errno));
        return false;
    }
    const auto slash = to.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
    // The new entry is in place: a failed flush of the drawer is no reason
    // to call the replacement failed.
    if (const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        // The rename is an entry in the drawer, so the drawer itself has to be flushed for it to
        // reach the disk.
        fsync(fd);
        close(fd);
    }
    setIoErr(0);
    return true;
}

}  // namespace standin::dos

// Puts the file from in the place of to, and from is gone afterwards. The source must be a file
// and not a link, because the flush opens it without following links.
LONG ReplaceFile(CONST_STRPTR from, CONST_STRPTR to) {
    if (!from || !to) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    Resolved a = resolve(from), b = resolve(to);
    if (a.kind != Resolved::Host || b.kind != Resolved::Host) {
        setIoErr(a.kind == Resolved::Failed ? a.error : b.kind == Resolved::Failed ? b.error : ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    // A link stays a link: the file it leads to is replaced.
    std::string target;
    if (!writeTarget(b.hostPath, target)) return DOSFALSE;
    return replaceHostFile(a.hostPath, target) ? DOSTRUE : DOSFALSE;
}

// Gives the platform name of the file at the end of a chain of links, even when that file does not
// exist yet. This is the place where ReplaceFile would write.
LONG SoftLinkEnd(CONST_STRPTR name, STRPTR buffer, LONG length) {
    if (!name) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    const Resolved resolved = resolve(name);
    if (resolved.kind != Resolved::Host) {
        setIoErr(resolved.kind == Resolved::Failed ? resolved.error : ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    struct stat status {};
    // An entry that cannot be looked at counts as no link, so a name not yet in use comes back
    // unchanged.
    const bool link = lstat(resolved.hostPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    std::string target;
    if (link && !writeTarget(resolved.hostPath, target)) return DOSFALSE;
    // A name that is no link stays as given: a new file beside it is beside
    // the file.
    if (!copyOut(link ? platformName(target) : std::string(name), buffer, length)) return DOSFALSE;
    setIoErr(0);
    return DOSTRUE;
}

// Builds the whole host mode anew, the reverse of protection(): owner bits deny, group and other
// bits allow. A value of 0 gives 0700. FIBF_DELETE has no counterpart and is ignored.
LONG SetProtection(CONST_STRPTR name, LONG protect) {
    std::string path;
    if (!name || !resolveHostPath(name, path)) return DOSFALSE;
    mode_t mode = 0;
    if (!(protect & FIBF_READ)) mode |= S_IRUSR;
    if (!(protect & FIBF_WRITE)) mode |= S_IWUSR;
    if (!(protect & FIBF_EXECUTE)) mode |= S_IXUSR;
    if (protect & (1 << FIBB_GRP_READ)) mode |= S_IRGRP;
    if (protect & (1 << FIBB_GRP_WRITE)) mode |= S_IWGRP;
    if (protect & (1 << FIBB_GRP_EXECUTE)) mode |= S_IXGRP;
    if (protect & (1 << FIBB_OTR_READ)) mode |= S_IROTH;
    if (protect & (1 << FIBB_OTR_WRITE)) mode |= S_IWOTH;
    if (protect & (1 << FIBB_OTR_EXECUTE)) mode |= S_IXOTH;
    if (chmod(path.c_str(), mode) != 0) {
        setIoErr(errnoToIoErr(errno));
        return DOSFALSE;
    }
    return DOSTRUE;
}

// Returns a pointer into the given string, not a copy: "a.txt" for "Work:docs/a.txt", the closing
// zero for "Work:", and the whole string when it has no separator.
STRPTR FilePart(CONST_STRPTR path) {
    if (!path) return nullptr;
    const char* p = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == ':') p = c + 1;
    return const_cast<STRPTR>(p);
}

// Points to where the drawer part ends, so writing a zero there leaves the drawer. For
// "Work:docs/a" that is the "/" before "a", leaving "Work:docs"; for "Work:a" it is the "a", as
// the colon belongs to the drawer.
STRPTR PathPart(CONST_STRPTR path) {
    if (!path) return nullptr;
    const char* p = path;
    for (const char* c = path; *c; ++c) {
        if (*c == ':') p = c + 1;
        else if (*c == '/') p = c;
    }
    // Keeps a leading run of "/" (parents) that belongs to the path.
    if (*p == '/' && (p == path || p[-1] == '/' || p[-1] == ':')) ++p;
    return const_cast<STRPTR>(p);
}

// Joins in place; size is the room of the whole dirName buffer, closing zero included.
LONG AddPart(STRPTR dirName, CONST_STRPTR fileName, ULONG size) {
    if (!dirName || !fileName) return DOSFALSE;
    // A file name with a colon says by itself where it lies, so it replaces the drawer instead of
    // being added.
    if (std::strchr(fileName, ':')) {
        if (std::strlen(fileName) + 1 > size) return DOSFALSE;
        // memmove() allows for a fileName that lies inside the same buffer.
        std::memmove(dirName, fileName, std::strlen(fileName) + 1);
        return DOSTRUE;
    }
    size_t len = std::strlen(dirName);
    // "Work:" and "a" join to "Work:a", "Work:docs" and "a" to "Work:docs/a". An empty drawer gets
    // no separator, which would change its meaning to the parent.
    bool separator = len > 0 && dirName[len - 1] != '/' && dirName[len - 1] != ':';
    size_t need = len + (separator ? 1 : 0) + std::strlen(fileName) + 1;
    // Tested before the first byte is written, so dirName is unchanged when the result does not
    // fit. "Work:docs" with "a" needs 12 bytes.
    if (need > size) {
        setIoErr(ERROR_LINE_TOO_LONG);
        return DOSFALSE;
    }
    if (separator) dirName[len++] = '/';
    std::strcpy(dirName + len, fileName);
    return DOSTRUE;
}
