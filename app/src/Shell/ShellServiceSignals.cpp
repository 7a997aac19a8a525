// The shell service's share of the run loop: the link messages of the
// console handlers and the timer requests that come back, handled on the
// program's task after each wait.

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <libraries/mui_terminal.h>
#include <proto/exec.h>
#include <proto/intuition.h>

#include "App/ShellPageHooks.hpp"
#include "Core/FailureReport.hpp"
#include "ShellPage.hpp"
#include "ShellService.hpp"
#include "ShellServiceConsoleSet.hpp"
#include "ShellServiceTimerReplies.hpp"

namespace {

constexpr const char* Signature = "ShellService_HandleSignals";

struct DosPacket* packetOfMessage(struct LinkMessage* message) {
    return reinterpret_cast<struct DosPacket*>(message->argument);
}

ULONG maskOf(const struct MsgPort* port) { return 1UL << port->mp_SigBit; }

// Adds the page to the main window's shell group; false when that failed,
// also by an exception, which must not leave here: the handler waits for
// this message and the run loop would end the program.
bool addPage(Object* page) {
    try {
        return AppCore_AddShellPage(page) != 0;
    } catch (...) {
        reportFailure(Signature);
        return false;
    }
}

void removePage(Object* page) {
    try {
        AppCore_RemoveShellPage(page);
    } catch (...) {
        reportFailure(Signature);
    }
}

void openPage(struct ShellService* service, struct LinkMessage* message) {
    struct ConsoleUnit* console = message->console;
    if (service->closing) return;
    if (!console->page.load()) {
        Object* page = static_cast<Object*>(
            NewObject(service->pageClass->mcc_Class, nullptr, MUIA_Page_Console, console, TAG_DONE));
        if (!page) return;
        console->page.store(page);
        if (!addPage(page)) {
            DisposeObject(page);
            console->page.store(nullptr);
            return;
        }
    }
    ShellService_AddConsole(service, console);
    message->result = 1;
}

void closePage(struct ConsoleUnit* console) {
    // The page may be gone already: the window took it along when the
    // program ended, and its disposal cleared the record.
    Object* page = console->page.load();
    if (!page) return;
    removePage(page);
    DisposeObject(page);
    console->page.store(nullptr);
}

void flushWrites(struct ConsoleUnit* console) {
    Object* page = console->page.load();
    // Without a page nobody would ever show parked writes: the handler
    // answers them as they are.
    if (!page) return;
    if (console->outputHeld) {
        while (struct Node* node = RemHead(&console->pendingWrites)) AddTail(&console->heldWrites, node);
        return;
    }
    for (struct Node* node = console->pendingWrites.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        auto* packet = reinterpret_cast<struct DosPacket*>(node->ln_Name);
        DoMethod(page, MUIM_Terminal_Write, packet->dp_Arg2, packet->dp_Arg3);
    }
}

// Answers a read or wait at once: the console has no page to answer it.
void fillAnswer(struct LinkMessage* message, SIPTR result1, SIPTR result2) {
    struct DosPacket* packet = packetOfMessage(message);
    packet->dp_Res1 = result1;
    packet->dp_Res2 = result2;
}

// Acts on one message; true when the service keeps it (a read or wait that
// the page answers later).
bool handleMessage(struct ShellService* service, struct LinkMessage* message) {
    struct ConsoleUnit* console = message->console;
    // A command about a console needs the console; reads and waits also
    // their packet and the port their fillAnswer goes to.
    if (!console) return false;
    switch (message->command) {
        case LINK_OPEN_PAGE: openPage(service, message); return false;
        case LINK_CLOSE_PAGE: closePage(console); return false;
        case LINK_ADD_REF: ShellService_AddConsole(service, console); return false;
        case LINK_RELEASE: ShellService_RemoveConsole(service, console); return false;
        case LINK_SET_MODE:
            console->rawMode.store(message->argument != 0 ? 1 : 0);
            if (Object* page = console->page.load()) DoMethod(page, MUIM_Page_ModeChanged);
            return false;
        case LINK_FLUSH_WRITES: flushWrites(console); return false;
        case LINK_READ: {
            if (!packetOfMessage(message) || !message->message.mn_ReplyPort) return false;
            Object* page = console->page.load();
            if (!page) {
                fillAnswer(message, 0, 0);  // end of file
                return false;
            }
            AddTail(&console->pendingReads, &message->message.mn_Node);
            DoMethod(page, MUIM_Page_AnswerReads);
            return true;
        }
        case LINK_WAIT_CHAR: {
            if (!packetOfMessage(message) || !message->message.mn_ReplyPort) return false;
            Object* page = console->page.load();
            if (!page) {
                fillAnswer(message, DOSFALSE, 0);
                return false;
            }
            DoMethod(page, MUIM_Page_WaitChar, message);
            return true;
        }
        default: return false;
    }
}

// A message the service does not keep goes back to its sender, or, posted,
// into the pool its node names.
void finish(struct LinkMessage* message) {
    if (message->message.mn_ReplyPort) {
        ReplyMsg(&message->message);
    } else if (APTR pool = message->message.mn_Node.ln_Name) {
        FreePooled(pool, message, sizeof(struct LinkMessage));
    }
}

}  // namespace

ULONG ShellService_HandleSignals(struct MsgPort* mainPort, ULONG signals) {
    if (!mainPort) return 0;
    auto* service = reinterpret_cast<struct ShellService*>(mainPort->mp_Node.ln_Name);
    const ULONG mainMask = maskOf(service->mainPort);
    const ULONG timerMask = maskOf(service->timerPort);
    if (signals & mainMask) {
        while (struct Message* received = GetMsg(service->mainPort)) {
            auto* message = reinterpret_cast<struct LinkMessage*>(received);
            if (!handleMessage(service, message)) finish(message);
        }
    }
    if (signals & timerMask) ShellService_TakeTimerReplies(service);
    return mainMask | timerMask;
}
