// Tells the program in the console that the terminal's size changed: the
// Unix signal SIGWINCH, posted through the Unix emulation's public
// semaphore to the task that last wrote to the console.

#include <exec/ports.h>
#include <libraries/ixemul.h>
#include <proto/exec.h>

#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"

IPTR MUIPage_TerminalResized(struct IClass* cl, Object* obj, Msg) {
    const auto* data = static_cast<const struct ShellPageData*>(INST_DATA(cl, obj));
    struct ConsoleUnit* console = data->console;
    struct MsgPort* writer = console ? console->writerPort.load() : nullptr;
    if (!writer) return 0;
    Forbid();
    // The writer may have ended and its port been freed: read the port only
    // once the registry says it lives, under the same Forbid.
    struct Task* task = AOS_IsLivePort(writer) ? static_cast<struct Task*>(writer->mp_SigTask) : nullptr;
    if (!task) {
        Permit();
        return 0;
    }
    auto* emulation = reinterpret_cast<struct IxemulSemaphore*>(FindSemaphore(IXEMUL_SEMAPHORE_NAME));
    if (!emulation) {
        Permit();
        return 0;
    }
    ObtainSemaphoreShared(&emulation->semaphore);
    Permit();
    if (emulation->postSignal) emulation->postSignal(task, IXEMUL_SIGWINCH);
    ReleaseSemaphore(&emulation->semaphore);
    return 0;
}
