// The page's side of the console's input and output: reads answered from
// the line buffer, waits for a character, writes held back while a line is
// typed, the switch between raw and cooked mode, and the end of every
// outstanding request on reset and disposal.

#include <cstring>

#include <clib/alib_protos.h>
#include <devices/timer.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>

#include "History.hpp"
#include "LineEdit.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"
#include "ShellService.hpp"

namespace {

bool rawMode(const struct ShellPageData* data) { return data->console && data->console->rawMode.load() != 0; }

ULONG available(const struct ShellPageData* data) {
    return rawMode(data) ? data->lineEnd : MUIPage_LineLength(data->lineBuffer);
}

struct DosPacket* packetOf(struct LinkMessage* message) {
    return reinterpret_cast<struct DosPacket*>(message->argument);
}

void answer(struct LinkMessage* message, SIPTR result1, SIPTR result2) {
    struct DosPacket* packet = packetOf(message);
    packet->dp_Res1 = result1;
    packet->dp_Res2 = result2;
    ReplyMsg(&message->message);
}

// A held write's packet: the message's name field points to it.
struct DosPacket* heldPacket(struct Node* node) { return reinterpret_cast<struct DosPacket*>(node->ln_Name); }

// Every held write replied with its full length; shown first when show.
void releaseHeldWrites(struct ConsoleUnit* console, bool show) {
    while (struct Node* node = RemHead(&console->heldWrites)) {
        struct DosPacket* packet = heldPacket(node);
        if (show) {
            if (Object* page = console->page.load())
                DoMethod(page, MUIM_Terminal_Write, packet->dp_Arg2, packet->dp_Arg3);
        }
        ReplyPkt(packet, packet->dp_Arg3, 0);
    }
}

// Every pending read answered with 0 bytes: end of file.
void endReads(struct ConsoleUnit* console) {
    while (struct Node* node = RemHead(&console->pendingReads))
        answer(reinterpret_cast<struct LinkMessage*>(node), 0, 0);
}

// Every pending wait answered, its timer aborted; the service gets the
// aborted request back and only recycles it.
void endWaits(struct ConsoleUnit* console, SIPTR result1, SIPTR result2) {
    while (auto* node = reinterpret_cast<struct MinNode*>(RemHead(&console->pendingWaits))) {
        struct WaitCharRequest* request = WaitCharRequest_FromNode(node);
        AbortIO(&request->timer.tr_node);
        if (struct LinkMessage* message = request->message) answer(message, result1, result2);
        request->message = nullptr;
    }
}

}  // namespace

IPTR MUIPage_AnswerReads(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    if (!console) return 0;
    ULONG ready = available(data);
    if (ready != 0) LineEdit_AnswerWaitChar(obj);
    while (!IsListEmpty(&console->pendingReads) && (data->jobKeys.due() || (ready != 0 && data->lineEnd != 0))) {
        auto* message = reinterpret_cast<struct LinkMessage*>(RemHead(&console->pendingReads));
        struct DosPacket* packet = packetOf(message);
        const SIPTR length = packet->dp_Arg3 > 0 ? packet->dp_Arg3 : 0;
        if (data->jobKeys.due() && length > 0) {
            // A job key alone, so that the reader's terminal acts on it
            // before any line typed after it.
            *reinterpret_cast<UBYTE*>(packet->dp_Arg2) = data->jobKeys.take();
            data->breakOrder.stamp(packet);
            answer(message, 1, 0);
            continue;
        }
        if (ready == 0 || data->lineEnd == 0) {
            AddHead(&console->pendingReads, &message->message.mn_Node);
            break;
        }
        const ULONG n = static_cast<SIPTR>(ready) <= length ? ready : static_cast<ULONG>(length);
        CopyMem(data->lineBuffer, reinterpret_cast<APTR>(packet->dp_Arg2), n);
        data->breakOrder.stamp(packet);
        answer(message, static_cast<SIPTR>(n), 0);
        data->breakOrder.read(n);
        data->jobKeys.read(n);
        data->lineEnd -= n;
        // A cursor left of the bytes read stays at the front.
        data->cursor = data->cursor > n ? data->cursor - n : 0;
        if (data->lineEnd < data->typedLength) data->typedLength = data->lineEnd;
        std::memmove(data->lineBuffer, data->lineBuffer + n, data->lineEnd + 1);
        ready = available(data);
    }
    // A break took effect and no line carries the news: the asking reader
    // gets it alone, so that it acts on the break where it was typed.
    if (!IsListEmpty(&console->pendingReads)) {
        auto* message = reinterpret_cast<struct LinkMessage*>(console->pendingReads.lh_Head);
        struct DosPacket* packet = packetOf(message);
        if (data->breakOrder.markDue(packet)) {
            RemHead(&console->pendingReads);
            data->breakOrder.stamp(packet);
            answer(message, 0, ERROR_BREAK);
        }
    }
    return 0;
}

IPTR MUIPage_WaitChar(struct IClass* cl, Object* obj, Msg msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct LinkMessage* message = reinterpret_cast<struct MUIP_Page_WaitChar*>(msg)->message;
    if (!message) return 0;
    if (data->lineEnd != 0) {
        answer(message, DOSTRUE, 1);
        return 0;
    }
    struct ShellService* service = MUIPage_Service(obj);
    struct WaitCharRequest* request = service ? ShellService_GetTimerRequest(service) : nullptr;
    if (!request || !data->console) {
        if (request) ShellService_PutTimerRequest(request, service);
        answer(message, DOSFALSE, ERROR_NO_FREE_STORE);
        return 0;
    }
    request->message = message;
    request->console = data->console;
    request->kind = 0;
    request->timer.tr_node.io_Command = TR_ADDREQUEST;
    request->timer.tr_time.tv_secs = 0;
    request->timer.tr_time.tv_micro = static_cast<ULONG>(packetOf(message)->dp_Arg1);
    AddTail(&data->console->pendingWaits, reinterpret_cast<struct Node*>(&request->node));
    SendIO(&request->timer.tr_node);
    return 0;
}

IPTR MUIPage_FlushHeldWrites(struct IClass* cl, Object* obj, Msg) {
    if (struct ConsoleUnit* console = dataOf(cl, obj)->console) releaseHeldWrites(console, true);
    return 0;
}

IPTR MUIPage_ModeChanged(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    const bool raw = rawMode(data);
    const UBYTE from = raw ? '\n' : '\r';
    const UBYTE to = raw ? '\r' : '\n';
    for (ULONG i = 0; i < data->lineEnd; ++i)
        if (data->lineBuffer[i] == from) data->lineBuffer[i] = to;
    SetAttrs(data->terminal, MUIA_Terminal_Cooked, raw ? 0 : 1, TAG_DONE);
    LineEdit_UpdatePendingState(obj);
    return 0;
}

IPTR MUIPage_Reset(struct IClass* cl, Object* obj, Msg) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    LineEdit_SetInput(obj, reinterpret_cast<CONST_STRPTR>(""));
    LineEdit_UpdatePendingState(obj);
    if (!console) return 0;
    History_ResetCursor(console);
    if (console->keepPage && console->openCount.load() == 0) {
        auto* closed = console->msgPool ? static_cast<struct LinkMessage*>(
                                              AllocPooled(console->msgPool, sizeof(struct LinkMessage)))
                                        : nullptr;
        if (!closed) return 0;
        closed->command = LINK_PAGE_CLOSED;
        closed->console = console;
        PutMsg(console->replyPort, &closed->message);
        return 0;
    }
    releaseHeldWrites(console, true);
    endReads(console);
    endWaits(console, DOSFALSE, 0);
    return 0;
}

void MUIPage_ReleaseIo(struct IClass* cl, Object* obj) {
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    if (!console) return;
    if (!data->keepIoOnDispose) {
        releaseHeldWrites(console, false);
        endReads(console);
    }
    endWaits(console, DOSTRUE, 1);
}
