/*
 * Sends packets to handler ports, waits for their answers and keeps a record of those still
 * unanswered. Packet and message point to each other: dp_Link leads to the message, its ln_Name
 * back to the packet. SendPkt, DoPkt and sendPacket all go through send, which records the packet
 * and then posts it; the delivery hook removes the record when the message reaches its reply port.
 * What is still recorded against a process when it ends is reported.
 */
#include "dos/handler/Packets.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>
#include "dos/DosInternal.h"
#include "exec/Failures.h"
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"

namespace standin::dos {
namespace {

// A packet on its way: the task that holds it (the owner of the port it was
// sent to) until it comes back to its reply port.
struct InFlight {
    const Task* holder = nullptr;
    const MsgPort* replyPort = nullptr;
    LONG type = 0;
};

// Keyed by the packet's message, since that is what the delivery hook is given. The mutex is
// needed because senders and handlers reach the map from their own threads.
struct Watch {
    std::mutex mutex;
    std::map<const Message*, InFlight> packets;
};

Watch& watch() {
    static Watch* w = new Watch;  // never destroyed: handler threads may outlive exit
    return *w;
}

void delivered(struct Message* message, struct MsgPort* port) {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    if (w.packets.empty()) return;
    auto it = w.packets.find(message);
    // A delivery to the handler's port must leave the record in place; only one to the reply port
    // ends it.
    if (it != w.packets.end() && it->second.replyPort == port) w.packets.erase(it);
}

void track(struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort) {
    // The static initialiser installs the hook once, even with several threads sending, and before
    // the first packet is recorded.
    static const bool hooked = [] {
        standin::exec::setDeliveryHook(delivered);
        return true;
    }();
    (void)hooked;
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    // A packet sent again replaces its earlier record, so the holder is the owner of the port it
    // was last sent to.
    w.packets[packet->dp_Link] = InFlight{port->mp_SigTask, replyPort, packet->dp_Type};
}

void send(struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort) {
    packet->dp_Port = replyPort;
    packet->dp_Link->mn_Node.ln_Name = reinterpret_cast<char*>(packet);
    packet->dp_Link->mn_ReplyPort = replyPort;
    // Recorded before PutMsg: the handler may answer at once, and a record made after that answer
    // would stay and be reported as unanswered.
    track(packet, port, replyPort);
    PutMsg(port, packet->dp_Link);
}

}  // namespace

SIPTR sendAndWait(struct DosPacket* packet, struct MsgPort* port) {
    Process* self = standin::exec::currentProcess();
    MsgPort* own = nullptr;
    MsgPort* replyPort = self ? &self->pr_MsgPort : (own = CreateMsgPort());
    if (!replyPort) {
        packet->dp_Res2 = ERROR_NO_FREE_STORE;
        return DOSFALSE;
    }
    send(packet, port, replyPort);
    for (;;) {
        // Looks before it waits, as the answer may be queued already. The loop is needed because
        // the signal belongs to the port, not to one message: another reply can end the Wait.
        if (standin::exec::takeMessage(replyPort, packet->dp_Link)) break;
        Wait(1UL << replyPort->mp_SigBit);
    }
    // The wait may have taken the signal of replies that are still queued.
    if (standin::exec::hasMessages(replyPort)) SetSignal(1UL << replyPort->mp_SigBit, 1UL << replyPort->mp_SigBit);
    if (own) DeleteMsgPort(own);
    return packet->dp_Res1;
}

SIPTR sendPacket(struct MsgPort* port, LONG type, const PacketArguments& arguments, SIPTR& res2) {
    auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    if (!packet) {
        res2 = ERROR_NO_FREE_STORE;
        return DOSFALSE;
    }
    packet->dp_Type = type;
    packet->dp_Arg1 = arguments.arg1;
    packet->dp_Arg2 = arguments.arg2;
    packet->dp_Arg3 = arguments.arg3;
    packet->dp_Arg4 = arguments.arg4;
    packet->dp_Arg5 = arguments.arg5;
    const SIPTR res1 = sendAndWait(packet, port);
    res2 = packet->dp_Res2;
    FreeDosObject(DOS_STDPKT, packet);
    return res1;
}

void checkProcessEnd(struct Process* process) {
    const std::string name = process->pr_Task.tc_Node.ln_Name ? process->pr_Task.tc_Node.ln_Name : "";
    if (standin::exec::hasMessages(&process->pr_MsgPort))
        standin::detail::recordProtocolError("process-ended-with-messages",
                                             "process \"" + name + "\" ended with messages in its port");
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    for (auto it = w.packets.begin(); it != w.packets.end();) {
        if (it->second.holder == &process->pr_Task) {
            standin::detail::recordProtocolError("packet-unanswered",
                                                 "process \"" + name + "\" ended holding a packet of type " +
                                                     std::to_string(it->second.type));
            // Dropped once reported, so that a later task at the same address is not blamed for
            // it.
            it = w.packets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace standin::dos

using namespace standin::dos;

void SendPkt(struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort) {
    if (!packet || !port) return;
    send(packet, port, replyPort);
}

struct DosPacket* WaitPkt(void) {
    Process* p = standin::exec::currentProcess();
    if (!p) return nullptr;
    Message* m = WaitPort(&p->pr_MsgPort);
    // WaitPort leaves the message in the queue; this takes it off.
    GetMsg(&p->pr_MsgPort);
    return m ? reinterpret_cast<DosPacket*>(m->mn_Node.ln_Name) : nullptr;
}

void ReplyPkt(struct DosPacket* packet, SIPTR result1, SIPTR result2) {
    if (!packet) return;
    // Saved first, because dp_Port is changed below to the answering process's port. The results
    // must be in place before PutMsg: from then on the sender may read and free the packet.
    MsgPort* reply = packet->dp_Port;
    packet->dp_Res1 = result1;
    packet->dp_Res2 = result2;
    Process* self = standin::exec::currentProcess();
    packet->dp_Port = self ? &self->pr_MsgPort : nullptr;
    packet->dp_Link->mn_Node.ln_Name = reinterpret_cast<char*>(packet);
    if (reply) PutMsg(reply, packet->dp_Link);
}

SIPTR DoPkt(struct MsgPort* port, LONG action, SIPTR arg1, SIPTR arg2, SIPTR arg3, SIPTR arg4, SIPTR arg5) {
    if (!port || !standin::exec::currentProcess()) {
        setIoErr(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    SIPTR res2 = 0;
    const SIPTR result = sendPacket(port, action, {arg1, arg2, arg3, arg4, arg5}, res2);
    // Set on success too, so IoErr is whatever Res2 came back.
    setIoErr(static_cast<LONG>(res2));
    return result;
}
