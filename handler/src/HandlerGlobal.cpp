/*
 * Finds or builds the block that the handler processes of one device share, and takes it down
 * after the last use. Acquire looks for a published semaphore and otherwise creates a block and
 * publishes it, with a second search in case another process was faster. Counting a use and
 * dropping one both happen under Forbid, together with the search or removal of the semaphore, so
 * a block whose count reached 0 can no longer be found.
 */
#include <cstring>

#include <exec/memory.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include "Handler.hpp"

namespace {

constexpr char BaseName[] = "skelda";
// "03.06." of the build text "03.06.24", then the version and the revision.
constexpr unsigned char BuildTagBytes[8] = {'0', '3', '.', '0', '6', '.', 51, 2};
constexpr ULONG RecordsPerPuddle = 16;
constexpr ULONG MessagesPerPuddle = 10;

// Copies the eight bytes into the two words as they lie in memory. Both sides of the comparison
// are made this way, so byte order does not matter.
void buildTag(ULONG tag[2]) { std::memcpy(tag, BuildTagBytes, sizeof BuildTagBytes); }

bool sameBuild(const struct HandlerGlobal* global) {
    ULONG tag[2];
    buildTag(tag);
    return global->buildTag[0] == tag[0] && global->buildTag[1] == tag[1];
}

// One more use of a published block; 0 when it is of another build. Under
// Forbid.
struct HandlerGlobal* useFound(struct SignalSemaphore* found) {
    auto* global = reinterpret_cast<struct HandlerGlobal*>(found);
    // A block of another build may have a different layout, so it is refused with its count
    // untouched.
    if (!sameBuild(global)) return nullptr;
    ++global->useCount;
    return global;
}

// Frees an unpublished block and what it holds (the parts that exist).
void discard(struct HandlerGlobal* global) {
    if (global->unitPool) DeletePool(global->unitPool);
    if (global->postPool) DeletePool(global->postPool);
    CloseLibrary(global->utilityBase);
    CloseLibrary(global->keymapBase);
    CloseLibrary(global->iffparseBase);
    FreeVec(global);
}

}  // namespace

void HandlerGlobal_SemaphoreName(CONST_STRPTR deviceName, ULONG length, STRPTR buffer) {
    // The prefix, 120 characters and the terminator take 6 + 120 + 1 = 127 bytes, which fits
    // HandlerNameRoom.
    const ULONG taken = length < HandlerSemaphoreDeviceChars ? length : HandlerSemaphoreDeviceChars;
    std::memcpy(buffer, BaseName, sizeof BaseName - 1);
    if (taken) std::memcpy(buffer + sizeof BaseName - 1, deviceName, taken);
    buffer[sizeof BaseName - 1 + taken] = '\0';
}

struct HandlerGlobal* HandlerGlobal_Create(struct ExecBase* sysBase, struct DosLibrary* dosBase, BSTR deviceName) {
    auto* global = static_cast<struct HandlerGlobal*>(AllocVec(sizeof(struct HandlerGlobal), MEMF_CLEAR));
    if (!global) return nullptr;
    const auto* bstr = reinterpret_cast<const UBYTE*>(deviceName);
    // A BSTR starts with its length byte. A null name counts as length 0, and the copies below are
    // then skipped.
    const ULONG length = bstr ? bstr[0] : 0;
    const auto* characters = reinterpret_cast<CONST_STRPTR>(bstr ? bstr + 1 : bstr);
    global->sysBase = sysBase;
    global->dosBase = dosBase;
    // The two names are cut separately: of a 200-character device name, 127 characters stay here
    // and 120 go into the semaphore name.
    const ULONG kept = length < HandlerNameRoom - 1 ? length : HandlerNameRoom - 1;
    if (kept) std::memcpy(global->deviceName, characters, kept);
    global->deviceName[kept] = '\0';
    HandlerGlobal_SemaphoreName(characters, length, global->semaphoreName);
    global->semaphore.ss_Link.ln_Name = global->semaphoreName;
    // The creator's own use, so publishing does not count it again.
    global->useCount = 1;
    global->utilityBase = OpenLibrary("utility.library", 0);
    global->keymapBase = OpenLibrary("keymap.library", 0);
    global->iffparseBase = OpenLibrary("iffparse.library", 0);
    const ULONG flags = MEMF_CLEAR | MEMF_SEM_PROTECTED;
    const ULONG recordPuddle = RecordsPerPuddle * sizeof(struct ConsoleUnit);
    const ULONG messagePuddle = MessagesPerPuddle * sizeof(struct LinkMessage);
    global->unitPool = CreatePool(flags, recordPuddle, recordPuddle);
    global->postPool = CreatePool(flags, messagePuddle, messagePuddle);
    buildTag(global->buildTag);
    // Everything is tried first and tested once; discard copes with the parts that are missing, as
    // CloseLibrary accepts null.
    if (!global->utilityBase || !global->keymapBase || !global->iffparseBase || !global->unitPool ||
        !global->postPool) {
        discard(global);
        return nullptr;
    }
    return global;
}

struct HandlerGlobal* HandlerGlobal_Publish(struct HandlerGlobal* created) {
    Forbid();
    // Searched again because Acquire gave up Forbid while the block was being built. Search and
    // AddSemaphore share one Forbid, so two processes cannot both publish the same name.
    if (struct SignalSemaphore* found = FindSemaphore(created->semaphoreName)) {
        // Another process published its block meanwhile: use that one.
        struct HandlerGlobal* global = useFound(found);
        Permit();
        // This block was never published, so no other process can hold it and it needs neither
        // Forbid nor a delay.
        discard(created);
        return global;
    }
    AddSemaphore(&created->semaphore);
    Permit();
    return created;
}

struct HandlerGlobal* HandlerGlobal_Acquire(struct ExecBase* sysBase, struct DosLibrary* dosBase, BSTR deviceName) {
    const auto* bstr = reinterpret_cast<const UBYTE*>(deviceName);
    char name[HandlerNameRoom];
    HandlerGlobal_SemaphoreName(reinterpret_cast<CONST_STRPTR>(bstr ? bstr + 1 : bstr), bstr ? bstr[0] : 0, name);
    Forbid();
    if (struct SignalSemaphore* found = FindSemaphore(name)) {
        // Counted under the same Forbid as the search; otherwise the last user could release the
        // block in between.
        struct HandlerGlobal* global = useFound(found);
        Permit();
        // Null for a block of another build: the open then fails, and no second block is made
        // under the same name.
        return global;
    }
    // Building opens libraries, which may wait and so break Forbid; it is done outside, and
    // Publish checks again.
    Permit();
    struct HandlerGlobal* created = HandlerGlobal_Create(sysBase, dosBase, deviceName);
    return created ? HandlerGlobal_Publish(created) : nullptr;
}

void HandlerGlobal_Release(struct HandlerGlobal* global, struct ExecBase* /*sysBase*/) {
    if (!global) return;
    Forbid();
    if (--global->useCount > 0) {
        Permit();
        return;
    }
    // Removed under the same Forbid that saw the count reach 0, so no process can find the block
    // and count itself in afterwards.
    RemSemaphore(&global->semaphore);
    Permit();
    // A process starting now builds a new block; this one goes after the
    // delay.
    Delay(AOS_HandlerReleaseTicks());
    discard(global);
}
