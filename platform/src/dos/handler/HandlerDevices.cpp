/*
 * Mounts handler libraries as DOS devices and keeps each library loaded while something still uses
 * it. A mount creates a record, enters it in the live set and hangs it on the device node through
 * dol_SegList. Code that starts a handler turns that value back into a record with acquireSegment
 * and passes the use on to startHandlerProcess, which gives it back when the entry returns. The
 * use count and the live set are guarded by one mutex; where the DOS list is locked as well, the
 * list comes first.
 */
#include "dos/handler/HandlerDevices.h"

#include <dlfcn.h>
#include <algorithm>
#include <mutex>
#include <set>

#include <proto/dos.h>
#include <proto/exec.h>
#include "dos/DosInternal.h"
#include "exec/Tasks.h"

namespace standin::dos {

// Owns the library handle and the device node. `users` changes only under the segments mutex once
// the record is in the live set.
struct SegmentRecord {
    void* library = nullptr;
    void (*entry)(void) = nullptr;
    int users = 0;
    DosList* node = nullptr;  // made here, freed with the record
};

namespace {

constexpr std::size_t MinimumHandlerStack = 256 * 1024;

struct Segments {
    std::mutex mutex;
    // Tells whether a dol_SegList value is a record made here: the pointer is looked up before it
    // is dereferenced.
    std::set<SegmentRecord*> live;
};

Segments& segments() {
    static Segments* s = new Segments;  // never destroyed: handler threads may outlive exit
    return *s;
}

// Frees what a record holds; called once its last use is gone.
void destroy(SegmentRecord* segment) {
    dlclose(segment->library);
    FreeDosEntry(segment->node);
    delete segment;
}

}  // namespace

// Zero and negative sizes get the minimum, as does 4096; 1000000 stays as it is.
std::size_t handlerStackSize(LONG stackSize) {
    return std::max(stackSize > 0 ? static_cast<std::size_t>(stackSize) : 0, MinimumHandlerStack);
}

LONG mountDevice(const MountRequest& request, std::string& message) {
    {
        // An early check that spares loading a library for a name already taken. The lock is
        // dropped before the load, so AddDosEntry below has the final say.
        DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
        // NIL: is not listed but still resolves, so a device of that name
        // would never be reached.
        const bool exists = FindDosEntry(list, request.device.c_str(), LDF_DEVICES) != nullptr ||
                            standin::dos::sameTextNoCase(request.device, "NIL");
        UnLockDosList(LDF_DEVICES | LDF_READ);
        if (exists) {
            message = "device " + request.device + ": is already mounted";
            return ERROR_OBJECT_EXISTS;
        }
    }
    void* library = dlopen(request.libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        message = "cannot load handler " + request.libraryPath + (reason ? std::string(": ") + reason : "");
        return ERROR_INVALID_RESIDENT_LIBRARY;
    }
    auto entry = reinterpret_cast<void (*)(void)>(dlsym(library, request.entry.c_str()));
    if (!entry) {
        dlclose(library);
        message = "handler " + request.libraryPath + " has no entry " + request.entry;
        return ERROR_INVALID_RESIDENT_LIBRARY;
    }
    DosList* node = MakeDosEntry(request.device.c_str(), DLT_DEVICE);
    if (!node) {
        dlclose(library);
        message = "no memory for the device";
        return ERROR_NO_FREE_STORE;
    }
    // The initial use belongs to the mount itself and is dropped by dismountDevice.
    auto* segment = new SegmentRecord{library, entry, 1, node};
    node->dol_StackSize = request.stackSize;
    node->dol_Priority = request.priority;
    node->dol_Startup = static_cast<BPTR>(request.startup);
    node->dol_SegList = reinterpret_cast<BPTR>(segment);
    {
        std::lock_guard lock(segments().mutex);
        segments().live.insert(segment);
    }
    if (!AddDosEntry(node)) {  // mounted meanwhile by another process
        {
            std::lock_guard lock(segments().mutex);
            segments().live.erase(segment);
        }
        destroy(segment);
        message = "device " + request.device + ": is already mounted";
        return ERROR_OBJECT_EXISTS;
    }
    return 0;
}

LONG dismountDevice(const std::string& device) {
    DosList* list = LockDosList(LDF_DEVICES | LDF_WRITE);
    DosList* node = FindDosEntry(list, device.c_str(), LDF_DEVICES);
    SegmentRecord* segment = nullptr;
    if (node) {
        std::lock_guard lock(segments().mutex);
        auto* candidate = reinterpret_cast<SegmentRecord*>(node->dol_SegList);
        // The live check must come first, as only a live record may be read. A device not mounted
        // here fails it and is reported as not found.
        if (segments().live.count(candidate) && candidate->node == node) segment = candidate;
    }
    if (!segment || !RemDosEntry(node)) {
        UnLockDosList(LDF_DEVICES | LDF_WRITE);
        return ERROR_OBJECT_NOT_FOUND;
    }
    UnLockDosList(LDF_DEVICES | LDF_WRITE);
    // Done after the list is unlocked, because this may unload the library. With handler processes
    // still running, it only lowers the count.
    releaseSegment(segment);
    return 0;
}

SegmentRecord* acquireSegment(BPTR segList) {
    auto* segment = reinterpret_cast<SegmentRecord*>(segList);
    std::lock_guard lock(segments().mutex);
    if (!segments().live.count(segment)) return nullptr;
    ++segment->users;
    return segment;
}

void releaseSegment(SegmentRecord* segment) {
    {
        std::lock_guard lock(segments().mutex);
        // Count and live set change under one lock, so acquireSegment cannot revive a record that
        // is about to be destroyed.
        if (--segment->users > 0) return;
        segments().live.erase(segment);
    }
    destroy(segment);
}

void (*segmentEntry(const SegmentRecord* segment))(void) { return segment->entry; }

// Takes over the caller's use on success and on failure alike; the caller must not release it
// again.
struct Process* startHandlerProcess(SegmentRecord* segment, const std::string& name, LONG stackSize,
                                    LONG priority) {
    void (*entry)(void) = segment->entry;
    try {
        return standin::exec::startProcess(
            name,
            [entry, segment] {
                entry();
                // Only after the entry has returned, since this may unmap the code it ran from.
                releaseSegment(segment);
            },
            false, true,
            [priority](Process* p) {
                // A handler has no streams, no current directory, no console.
                p->pr_CIS = p->pr_COS = p->pr_CES = 0;
                p->pr_CurrentDir = 0;
                p->pr_HomeDir = 0;
                p->pr_ConsoleTask = nullptr;
                // ln_Pri is a signed byte, so a priority of 200 is recorded as 127.
                p->pr_Task.tc_Node.ln_Pri = static_cast<BYTE>(std::clamp<LONG>(priority, -128, 127));
            },
            handlerStackSize(stackSize));
    } catch (const std::exception&) {
        releaseSegment(segment);
        return nullptr;
    }
}

}  // namespace standin::dos
