#ifndef EXEC_PORTS_H
#define EXEC_PORTS_H

#include <exec/lists.h>

struct Task;

// A message port: a queue with an owner task and a signal bit. mp_Flags says
// what PutMsg does besides queueing (PA_SIGNAL: signal mp_SigTask).
struct MsgPort {
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit;
    struct Task* mp_SigTask;
    struct List mp_MsgList;
};

#define PF_ACTION  3
#define PA_SIGNAL  0
#define PA_SOFTINT 1
#define PA_IGNORE  2

// A message. Ownership passes with it: PutMsg hands it to the port's owner,
// ReplyMsg gives it back through mn_ReplyPort. mn_Length is the full size of
// the enclosing record (sizeof).
struct Message {
    struct Node mn_Node;
    struct MsgPort* mn_ReplyPort;
    UWORD mn_Length;
};

#endif
