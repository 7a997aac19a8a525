/*
 * Passes messages between tasks through plain linked lists: a message is linked into its port's
 * list, the port's task is signalled, and the receiver unlinks it and may send it back to the port
 * in mn_ReplyPort. PutMsg and ReplyMsg share the path through queue() and differ in the node type
 * they leave on the message, which takeReply and messageReplied test. A deleted port is retired
 * first, so that a late send is recorded as a protocol error instead of being queued.
 */
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <proto/exec.h>
#include "exec/Failures.h"
#include "exec/LivePorts.h"
#include "exec/TaskRecord.h"

// Message lists are guarded by one stand-in lock, not by anything inside the
// MsgPort, so that a port built by hand works like a created one.
namespace {

// Allocated once and never deleted, so a thread still running while static destructors run finds
// the lock intact.
std::recursive_mutex& portLock() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

List& publicPorts() {
    static List* list = [] {
        auto* l = new List;
        NewList(l);
        return l;
    }();
    return *list;
}

}  // namespace

struct MsgPort* CreateMsgPort(void) {
    if (standin::detail::shouldFail(standin::Failure::Port)) return nullptr;
    BYTE bit = AllocSignal(-1);
    // AllocSignal gives -1 when the calling task has no bit left. The bit belongs to the caller,
    // which is why mp_SigTask must be that same task.
    if (bit < 0) return nullptr;
    auto* port = static_cast<MsgPort*>(AllocVec(sizeof(MsgPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!port) {
        FreeSignal(bit);
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = static_cast<UBYTE>(bit);
    port->mp_SigTask = FindTask(nullptr);
    NewList(&port->mp_MsgList);
    standin::detail::countPort(1);
    standin::exec::registerPort(port);
    return port;
}

void DeleteMsgPort(struct MsgPort* port) {
    if (!port) return;
    bool queued;
    {
        std::lock_guard lock(portLock());
        queued = !IsListEmpty(&port->mp_MsgList);
    }
    if (queued) {
        char text[64];
        std::snprintf(text, sizeof text, "DeleteMsgPort(%p) with messages queued", static_cast<void*>(port));
        standin::detail::recordProtocolError("port-deleted-with-messages", text);
    }
    // FreeSignal works on the caller's own mask, so when another task deletes the port, freeing
    // the number here would release an unrelated bit of that task.
    if (port->mp_SigTask == FindTask(nullptr))
        FreeSignal(port->mp_SigBit);
    standin::detail::countPort(-1);
    port->mp_Node.ln_Type = 0xff;  // a stale pointer must not pass for a port
    standin::exec::retirePort(port);  // frees it later; a late PutMsg is caught meanwhile
}

void AddPort(struct MsgPort* port) {
    std::lock_guard lock(portLock());
    port->mp_Node.ln_Type = NT_MSGPORT;
    // Empties the queue, so a port must be added before messages are put to it.
    NewList(&port->mp_MsgList);
    Enqueue(&publicPorts(), &port->mp_Node);
}

void RemPort(struct MsgPort* port) {
    std::lock_guard lock(portLock());
    // The list ends at a node whose ln_Succ is null. A port that was never made public is not
    // found, and the call does nothing.
    for (Node* n = publicPorts().lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (n == &port->mp_Node) {
            Remove(n);
            return;
        }
}

struct MsgPort* FindPort(CONST_STRPTR name) {
    std::lock_guard lock(portLock());
    return reinterpret_cast<MsgPort*>(FindName(&publicPorts(), name));
}

namespace {
std::atomic<void (*)(struct Message*, struct MsgPort*)> deliveryHook{nullptr};

void queue(struct MsgPort* port, struct Message* message, UBYTE type) {
    // Runs before the message is linked, so the receiver cannot yet have taken it and reused its
    // memory.
    if (auto hook = deliveryHook.load()) hook(message, port);
    // Signalled before the lock is given up: a task that takes the message
    // without waiting for the signal may end at once, and its record with it.
    std::lock_guard lock(portLock());
    // Type and link change under one lock, so whoever reads NT_REPLYMSG under that lock can rely
    // on the reply having been queued already.
    message->mn_Node.ln_Type = type;
    AddTail(&port->mp_MsgList, &message->mn_Node);
    if ((port->mp_Flags & PF_ACTION) == PA_SIGNAL && port->mp_SigTask) Signal(port->mp_SigTask, 1UL << port->mp_SigBit);
}
}  // namespace

void PutMsg(struct MsgPort* port, struct Message* message) {
    if (!port || !message) return;
    if (standin::exec::isRetiredPort(port)) {
        char text[64];
        std::snprintf(text, sizeof text, "PutMsg(%p) to a deleted port", static_cast<void*>(port));
        standin::detail::recordProtocolError("message-to-deleted-port", text);
        return;
    }
    queue(port, message, NT_MESSAGE);
}

struct Message* GetMsg(struct MsgPort* port) {
    if (!port) return nullptr;
    std::lock_guard lock(portLock());
    return reinterpret_cast<Message*>(RemHead(&port->mp_MsgList));
}

void ReplyMsg(struct Message* message) {
    if (!message) return;
    if (!message->mn_ReplyPort) {
        // Nothing is queued or signalled here, and messageReplied stays false for such a message.
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    if (standin::exec::isRetiredPort(message->mn_ReplyPort)) {
        char text[64];
        std::snprintf(text, sizeof text, "ReplyMsg to a deleted port %p", static_cast<void*>(message->mn_ReplyPort));
        standin::detail::recordProtocolError("message-to-deleted-port", text);
        return;
    }
    queue(message->mn_ReplyPort, message, NT_REPLYMSG);
}

// Returns the first message without removing it; GetMsg must follow. The list is tested before and
// after each Wait because signals do not count messages: two PutMsg calls may set the bit once,
// and a bit left over from a message already taken wakes the loop with an empty list, which sends
// it back to waiting.
struct Message* WaitPort(struct MsgPort* port) {
    if (!port) return nullptr;
    for (;;) {
        {
            std::lock_guard lock(portLock());
            if (!IsListEmpty(&port->mp_MsgList)) return reinterpret_cast<Message*>(port->mp_MsgList.lh_Head);
        }
        Wait(1UL << port->mp_SigBit);
    }
}

struct MsgPort* CreatePort(CONST_STRPTR name, LONG pri) {
    MsgPort* port = CreateMsgPort();
    if (!port) return nullptr;
    // Must be set before Enqueue, which places the port in the public list by priority. A port
    // without a name stays private.
    port->mp_Node.ln_Pri = static_cast<BYTE>(pri);
    if (name) {
        size_t n = std::strlen(name) + 1;
        // The port keeps its own copy of the name, which DeletePort frees.
        auto* copy = static_cast<char*>(AllocVec(static_cast<ULONG>(n), MEMF_ANY));
        if (!copy) {
            DeleteMsgPort(port);
            return nullptr;
        }
        std::memcpy(copy, name, n);
        port->mp_Node.ln_Name = copy;
        std::lock_guard lock(portLock());
        Enqueue(&publicPorts(), &port->mp_Node);
    }
    return port;
}

void DeletePort(struct MsgPort* port) {
    if (!port) return;
    if (port->mp_Node.ln_Name) {
        // Unlinked before its name is freed, because FindPort reads the names of the listed ports.
        RemPort(port);
        FreeVec(port->mp_Node.ln_Name);
        port->mp_Node.ln_Name = nullptr;
    }
    DeleteMsgPort(port);
}

namespace standin::exec {
void setDeliveryHook(void (*hook)(struct Message*, struct MsgPort*)) { deliveryHook = hook; }

// WaitIO needs the reply to be taken out of its port under the same lock.
bool takeReply(struct Message* message) {
    std::lock_guard lock(portLock());
    // Test and removal are one step under the lock. If GetMsg has already taken the reply, the
    // walk finds nothing and the result is still true.
    if (message->mn_Node.ln_Type != NT_REPLYMSG) return false;
    if (message->mn_ReplyPort) {
        for (Node* n = message->mn_ReplyPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ)
            if (n == &message->mn_Node) {
                Remove(n);
                break;
            }
    }
    return true;
}
}  // namespace standin::exec

// CheckIO may ask while a device's thread replies the request.
bool standin::exec::messageReplied(const struct Message* message) {
    std::lock_guard lock(portLock());
    return message->mn_Node.ln_Type == NT_REPLYMSG;
}

bool standin::exec::hasMessages(const struct MsgPort* port) {
    std::lock_guard lock(portLock());
    return !IsListEmpty(const_cast<List*>(&port->mp_MsgList));
}

bool standin::exec::takeMessage(struct MsgPort* port, struct Message* message) {
    std::lock_guard lock(portLock());
    // Compares addresses only, so a message that has already been taken simply gives false.
    for (Node* n = port->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (n == &message->mn_Node) {
            Remove(n);
            return true;
        }
    return false;
}
