#include <cstring>

#include <dos/dostags.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/utility.h>

#include "Handler.hpp"

namespace {

struct Loop {
    struct ConsoleUnit* console;
    struct HandlerGlobal* global;
    bool alive = false;           // a handle is open (or the page is kept)
    bool nothingHandled = true;  // keeps the loop going until the first packet
};

struct DosPacket* packetOf(struct Message* message) { return reinterpret_cast<struct DosPacket*>(message->mn_Node.ln_Name); }

CONST_STRPTR bstrCharacters(SIPTR bstr) { return reinterpret_cast<CONST_STRPTR>(BADDR(bstr)) + 1; }

// Hands the writes of this pass to the page with one flush and answers those
// the page did not park. Writes that could not be handed over are failed:
// they were never shown.
void flushWrites(Loop& loop) {
    struct ConsoleUnit* console = loop.console;
    if (IsListEmpty(&console->pendingWrites)) return;
    BOOL sent = FALSE;
    Link_SendSync(LINK_FLUSH_WRITES, 0, console, console->appPort, loop.global, &sent);
    while (struct Node* node = RemHead(&console->pendingWrites)) {
        auto* packet = reinterpret_cast<struct DosPacket*>(node->ln_Name);
        if (sent)
            ReplyPkt(packet, packet->dp_Arg3, 0);
        else
            ReplyPkt(packet, -1, ERROR_NO_FREE_STORE);
    }
}

// The console ends: its page goes, the application port is given up.
void closeConsole(Loop& loop) {
    struct ConsoleUnit* console = loop.console;
    if (struct MsgPort* appPort = console->appPort) {
        // Output that came before the close is shown before the page goes.
        flushWrites(loop);
        if (console->connected) Link_SendSync(LINK_CLOSE_PAGE, 0, console, appPort, loop.global);
        Link_SendSync(LINK_RELEASE, 0, console, appPort, loop.global);
    }
    console->appPort = nullptr;
    console->connected = 0;
    loop.alive = false;
}

// "CONSOLE:NEWPAGE" and "CONSOLE:NEWWINDOW": starts a further process of
// the device and forwards the open to it. TRUE when the open was forwarded.
bool openFurtherConsole(Loop& loop, struct DosPacket* open, bool window) {
    struct ConsoleUnit* console = loop.console;
    struct DeviceNode* node = console->deviceNode;
    auto* packet = static_cast<struct DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    if (!packet) return false;
    // Only a console that has a page can give one.
    if (!Link_Connect(0, console)) {
        FreeDosObject(DOS_STDPKT, packet);
        return false;
    }
    struct MsgPort* replyPort = CreateMsgPort();
    if (!replyPort) {
        FreeDosObject(DOS_STDPKT, packet);
        return false;
    }
    struct Process* process = CreateNewProcTags(
        NP_Seglist, node->dn_SegList, NP_StackSize, node->dn_StackSize, NP_Name, bstrCharacters(node->dn_Name),
        NP_Priority, node->dn_Priority, NP_Input, 0, NP_CloseInput, 0, NP_Output, 0, NP_CloseOutput, 0, NP_Error, 0,
        NP_CloseError, 0, NP_CurrentDir, 0, NP_HomeDir, 0, TAG_DONE);
    bool forwarded = false;
    if (process) {
        packet->dp_Type = ACTION_STARTUP;
        packet->dp_Arg1 = open->dp_Arg3;
        packet->dp_Arg2 = static_cast<SIPTR>(node->dn_Startup);
        packet->dp_Arg3 = reinterpret_cast<SIPTR>(node);
        packet->dp_Arg4 = FORWARD_NEWPAGE;
        SendPkt(packet, &process->pr_MsgPort, replyPort);
        WaitPort(replyPort);
        GetMsg(replyPort);
        if (packet->dp_Res1 != DOSFALSE) {
            auto* furtherPort = reinterpret_cast<struct MsgPort*>(packet->dp_Arg4);
            packet->dp_Type = open->dp_Type;
            packet->dp_Arg1 = open->dp_Arg1;
            packet->dp_Arg2 = reinterpret_cast<SIPTR>(console);
            packet->dp_Arg3 = -1;
            packet->dp_Arg4 = window ? FORWARD_NEWWINDOW : FORWARD_NEWPAGE;
            SendPkt(packet, furtherPort, replyPort);
            WaitPort(replyPort);
            GetMsg(replyPort);
            forwarded = true;
        }
    }
    DeleteMsgPort(replyPort);
    FreeDosObject(DOS_STDPKT, packet);
    return forwarded;
}

void handleOpen(Loop& loop, struct DosPacket* packet) {
    struct ConsoleUnit* console = loop.console;
    auto* handle = static_cast<struct FileHandle*>(BADDR(packet->dp_Arg1));
    if (packet->dp_Arg3 == -1) {
        // Forwarded by another console of this device: the handle's packets
        // come here from now on.
        handle->fh_Type = console->packetPort;
        if (!console->appPort && packet->dp_Arg4 == FORWARD_NEWPAGE && packet->dp_Arg2) {
            auto* forwarding = reinterpret_cast<struct ConsoleUnit*>(packet->dp_Arg2);
            if (struct MsgPort* appPort = forwarding->appPort) {
                console->appPort = appPort;
                Link_SendSync(LINK_ADD_REF, 0, console, appPort, loop.global);
            }
        }
    } else {
        if (console->openCount == 0) {
            console->readerPort = packet->dp_Port;
            console->writerPort = packet->dp_Port;
        }
        // The counts include the NUL: only the whole name matches.
        CONST_STRPTR name = bstrCharacters(packet->dp_Arg3);
        const bool page = Strnicmp(name, "CONSOLE:NEWPAGE", 16) == 0;
        const bool window = !page && Strnicmp(name, "CONSOLE:NEWWINDOW", 18) == 0;
        if (page || window) {
            ReplyPkt(packet, openFurtherConsole(loop, packet, window) ? DOSTRUE : DOSFALSE, 0);
            return;
        }
    }
    handle->fh_Args = reinterpret_cast<IPTR>(console);
    handle->fh_Port = reinterpret_cast<struct MsgPort*>(static_cast<IPTR>(DOSTRUE));
    ++console->openCount;
    loop.alive = true;
    ReplyPkt(packet, DOSTRUE, 0);
}

void handleClose(Loop& loop, struct DosPacket* packet) {
    struct ConsoleUnit* console = loop.console;
    if (console->openCount > 0 && --console->openCount > 0) {
        ReplyPkt(packet, DOSTRUE, 0);
        return;
    }
    if (!(console->keepPage && console->appPort && console->connected)) closeConsole(loop);
    ReplyPkt(packet, DOSTRUE, 0);
}

void handlePacket(Loop& loop, struct DosPacket* packet) {
    struct ConsoleUnit* console = loop.console;
    struct HandlerGlobal* global = loop.global;
    switch (packet->dp_Type) {
    case ACTION_WAIT_CHAR:
        if (!Link_Connect(0, console) ||
            !Link_SendAsync(LINK_WAIT_CHAR, reinterpret_cast<IPTR>(packet), console, console->appPort, global))
            ReplyPkt(packet, DOSFALSE, ERROR_NO_FREE_STORE);
        return;
    case ACTION_DISK_INFO: {
        auto* info = static_cast<struct InfoData*>(BADDR(packet->dp_Arg1));
        std::memset(info, 0, sizeof *info);
        info->id_DiskType = console->rawMode ? ID_RAWCON_DISK : ID_CON_DISK;
        ReplyPkt(packet, DOSTRUE, 0);
        return;
    }
    case ACTION_READ: {
        struct MsgPort* reader = packet->dp_Port;
        if (Link_Connect(0, console) &&
            Link_SendAsync(LINK_READ, reinterpret_cast<IPTR>(packet), console, console->appPort, global))
            console->readerPort = reader;
        else
            ReplyPkt(packet, -1, 0);
        return;
    }
    case ACTION_WRITE:
        if (!Link_Connect(0, console)) {
            ReplyPkt(packet, -1, 0);
            return;
        }
        AddTail(&console->pendingWrites, &packet->dp_Link->mn_Node);
        console->writerPort = packet->dp_Port;
        return;
    case ACTION_SCREEN_MODE: {
        if (!Link_Connect(0, console)) {
            ReplyPkt(packet, DOSFALSE, 0);
            return;
        }
        // Read by the page at Ctrl-C: whether it keeps the typed lines.
        console->keepInputOnBreak.store(packet->dp_Arg2 != 0 ? 1 : 0);
        // And which keys act as the terminal's job keys.
        const auto character = [](SIPTR argument) {
            return argument > 0 && argument < 0x100 ? static_cast<LONG>(argument) : 0;
        };
        console->suspendCharacter.store(character(packet->dp_Arg3));
        console->quitCharacter.store(character(packet->dp_Arg4));
        BOOL sent = FALSE;
        Link_SendSync(LINK_SET_MODE, packet->dp_Arg1 != 0 ? 1 : 0, console, console->appPort, global, &sent);
        if (sent)
            ReplyPkt(packet, DOSTRUE, 0);
        else
            ReplyPkt(packet, DOSFALSE, ERROR_NO_FREE_STORE);
        return;
    }
    case ACTION_CHANGE_SIGNAL: {
        struct MsgPort* previous = console->readerPort;
        if (packet->dp_Arg2) console->readerPort = reinterpret_cast<struct MsgPort*>(packet->dp_Arg2);
        ReplyPkt(packet, DOSTRUE, reinterpret_cast<SIPTR>(previous));
        return;
    }
    case ACTION_FINDUPDATE:
    case ACTION_FINDINPUT:
    case ACTION_FINDOUTPUT:
        handleOpen(loop, packet);
        return;
    case ACTION_END:
        handleClose(loop, packet);
        return;
    case ACTION_IS_FILESYSTEM:
        ReplyPkt(packet, DOSFALSE, 0);
        return;
    default:
        ReplyPkt(packet, DOSFALSE, ERROR_ACTION_NOT_KNOWN);
        return;
    }
}

// A link message back at the console's reply port.
void handleReturned(Loop& loop, struct LinkMessage* message) {
    struct ConsoleUnit* console = loop.console;
    switch (message->command) {
    case LINK_READ:
    case LINK_WAIT_CHAR: {
        // The page wrote the answer into the packet.
        auto* packet = reinterpret_cast<struct DosPacket*>(message->argument);
        ReplyPkt(packet, packet->dp_Res1, packet->dp_Res2);
        break;
    }
    case LINK_PAGE_CLOSED:
        if (console->openCount == 0) closeConsole(loop);
        break;
    default:
        break;
    }
    FreePooled(console->msgPool, message, sizeof(struct LinkMessage));
}

void takeReturned(Loop& loop) {
    while (struct Message* message = GetMsg(loop.console->replyPort))
        handleReturned(loop, reinterpret_cast<struct LinkMessage*>(message));
}

}  // namespace

void Handler_PacketLoop(struct ConsoleUnit* console, struct HandlerGlobal* global) {
    Loop loop{console, global};
    const ULONG packetSignal = 1UL << console->packetPort->mp_SigBit;
    const ULONG replySignal = 1UL << console->replyPort->mp_SigBit;
    do {
        const ULONG received = Wait(packetSignal | replySignal);
        if (received & packetSignal) {
            while (struct Message* message = GetMsg(console->packetPort)) {
                loop.nothingHandled = false;
                handlePacket(loop, packetOf(message));
            }
        }
        if (received & replySignal) takeReturned(loop);
        flushWrites(loop);
    } while (loop.nothingHandled || loop.alive);
    // The closing pass made the page answer its reads and waits after this
    // pass woke: answer them, or their senders would wait for ever.
    takeReturned(loop);
}
