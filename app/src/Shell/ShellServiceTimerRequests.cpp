/*
 * Recycles timer requests through the service's free list instead of deleting them after each
 * wait. A request is taken from the list or created, comes back through the timer port, and is put
 * on the list again when the port is drained.
 */
#include "ShellService.hpp"

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/exec.h>

#include "ShellServiceTimerReplies.hpp"

struct WaitCharRequest* ShellService_GetTimerRequest(struct ShellService* service) {
    auto* freeList = reinterpret_cast<struct List*>(&service->freeTimerRequests);
    auto* request = reinterpret_cast<struct WaitCharRequest*>(RemHead(freeList));
    if (!request) {
        request = reinterpret_cast<struct WaitCharRequest*>(
            CreateIORequest(service->timerPort, sizeof(struct WaitCharRequest)));
        if (!request) return nullptr;
    }
    // Device and unit come from the request that opened the timer, so this one needs no OpenDevice
    // of its own.
    request->timer.tr_node.io_Device = service->timerRequest->tr_node.io_Device;
    request->timer.tr_node.io_Unit = service->timerRequest->tr_node.io_Unit;
    request->kind = 0;
    request->console = nullptr;
    request->message = nullptr;
    return request;
}

void ShellService_PutTimerRequest(struct WaitCharRequest* request, struct ShellService* service) {
    // This same node queues the request at the timer port, so it must be off the port before it is
    // linked here.
    AddTail(reinterpret_cast<struct List*>(&service->freeTimerRequests),
            &request->timer.tr_node.io_Message.mn_Node);
}

void ShellService_TakeTimerReplies(struct ShellService* service) {
    while (struct Message* returned = GetMsg(service->timerPort)) {
        auto* request = reinterpret_cast<struct WaitCharRequest*>(returned);
        // A wait answered or aborted by its page has no message any more.
        if (request->kind == 0 && request->message) {
            struct LinkMessage* message = request->message;
            auto* packet = reinterpret_cast<struct DosPacket*>(message->argument);
            packet->dp_Res1 = DOSFALSE;
            packet->dp_Res2 = 0;
            request->message = nullptr;
            Remove(reinterpret_cast<struct Node*>(&request->node));
            // The reply comes last: the sender may use or free the message as soon as it has it.
            ReplyMsg(&message->message);
        }
        ShellService_PutTimerRequest(request, service);
    }
}
