// A completion request on the page's task: finds the word left of the
// cursor, starts the worker and waits for it with the application asleep,
// serving only window refreshes meanwhile.

#include <cstring>

#include <clib/alib_protos.h>
#include <dos/dostags.h>
#include <intuition/intuition.h>
#include <libraries/mui.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "Completion.hpp"
#include "ShellUtil.hpp"
#include "ShellWord.hpp"

namespace {

// In bytes. The worker's functions keep their word, pattern and name buffers on this stack, so
// enlarging those counts against it.
constexpr LONG kWorkerStack = 32768;

ULONG extendFlags(CONST_STRPTR text, ULONG length, ULONG flags) {
    if (flags != COMPLETE_COMMANDS && length > 2) {
        CONST_STRPTR start = SkipBlanks(text);
        const ULONG skipped = static_cast<ULONG>(start - text);
        // For "  cd Wo" two blanks are skipped and 2 + 3 <= 7 holds, so only drawers are offered.
        // The length test keeps the match inside the given bytes, and the blank after "cd" must be
        // there.
        if (skipped + 3 <= length && std::strncmp(start, "cd ", 3) == 0) flags |= COMPLETE_DRAWERS_ONLY;
    }
    if (flags & COMPLETE_COMMANDS) flags |= COMPLETE_NO_DOTTED;
    return flags | COMPLETE_UNIX_PATHS | COMPLETE_NO_ICONS;
}

// Waits for the worker's signal; refresh events of the window meanwhile
// reach the application, every other message is only replied.
void waitForWorker(ULONG workerMask, Object* app, struct Window* window) {
    struct MsgPort* port = window ? window->UserPort : nullptr;
    // Without a window the mask is 0 and only the worker can end the wait.
    const ULONG portMask = port ? 1UL << port->mp_SigBit : 0;
    for (;;) {
        const ULONG got = Wait(workerMask | portMask);
        if (port && (got & portMask)) {
            // One signal can stand for several messages, so the port is emptied each time.
            while (struct Message* message = GetMsg(port)) {
                auto* event = reinterpret_cast<struct IntuiMessage*>(message);
                if (app && event->Class == IDCMP_REFRESHWINDOW) DoMethod(app, MUIM_Application_CheckRefresh);
                // Replied only after Class was read, since the message goes back to its sender
                // here.
                ReplyMsg(message);
            }
        }
        // Tested after the port, so messages whose signal came together with the worker's are
        // still replied.
        if (got & workerMask) return;
    }
}

}  // namespace

// Returns the worker's result, or 0 when no signal or process can be had. The worker writes to
// result and reads word on this stack frame, so the function must not return before the worker has
// signalled.
LONG Completion_Start(CONST_STRPTR text, ULONG length, ULONG flags, struct ConsoleUnit* console) {
    Completion_ResetPool(console);
    flags = extendFlags(text, length, flags);

    const ShellWord::Place found = ShellWord::find(text, length);
    // The zero fill terminates the copied word; one longer than COMPLETION_WORD_MAX is left empty,
    // not cut.
    char word[COMPLETION_WORD_BUFFER] = {};
    const ULONG wordLength = length - found.start;
    if (wordLength <= COMPLETION_WORD_MAX) std::memcpy(word, text + found.start, wordLength);

    const BYTE signal = AllocSignal(-1);
    if (signal < 0) return 0;
    LONG result = 0;
    // The NP_EntryArg values must keep the order of Completion_Worker's parameters. NP_WindowPtr
    // -1 keeps DOS requesters from opening while the worker scans.
    struct Process* worker = CreateNewProcTags(
        NP_Name, "DIRIRIRUV", NP_PowerPCCode, TRUE, NP_Entry, reinterpret_cast<IPTR>(&Completion_Worker),
        NP_WindowPtr, -1, NP_EntryArg1, reinterpret_cast<IPTR>(&result), NP_EntryArg2, 1UL << signal,
        NP_EntryArg3, reinterpret_cast<IPTR>(word), NP_EntryArg4, reinterpret_cast<IPTR>(console), NP_EntryArg5,
        found.quoted, NP_EntryArg6, flags, NP_EntryArg7, reinterpret_cast<IPTR>(FindTask(nullptr)), NP_StackSize,
        kWorkerStack, TAG_DONE);
    if (!worker) {
        FreeSignal(signal);
        return 0;
    }

    Object* page = console->page.load();
    Object* app = page ? _app(page) : nullptr;
    struct Window* window = page ? _win(page) : nullptr;
    if (app) SetAttrs(app, MUIA_Application_Sleep, TRUE, TAG_DONE);
    const ULONG savedIdcmp = window ? window->IDCMPFlags : 0;
    // Done before waitForWorker reads UserPort, because ModifyIDCMP can create that port.
    if (window) ModifyIDCMP(window, IDCMP_REFRESHWINDOW);

    waitForWorker(1UL << signal, app, window);

    // Undone in reverse order: the window gets its events back before the application wakes.
    if (window) ModifyIDCMP(window, savedIdcmp);
    if (app) SetAttrs(app, MUIA_Application_Sleep, FALSE, TAG_DONE);
    // The worker stores the result before it signals, so result is final here and the bit is no
    // longer needed.
    FreeSignal(signal);
    return result;
}
