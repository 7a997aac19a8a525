/*
 * Serves the DOS list and the calls that change assigns. Locking the list runs rebuild, which
 * links volumes, devices, added entries and assigns behind a fixed head; NextDosEntry and
 * FindDosEntry then follow those links. Two locks share the work: the recursive one keeps the
 * chain still while a caller walks it, and the mutex guards the tables for the length of one call.
 * Callers lock, walk from the returned head, and unlock on the same thread.
 */
#include "dos/DosInternal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>

// The DOS list is made when it is locked: volumes (the host root's top-level
// directories), then devices (every registered or added one), then assigns.
// As on the platform, NIL:, PROGDIR: and T: (per process) are not listed;
// names still resolve without the list. Entries keep their addresses for the
// whole run, so a pointer taken under the lock stays readable.
namespace standin::dos {

void setAssign(const std::string& name, std::vector<std::string> directories, std::vector<BPTR> locks, bool add);
bool removeFromAssign(const std::string& name, const std::string& hostPath);
std::vector<std::pair<std::string, std::string>> assignList();
std::vector<std::string> registeredDevices();

namespace {

struct Entry {
    DosList list{};
    std::string name;
    std::unique_ptr<char[]> bstr;
};

// The root's drawers as last read, and the root's change time then: a
// drawer made or removed at the top changes the root, so the list is read
// again only when that time moved.
struct RootVolumes {
    bool read = false;
    struct timespec changed {};
    struct timespec changedMeta {};
    ino_t inode = 0;
    std::vector<std::string> names;
};

struct DosListState {
    std::recursive_mutex lock;  // held from LockDosList to UnLockDosList
    std::mutex mutex;
    // Owns the entries made here; they are found again on later rebuilds and not removed when
    // their name disappears.
    std::map<std::pair<LONG, std::string>, std::unique_ptr<Entry>> entries;  // by type and lower-case name
    // Borrowed pointers: an entry must stay allocated until RemDosEntry takes it out.
    std::vector<DosList*> added;  // AddDosEntry
    RootVolumes volumes;
    DosList head{};
};

// The state is never freed, so it can still be used while static objects are destroyed at exit.
DosListState& dosListState() {
    static DosListState* s = new DosListState;
    return *s;
}

// A length byte comes first, then the text: 3, 'R', 'A', 'M' gives "RAM". It is read as unsigned
// so that lengths above 127 stay positive.
std::string bstrName(BSTR b) {
    if (!b) return {};
    auto* p = reinterpret_cast<const unsigned char*>(b);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Finds or makes the entry for a type and name. Case is ignored in the key, so the spelling seen
// first is the one kept. The caller holds the mutex.
DosList* entry(LONG type, const std::string& name) {
    auto& slot = dosListState().entries[{type, lowerText(name)}];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->name = name;
        // One byte holds the length, so a name of 300 characters is listed with its first 255. The
        // two extra bytes are the length and a closing zero.
        size_t n = std::min<size_t>(name.size(), 255);
        slot->bstr = std::make_unique<char[]>(n + 2);
        slot->bstr[0] = static_cast<char>(n);
        std::memcpy(slot->bstr.get() + 1, name.data(), n);
        slot->list.dol_Type = type;
        slot->list.dol_Name = reinterpret_cast<BSTR>(slot->bstr.get());
    }
    return &slot->list;
}

bool wanted(LONG type, ULONG flags) {
    switch (type) {
        case DLT_DEVICE: return flags & LDF_DEVICES;
        case DLT_VOLUME: return flags & LDF_VOLUMES;
        default: return flags & LDF_ASSIGNS;
    }
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The host root's drawers (links to drawers too), in the order the root
// lists them.
const std::vector<std::string>& rootVolumes(RootVolumes& volumes) {
    struct stat root;
    // Without a readable root the remembered state is dropped, so the next call starts afresh.
    if (stat("/", &root) != 0) {
        volumes = RootVolumes{};
        return volumes.names;
    }
    if (volumes.read && volumes.inode == root.st_ino && sameTime(volumes.changed, root.st_mtim) &&
        sameTime(volumes.changedMeta, root.st_ctim)) {
        return volumes.names;
    }
    volumes.names.clear();
    if (DIR* d = opendir("/")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            bool drawer = e->d_type == DT_DIR;
            // The entry type is missing or says link, so stat follows the name to see whether a
            // drawer is at its end.
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st;
                drawer = stat(("/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (drawer) volumes.names.push_back(n);
        }
        closedir(d);
    }
    // A root changed within the last second may change again within the
    // same tick of the file system's clock, unseen: such a reading is not
    // kept.
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // With a change at second 100, a reading at 101 is not kept (101 < 101 fails) but one at 102
    // is. The names are returned either way; an unkept reading is just repeated next time.
    const auto settled = [&now](const struct timespec& t) { return t.tv_sec + 1 < now.tv_sec; };
    volumes.read = settled(root.st_mtim) && settled(root.st_ctim);
    volumes.changed = root.st_mtim;
    volumes.changedMeta = root.st_ctim;
    volumes.inode = root.st_ino;
    return volumes.names;
}

// Relinks the whole chain, so the caller must hold the list lock. registeredDevices and assignList
// run under the mutex, which is not recursive, so they must not call back into dosEntryIsDevice.
void rebuild() {
    DosListState& s = dosListState();
    std::lock_guard guard(s.mutex);
    std::vector<DosList*> chain;
    for (const std::string& name : rootVolumes(s.volumes)) chain.push_back(entry(DLT_VOLUME, name));
    for (const auto& name : registeredDevices())
        if (!sameTextNoCase(name, "NIL")) chain.push_back(entry(DLT_DEVICE, name));
    chain.insert(chain.end(), s.added.begin(), s.added.end());
    for (const auto& [name, dir] : assignList()) chain.push_back(entry(DLT_DIRECTORY, name));
    DosList* previous = &s.head;
    for (DosList* dl : chain) {
        previous->dol_Next = reinterpret_cast<BPTR>(dl);
        previous = dl;
    }
    // The last entry may still carry a link from an earlier chain; this also empties the list when
    // nothing was found.
    previous->dol_Next = 0;
}

}  // namespace

// Looks at the added entries alone and needs no locked list; the name comes without its colon.
bool dosEntryIsDevice(const std::string& name) {
    DosListState& s = dosListState();
    std::lock_guard guard(s.mutex);
    for (DosList* dl : s.added)
        if (dl->dol_Type == DLT_DEVICE && sameTextNoCase(bstrName(dl->dol_Name), name)) return true;
    return false;
}

}  // namespace standin::dos

using namespace standin::dos;

// The lock is taken before the rebuild, which would otherwise change links under another thread's
// walk. The flags play no part here, since NextDosEntry filters by them.
struct DosList* LockDosList(ULONG flags) {
    dosListState().lock.lock();
    rebuild();
    (void)flags;
    return &dosListState().head;
}

void UnLockDosList(ULONG) { dosListState().lock.unlock(); }

// Null means another thread holds the list, and then UnLockDosList must not be called.
struct DosList* AttemptLockDosList(ULONG flags) {
    if (!dosListState().lock.try_lock()) return nullptr;
    rebuild();
    (void)flags;
    return &dosListState().head;
}

// Starts behind the given entry, so the head is never returned and passing the last result moves
// on.
struct DosList* NextDosEntry(struct DosList* list, ULONG flags) {
    for (DosList* dl = list ? reinterpret_cast<DosList*>(list->dol_Next) : nullptr; dl;
         dl = reinterpret_cast<DosList*>(dl->dol_Next))
        if (wanted(dl->dol_Type, flags)) return dl;
    return nullptr;
}

struct DosList* FindDosEntry(struct DosList* list, CONST_STRPTR name, ULONG flags) {
    if (!name) return nullptr;
    std::string wantedName = name;
    // "DF0:" and "DF0" find the same entry, as listed names have no colon.
    if (!wantedName.empty() && wantedName.back() == ':') wantedName.pop_back();
    for (DosList* dl = NextDosEntry(list, flags); dl; dl = NextDosEntry(dl, flags))
        if (sameTextNoCase(bstrName(dl->dol_Name), wantedName)) return dl;
    return nullptr;
}

// Structure and name share one block, so FreeDosEntry releases both at once. The entry is not
// listed until AddDosEntry.
struct DosList* MakeDosEntry(CONST_STRPTR name, LONG type) {
    if (!name) return nullptr;
    size_t n = std::min<size_t>(std::strlen(name), 255);
    auto* dl = static_cast<DosList*>(AllocVec(sizeof(DosList) + n + 2, MEMF_CLEAR));
    if (!dl) return nullptr;
    char* b = reinterpret_cast<char*>(dl + 1);
    b[0] = static_cast<char>(n);
    std::memcpy(b + 1, name, n);
    dl->dol_Type = type;
    dl->dol_Name = reinterpret_cast<BSTR>(b);
    return dl;
}

// For entries from MakeDosEntry, once RemDosEntry has taken them out of the list.
void FreeDosEntry(struct DosList* dlist) { FreeVec(dlist); }

// Names are compared with other added entries only, whatever their type. The entry appears at the
// next lock; a chain being walked now does not change.
LONG AddDosEntry(struct DosList* dlist) {
    if (!dlist) return DOSFALSE;
    DosListState& s = dosListState();
    std::lock_guard guard(s.mutex);
    for (DosList* dl : s.added)
        if (sameTextNoCase(bstrName(dl->dol_Name), bstrName(dlist->dol_Name))) {
            setIoErr(ERROR_OBJECT_EXISTS);
            return DOSFALSE;
        }
    s.added.push_back(dlist);
    return DOSTRUE;
}

// Matches by address, not name, and leaves the memory to the caller.
LONG RemDosEntry(struct DosList* dlist) {
    DosListState& s = dosListState();
    std::lock_guard guard(s.mutex);
    for (auto it = s.added.begin(); it != s.added.end(); ++it)
        if (*it == dlist) {
            s.added.erase(it);
            return DOSTRUE;
        }
    return DOSFALSE;
}

LONG AssignLock(CONST_STRPTR name, BPTR lock) {
    if (!name) return DOSFALSE;
    if (!lock) {
        setAssign(name, {}, {}, false);
        return DOSTRUE;
    }
    std::string path = lockHostPath(lock);
    if (path.empty()) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    setAssign(name, {path}, {lock}, false);
    return DOSTRUE;
}

LONG AssignAdd(CONST_STRPTR name, BPTR lock) {
    if (!name || !lock) return DOSFALSE;
    std::string path = lockHostPath(lock);
    if (path.empty()) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    setAssign(name, {path}, {lock}, true);
    return DOSTRUE;
}

// The path is resolved now, so the assign keeps the host directory found at this moment.
LONG AssignPath(CONST_STRPTR name, CONST_STRPTR path) {
    std::string host;
    if (!name || !path || !resolveHostPath(path, host)) return DOSFALSE;
    setAssign(name, {host}, {}, false);
    return DOSTRUE;
}

LONG AssignLate(CONST_STRPTR name, CONST_STRPTR path) { return AssignPath(name, path); }

// The lock only supplies the path that picks the directory to remove.
LONG RemAssignList(CONST_STRPTR name, BPTR lock) {
    if (!name) return DOSFALSE;
    return removeFromAssign(name, lockHostPath(lock)) ? DOSTRUE : DOSFALSE;
}
