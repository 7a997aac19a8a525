/*
 * Tracks which consoles hold the service by a linked list with one allocated entry per console,
 * beside two counters. consoleCount equals the entries plus uncountedConsoles, so both branches of
 * adding and removing must keep that sum. ShellService_Destroy refuses to end the service while it
 * is not 0.
 */
#include "ShellServiceConsoleSet.hpp"

#include <exec/memory.h>
#include <proto/exec.h>

#include "ShellService.hpp"

namespace {

struct ConsoleEntry {
    // Must stay first: entryOf casts a node pointer straight to its entry.
    struct MinNode node;
    struct ConsoleUnit* console;
};

struct List* listOf(struct ShellService* service) { return reinterpret_cast<struct List*>(&service->consoles); }

struct ConsoleEntry* entryOf(const struct ShellService* service, const struct ConsoleUnit* console) {
    // The node without a successor is the list's end marker, not an entry, so an empty list skips
    // the loop.
    for (struct MinNode* node = service->consoles.mlh_Head; node->mln_Succ; node = node->mln_Succ) {
        auto* entry = reinterpret_cast<struct ConsoleEntry*>(node);
        if (entry->console == console) return entry;
    }
    return nullptr;
}

}  // namespace

void ShellService_InitConsoles(struct ShellService* service) {
    NewList(listOf(service));
    service->uncountedConsoles = 0;
    service->consoleCount = 0;
}

void ShellService_AddConsole(struct ShellService* service, struct ConsoleUnit* console) {
    if (entryOf(service, console)) return;
    auto* entry = static_cast<struct ConsoleEntry*>(AllocMem(sizeof(struct ConsoleEntry), MEMF_CLEAR));
    if (entry) {
        entry->console = console;
        AddTail(listOf(service), reinterpret_cast<struct Node*>(&entry->node));
    } else {
        // The console holds the port all the same: the service must not end
        // before it lets go.
        ++service->uncountedConsoles;
    }
    ++service->consoleCount;
}

void ShellService_RemoveConsole(struct ShellService* service, struct ConsoleUnit* console) {
    if (struct ConsoleEntry* entry = entryOf(service, console)) {
        Remove(reinterpret_cast<struct Node*>(&entry->node));
        FreeMem(entry, sizeof(struct ConsoleEntry));
        --service->consoleCount;
    } else if (service->uncountedConsoles > 0) {
        // With one entry and one uncounted holder the count is 2; removing a console that has no
        // entry leaves 1 and 0 uncounted.
        --service->uncountedConsoles;
        --service->consoleCount;
    }
}

BOOL ShellService_HasConsole(const struct ShellService* service, const struct ConsoleUnit* console) {
    return entryOf(service, console) != nullptr;
}
