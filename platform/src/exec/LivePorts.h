#ifndef STANDIN_EXEC_LIVEPORTS_H
#define STANDIN_EXEC_LIVEPORTS_H

// Internal API: the registry of ports made by CreateMsgPort, so that
// AOS_IsLivePort can answer without reading the address, and the quarantine
// of deleted ports, so that a message put to one is caught instead of
// written into freed memory.

#include <exec/ports.h>

namespace standin::exec {

// Both take the Forbid lock.
void registerPort(struct MsgPort* port);
// Unregisters the port and keeps its storage (poisoned under
// AddressSanitizer) in a bounded quarantine; the oldest quarantined storage
// is released with FreeVec.
void retirePort(struct MsgPort* port);
// True when the address is a deleted port still in quarantine.
bool isRetiredPort(const struct MsgPort* port);

// Tasks.cpp: whether the port is the pr_MsgPort of a live process. Call
// under Forbid.
bool isProcessPort(const struct MsgPort* port);

}  // namespace standin::exec

#endif
