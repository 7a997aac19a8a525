#ifndef STANDIN_DOS_HANDLER_PACKETS_H
#define STANDIN_DOS_HANDLER_PACKETS_H

// Internal API of the stand-in's dos: synchronous packets and the protocol
// checks on them.
//
// sendAndWait sends a packet to a handler's port with the caller's
// pr_MsgPort as reply port (a port of its own for a plain task) and waits
// for that packet's answer; other replies stay queued in their order, and
// the port's signal stays raised for them. Every packet sent through
// SendPkt, DoPkt and the handle calls is watched until it is answered: a
// process that ends while it still holds one, or with messages in its
// pr_MsgPort, is recorded as a protocol error ("packet-unanswered",
// "process-ended-with-messages").

#include <dos/dosextens.h>

namespace standin::dos {

// Res1 of the answer; IoErr is not touched (Res2 stays in the packet).
SIPTR sendAndWait(struct DosPacket* packet, struct MsgPort* port);
struct PacketArguments {
    SIPTR arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0;
};
// A standard packet sent with sendAndWait: Res1, and Res2 in res2.
SIPTR sendPacket(struct MsgPort* port, LONG type, const PacketArguments& arguments, SIPTR& res2);
// Called by a process's end.
void checkProcessEnd(struct Process* process);

}  // namespace standin::dos

#endif
