/*
 * Creates, numbers and frees the console records that come from the device's shared unitPool. Each
 * record owns two message ports and a pool for link messages, which one helper takes apart for
 * both a failed creation and a normal free.
 */
#include <new>

#include <exec/memory.h>
#include <proto/exec.h>

#include "Handler.hpp"

namespace {

constexpr ULONG MessagePuddle = 4096;

// Tests each part, because a failed creation can leave some of them null.
void deleteParts(struct ConsoleUnit* console) {
    if (console->replyPort) DeleteMsgPort(console->replyPort);
    if (console->packetPort) DeleteMsgPort(console->packetPort);
    if (console->msgPool) DeletePool(console->msgPool);
}

}  // namespace

struct ConsoleUnit* ConsoleUnit_Create(struct DeviceNode* deviceNode, struct HandlerGlobal* global) {
    void* memory = AllocPooled(global->unitPool, sizeof(struct ConsoleUnit));
    if (!memory) return nullptr;
    // Every field starts at 0: no application, no handle, no number, cooked.
    auto* console = new (memory) ConsoleUnit{};
    console->deviceNode = deviceNode;
    console->global = global;
    console->replyPort = CreateMsgPort();
    console->packetPort = CreateMsgPort();
    console->msgPool = CreatePool(MEMF_CLEAR | MEMF_SEM_PROTECTED, MessagePuddle, MessagePuddle);
    // Zeroed memory is not an empty exec list: the header must point into itself before a node is
    // added or the list is walked.
    NewList(&console->pendingWrites);
    NewList(&console->pendingReads);
    NewList(&console->heldWrites);
    NewList(&console->pendingWaits);
    if (!console->replyPort || !console->packetPort || !console->msgPool) {
        deleteParts(console);
        FreePooled(global->unitPool, console, sizeof(struct ConsoleUnit));
        return nullptr;
    }
    return console;
}

void ConsoleUnit_Free(struct ConsoleUnit* console) {
    if (!console) return;
    // Read before the record is freed, since the pool to free it into is reached through it.
    struct HandlerGlobal* global = console->global;
    deleteParts(console);
    FreePooled(global->unitPool, console, sizeof(struct ConsoleUnit));
}

void ConsoleUnit_AssignId(struct ConsoleUnit* console) {
    if (console->consoleId != 0) return;
    // The counter is shared by the device's handler processes, so the increment needs Forbid. It
    // starts at 0 and is raised first, so the first console gets 1 and 0 keeps meaning "no
    // number".
    Forbid();
    console->consoleId = static_cast<LONG>(++console->global->nextConsoleId);
    Permit();
}
