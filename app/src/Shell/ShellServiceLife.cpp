// The shell service's start and end: its context, the main port the console
// handlers send to, the timer that ends waits for a character, and the page
// class.

#include <devices/timer.h>
#include <exec/memory.h>
#include <proto/exec.h>

#include "ShellPage.hpp"
#include "ShellService.hpp"
#include "ShellServiceConsoleSet.hpp"
#include "ShellServiceTimerReplies.hpp"

namespace {

struct ShellService* serviceOf(struct MsgPort* mainPort) {
    return mainPort ? reinterpret_cast<struct ShellService*>(mainPort->mp_Node.ln_Name) : nullptr;
}

// The timer port and its request, open on timer.device unit 1; nothing of it
// when the device does not open.
bool openTimer(struct ShellService* service) {
    service->timerPort = CreateMsgPort();
    if (!service->timerPort) return false;
    service->timerRequest =
        reinterpret_cast<struct timerequest*>(CreateIORequest(service->timerPort, sizeof(struct timerequest)));
    if (service->timerRequest && OpenDevice(TIMERNAME, UNIT_VBLANK, &service->timerRequest->tr_node, 0) == 0)
        return true;
    if (service->timerRequest) DeleteIORequest(&service->timerRequest->tr_node);
    service->timerRequest = nullptr;
    DeleteMsgPort(service->timerPort);
    service->timerPort = nullptr;
    return false;
}

// Frees what Create made, each thing once; the context last.
void release(struct ShellService* service) {
    MUIPage_DeleteClass(service->pageClass);
    if (service->mainPort) DeleteMsgPort(service->mainPort);
    if (service->timerRequest) {
        while (struct Node* node = RemHead(reinterpret_cast<struct List*>(&service->freeTimerRequests))) {
            auto* request = reinterpret_cast<struct IORequest*>(node);
            AbortIO(request);
            WaitIO(request);
            DeleteIORequest(request);
        }
        CloseDevice(&service->timerRequest->tr_node);
        DeleteIORequest(&service->timerRequest->tr_node);
    }
    if (service->timerPort) DeleteMsgPort(service->timerPort);
    FreeMem(service, sizeof(struct ShellService));
}

}  // namespace

struct MsgPort* ShellService_Create(void) {
    auto* service = static_cast<struct ShellService*>(AllocMem(sizeof(struct ShellService), MEMF_PUBLIC | MEMF_CLEAR));
    if (!service) return nullptr;
    NewList(reinterpret_cast<struct List*>(&service->freeTimerRequests));
    ShellService_InitConsoles(service);
    service->mainPort = CreateMsgPort();
    // The outside world holds the service by its port and finds the context
    // through the port's name.
    if (service->mainPort) service->mainPort->mp_Node.ln_Name = reinterpret_cast<char*>(service);
    if (service->mainPort && openTimer(service)) service->pageClass = MUIPage_CreateClass(service);
    if (!service->mainPort || !service->timerPort || !service->pageClass) {
        release(service);
        return nullptr;
    }
    return service->mainPort;
}

LONG ShellService_Destroy(struct MsgPort* mainPort) {
    struct ShellService* service = serviceOf(mainPort);
    if (!service || service->consoleCount != 0) return 0;
    // A message that came since the last drain would be lost with the port,
    // and its sender would wait for ever: it is answered first. A console
    // that joins by it keeps the service.
    ShellService_HandleSignals(mainPort, 1UL << mainPort->mp_SigBit);
    if (service->consoleCount != 0) return 0;
    // The consoles put their messages under Forbid and only to a live port:
    // the port goes under Forbid while nothing is queued, or not yet.
    Forbid();
    if (!IsListEmpty(&mainPort->mp_MsgList)) {
        Permit();
        return 0;
    }
    DeleteMsgPort(mainPort);
    service->mainPort = nullptr;
    Permit();
    // Waits that ended since the last drain are still at the timer port;
    // deleting it with them queued would lose them.
    ShellService_TakeTimerReplies(service);
    release(service);
    return 1;
}

void ShellService_SetClosing(struct MsgPort* mainPort) {
    if (struct ShellService* service = serviceOf(mainPort)) service->closing = TRUE;
}
