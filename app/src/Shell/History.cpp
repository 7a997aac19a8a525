#include "History.hpp"

#include <cstring>

#include <clib/alib_protos.h>
#include <exec/memory.h>
#include <proto/exec.h>
#include <proto/utility.h>

#include "ShellPage.hpp"

namespace {

constexpr ULONG kHistoryPuddleSize = 16384;

struct List* historyList(struct ConsoleUnit* console) { return &console->history; }

bool isEmpty(struct ConsoleUnit* console) {
    return historyList(console)->lh_TailPred == reinterpret_cast<struct Node*>(historyList(console));
}

struct HistoryEntry* oldest(struct ConsoleUnit* console) {
    return isEmpty(console) ? nullptr : reinterpret_cast<struct HistoryEntry*>(historyList(console)->lh_Head);
}

struct HistoryEntry* newest(struct ConsoleUnit* console) {
    return isEmpty(console) ? nullptr : reinterpret_cast<struct HistoryEntry*>(historyList(console)->lh_TailPred);
}

// The neighbours in the list; null at its ends (the header's nodes).
struct HistoryEntry* older(struct HistoryEntry* entry) {
    struct Node* pred = entry->node.ln_Pred;
    return pred->ln_Pred ? reinterpret_cast<struct HistoryEntry*>(pred) : nullptr;
}

struct HistoryEntry* newer(struct HistoryEntry* entry) {
    struct Node* succ = entry->node.ln_Succ;
    return succ->ln_Succ ? reinterpret_cast<struct HistoryEntry*>(succ) : nullptr;
}

void emptyState(struct ConsoleUnit* console) {
    NewList(historyList(console));
    console->historyBytes = 0;
    console->historyCurrent = nullptr;
}

}  // namespace

void History_Init(struct ConsoleUnit* console) {
    // A page made for a console that still has a history (a second page on
    // it) starts afresh: the earlier pool goes rather than being lost.
    History_Free(console);
    // A pool that cannot be made leaves the history empty: every addition
    // then does nothing.
    console->historyPool = CreatePool(MEMF_CLEAR, kHistoryPuddleSize, kHistoryPuddleSize);
    emptyState(console);
}

void History_Free(struct ConsoleUnit* console) {
    if (console->historyPool) DeletePool(console->historyPool);
    console->historyPool = nullptr;
    emptyState(console);
}

void History_Clear(struct ConsoleUnit* console) {
    if (console->historyListing && console->page.load()) DoMethod(console->page.load(), MUIM_Page_EndCompletion, 0);
    console->historyListing = 0;
    if (console->historyPool) AOS_EmptyPool(console->historyPool);
    emptyState(console);
}

void History_Add(struct ConsoleUnit* console, ULONG flag, CONST_STRPTR text, ULONG length) {
    if (!console->historyPool) return;
    if (length > HISTORY_CAPACITY - HISTORY_ENTRY_OVERHEAD) return;  // no room even in an empty history
    const ULONG size = length + HISTORY_ENTRY_OVERHEAD;
    if (!History_MakeRoom(console, size)) return;
    // The accounted size is what the entry costs on the platform's 32-bit
    // layout; the allocation holds this host's header, the text and its zero.
    const ULONG allocation = sizeof(struct HistoryEntry) + length + 1;
    auto* entry = static_cast<struct HistoryEntry*>(AllocPooled(console->historyPool, allocation));
    if (!entry) return;
    entry->size = size;
    entry->allocation = allocation;
    entry->text = reinterpret_cast<STRPTR>(entry + 1);
    std::memcpy(entry->text, text, length);
    entry->text[length] = 0;
    console->historyBytes += size;
    console->historyCurrent = flag == 0 ? entry : nullptr;
    AddTail(historyList(console), &entry->node);
}

BOOL History_MakeRoom(struct ConsoleUnit* console, ULONG size) {
    if (size > HISTORY_CAPACITY) return FALSE;
    while (console->historyBytes + size > HISTORY_CAPACITY) {
        struct HistoryEntry* first = oldest(console);
        if (!first) break;
        History_Remove(console, first);
    }
    return TRUE;
}

void History_Remove(struct ConsoleUnit* console, struct HistoryEntry* entry) {
    if (console->historyCurrent == entry) {
        struct HistoryEntry* neighbour = older(entry);
        console->historyCurrent = neighbour ? neighbour : newer(entry);
    }
    Remove(&entry->node);
    console->historyBytes -= entry->size;
    FreePooled(console->historyPool, entry, entry->allocation);
}

namespace {

// One browsing step towards an end: past it (or already past it) there is
// no current entry; the flag of the other end is cleared either way.
struct HistoryEntry* browse(struct ConsoleUnit* console, struct HistoryEntry* candidate, WORD& pastThisEnd,
                            WORD& pastOtherEnd) {
    if (pastThisEnd || !candidate) {
        console->historyCurrent = nullptr;
        pastThisEnd = TRUE;
    } else {
        console->historyCurrent = candidate;
        pastThisEnd = FALSE;
    }
    pastOtherEnd = FALSE;
    return console->historyCurrent;
}

}  // namespace

struct HistoryEntry* History_Previous(struct ConsoleUnit* console) {
    struct HistoryEntry* current = console->historyCurrent;
    return browse(console, current ? older(current) : newest(console), console->historyAtOldest,
                  console->historyAtNewest);
}

struct HistoryEntry* History_Next(struct ConsoleUnit* console) {
    struct HistoryEntry* current = console->historyCurrent;
    return browse(console, current ? newer(current) : oldest(console), console->historyAtNewest,
                  console->historyAtOldest);
}

struct HistoryEntry* History_First(struct ConsoleUnit* console) {
    console->historyAtOldest = FALSE;
    console->historyAtNewest = FALSE;
    console->historyCurrent = oldest(console);
    return console->historyCurrent;
}

struct HistoryEntry* History_Last(struct ConsoleUnit* console) {
    console->historyAtOldest = FALSE;
    console->historyAtNewest = FALSE;
    console->historyCurrent = newest(console);
    return console->historyCurrent;
}

void History_ResetCursor(struct ConsoleUnit* console) {
    console->historyCurrent = nullptr;
    console->historyAtOldest = FALSE;
    console->historyAtNewest = FALSE;
}

struct HistoryEntry* History_FindPrefix(struct ConsoleUnit* console, CONST_STRPTR prefix, ULONG length) {
    struct HistoryEntry* start = console->historyCurrent;
    if (!start) {
        console->historyAtOldest = FALSE;
        console->historyAtNewest = FALSE;
    }
    for (;;) {
        struct HistoryEntry* entry = History_Previous(console);
        // The end flag stays set, so the next search starts from the newest.
        if (!entry) return nullptr;
        if (Strnicmp(entry->text, prefix, static_cast<LONG>(length)) == 0 &&
            (!start || std::strcmp(entry->text, start->text) != 0))
            return entry;
    }
}

BOOL History_Contains(struct ConsoleUnit* console, CONST_STRPTR text) {
    for (struct HistoryEntry* entry = oldest(console); entry; entry = newer(entry))
        if (std::strcmp(entry->text, text) == 0) return TRUE;
    return FALSE;
}

BOOL History_IsCurrent(struct ConsoleUnit* console, CONST_STRPTR text) {
    return console->historyCurrent && std::strcmp(console->historyCurrent->text, text) == 0;
}
