#include <proto/exec.h>

#include "Handler.hpp"

namespace {

struct LinkMessage* allocate(APTR pool) {
    return static_cast<struct LinkMessage*>(AllocPooled(pool, sizeof(struct LinkMessage)));
}

// Puts the message only while the program's port lives. The program deletes
// its port under Forbid once nothing is queued there, so the check and the
// put under one Forbid never reach a deleted port.
bool putToLivePort(struct MsgPort* port, struct Message* message) {
    Forbid();
    const bool live = AOS_IsLivePort(port) != 0;
    if (live) PutMsg(port, message);
    Permit();
    return live;
}

}  // namespace

LONG Link_SendSync(ULONG command, IPTR argument, struct ConsoleUnit* console, struct MsgPort* appPort,
                   struct HandlerGlobal* /*global*/, BOOL* sent) {
    if (sent) *sent = FALSE;
    if (!appPort) return 0;
    struct LinkMessage* message = allocate(console->msgPool);
    if (!message) return 0;
    const BYTE signal = AllocSignal(-1);
    if (signal < 0) {
        FreePooled(console->msgPool, message, sizeof(struct LinkMessage));
        return 0;
    }
    // A port of this call alone: its signal is private, so the wait sees no
    // other traffic of the process.
    struct MsgPort port {};
    port.mp_Node.ln_Type = NT_MSGPORT;
    port.mp_Flags = PA_SIGNAL;
    port.mp_SigBit = static_cast<UBYTE>(signal);
    port.mp_SigTask = FindTask(nullptr);
    NewList(&port.mp_MsgList);

    message->console = console;
    message->command = command;
    message->argument = argument;
    message->message.mn_ReplyPort = &port;
    message->message.mn_Length = sizeof(struct LinkMessage);
    if (!putToLivePort(appPort, &message->message)) {
        FreeSignal(signal);
        FreePooled(console->msgPool, message, sizeof(struct LinkMessage));
        return 0;
    }
    WaitPort(&port);
    GetMsg(&port);

    const LONG result = message->result;
    FreeSignal(signal);
    FreePooled(console->msgPool, message, sizeof(struct LinkMessage));
    if (sent) *sent = TRUE;
    return result;
}

LONG Link_SendAsync(ULONG command, IPTR argument, struct ConsoleUnit* console, struct MsgPort* appPort,
                    struct HandlerGlobal* /*global*/) {
    if (!appPort) return 0;
    struct LinkMessage* message = allocate(console->msgPool);
    if (!message) return 0;
    message->console = console;
    message->command = command;
    message->argument = argument;
    message->message.mn_ReplyPort = console->replyPort;
    if (!putToLivePort(appPort, &message->message)) {
        FreePooled(console->msgPool, message, sizeof(struct LinkMessage));
        return 0;
    }
    return 1;
}

LONG Link_Post(ULONG command, IPTR argument, struct MsgPort* appPort, struct HandlerGlobal* global) {
    if (!appPort) return 0;
    struct LinkMessage* message = allocate(global->postPool);
    if (!message) return 0;
    message->command = command;
    message->argument = argument;
    // The receiver frees the message into the pool named here.
    message->message.mn_Node.ln_Name = static_cast<char*>(global->postPool);
    if (!putToLivePort(appPort, &message->message)) {
        FreePooled(global->postPool, message, sizeof(struct LinkMessage));
        return 0;
    }
    return 1;
}

LONG Link_Connect(IPTR argument, struct ConsoleUnit* console) {
    if (console->appPort && console->connected) return 1;
    ConsoleUnit_AssignId(console);
    struct MsgPort* appPort = console->appPort;
    if (!appPort) return 0;
    if (Link_SendSync(LINK_OPEN_PAGE, argument, console, appPort, console->global) != 0) {
        console->connected = 1;
        return 1;
    }
    // No page: the console gives up the application for good.
    Link_SendSync(LINK_RELEASE, 0, console, appPort, console->global);
    console->appPort = nullptr;
    return 0;
}
