// The line editor's console side: whether output is held back while a line
// is being edited, and the answer to waits for a character.

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/exec.h>

#include "LineEdit.hpp"
#include "ShellPage.hpp"

void LineEdit_UpdatePendingState(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    struct ConsoleUnit* console = data->console;
    if (!console) return;
    const bool editing = console->rawMode.load() == 0 && data->typedLength != 0 &&
                         data->lineBuffer[data->lineEnd - 1] != '\n';
    const WORD held = console->openCount.load() != 0 && (console->cycleActive != 0 || editing) ? 1 : 0;
    if (held == console->outputHeld) return;
    console->outputHeld = held;
    if (!held) DoMethod(page, MUIM_Page_FlushHeldWrites);
}

void LineEdit_AnswerWaitChar(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    struct ConsoleUnit* console = data->console;
    if (!console) return;
    while (auto* node = reinterpret_cast<struct MinNode*>(RemHead(&console->pendingWaits))) {
        struct WaitCharRequest* request = WaitCharRequest_FromNode(node);
        struct LinkMessage* message = request->message;
        if (message) {
            auto* packet = reinterpret_cast<struct DosPacket*>(message->argument);
            packet->dp_Res1 = DOSTRUE;
            packet->dp_Res2 = 1;
        }
        // The timer must not fire; when the aborted request comes back to the
        // shell service it finds no message and is only recycled.
        AbortIO(&request->timer.tr_node);
        if (message) ReplyMsg(&message->message);
        request->message = nullptr;
    }
}
