#include "ShellService.hpp"

#include <proto/exec.h>

struct WaitCharRequest* ShellService_GetTimerRequest(struct ShellService* service) {
    auto* freeList = reinterpret_cast<struct List*>(&service->freeTimerRequests);
    auto* request = reinterpret_cast<struct WaitCharRequest*>(RemHead(freeList));
    if (!request) {
        request = reinterpret_cast<struct WaitCharRequest*>(
            CreateIORequest(service->timerPort, sizeof(struct WaitCharRequest)));
        if (!request) return nullptr;
    }
    request->timer.tr_node.io_Device = service->timerRequest->tr_node.io_Device;
    request->timer.tr_node.io_Unit = service->timerRequest->tr_node.io_Unit;
    request->kind = 0;
    request->console = nullptr;
    request->message = nullptr;
    return request;
}

void ShellService_PutTimerRequest(struct WaitCharRequest* request, struct ShellService* service) {
    AddTail(reinterpret_cast<struct List*>(&service->freeTimerRequests),
            &request->timer.tr_node.io_Message.mn_Node);
}
