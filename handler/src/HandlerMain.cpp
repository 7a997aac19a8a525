#include <cstring>

#include <proto/dos.h>
#include <proto/exec.h>

#include "Handler.hpp"
#include "ShellUtil.hpp"

#define HANDLER_EXPORT __attribute__((visibility("default")))

extern "C" HANDLER_EXPORT const char Handler_IdString[] = "skelda-handler 51.2 (03.06.24)\r\n";

namespace {

// Without dos.library the start-up can only be answered by hand.
void refuseWithoutDos(struct Process* self) {
    WaitPort(&self->pr_MsgPort);
    struct Message* message = GetMsg(&self->pr_MsgPort);
    auto* packet = reinterpret_cast<struct DosPacket*>(message->mn_Node.ln_Name);
    packet->dp_Res1 = DOSFALSE;
    packet->dp_Res2 = ERROR_INVALID_RESIDENT_LIBRARY;
    PutMsg(packet->dp_Port, packet->dp_Link);
}

bool isForwardTag(SIPTR tag) { return tag == FORWARD_NEWPAGE || tag == FORWARD_NEWWINDOW; }

}  // namespace

struct MsgPort* Handler_PortFromName(CONST_STRPTR name) {
    CONST_STRPTR end = FindDevicePartEnd(name);
    if (*end == '\0' || std::strncmp(end + 1, "PORT", 4) != 0) return nullptr;
    auto* port = reinterpret_cast<struct MsgPort*>(ParseHex(end + 5));
    // Any number typed into an open name must not become an address that
    // messages are put to.
    return port && AOS_IsLivePort(port) ? port : nullptr;
}

extern "C" HANDLER_EXPORT void Handler_Main(void) {
    struct ExecBase* sysBase = SysBase;
    auto* self = reinterpret_cast<struct Process*>(FindTask(nullptr));
    auto* dosBase = reinterpret_cast<struct DosLibrary*>(OpenLibrary("dos.library", 39));
    if (!dosBase) {
        refuseWithoutDos(self);
        return;
    }
    struct DosPacket* startup = WaitPkt();
    auto* node = static_cast<struct DeviceNode*>(BADDR(startup->dp_Arg3));
    // The start-up is answered before the shared state is released, so that a
    // failed open does not wait for the release delay.
    struct HandlerGlobal* global = HandlerGlobal_Acquire(sysBase, dosBase, node->dn_Name);
    if (!global) {
        ReplyPkt(startup, DOSFALSE, ERROR_NOT_IMPLEMENTED);
        CloseLibrary(&dosBase->dl_lib);
        return;
    }
    struct ConsoleUnit* console = ConsoleUnit_Create(node, global);
    if (!console) {
        ReplyPkt(startup, DOSFALSE, ERROR_NOT_IMPLEMENTED);
        HandlerGlobal_Release(global, sysBase);
        CloseLibrary(&dosBase->dl_lib);
        return;
    }
    // A console started by another for "CONSOLE:NEWPAGE" or
    // "CONSOLE:NEWWINDOW" has no port in its name: the forwarded open brings
    // the application's port, or none.
    struct MsgPort* appPort = nullptr;
    if (!isForwardTag(startup->dp_Arg4)) {
        appPort = Handler_PortFromName(static_cast<CONST_STRPTR>(BADDR(startup->dp_Arg1)) + 1);
        if (!appPort) {
            ReplyPkt(startup, DOSFALSE, ERROR_REQUIRED_ARG_MISSING);
            ConsoleUnit_Free(console);
            HandlerGlobal_Release(global, sysBase);
            CloseLibrary(&dosBase->dl_lib);
            return;
        }
    }
    console->appPort = appPort;
    startup->dp_Arg4 = reinterpret_cast<SIPTR>(console->packetPort);
    ReplyPkt(startup, DOSTRUE, 0);

    Handler_PacketLoop(console, global);

    ConsoleUnit_Free(console);
    HandlerGlobal_Release(global, sysBase);
    CloseLibrary(&dosBase->dl_lib);
}
