#ifndef EXEC_TASKS_H
#define EXEC_TASKS_H

// Tasks are host threads of one process. Each has a record: FindTask(NULL)
// gives the caller's record from any thread (a thread started outside the
// stand-in gets one, of type NT_PROCESS, on first use).

#include <exec/lists.h>

struct Task {
    struct Node tc_Node;   // ln_Type NT_TASK or NT_PROCESS; ln_Name the task's name
    UBYTE tc_Flags;
    UBYTE tc_State;
    BYTE tc_IDNestCnt;
    BYTE tc_TDNestCnt;
    ULONG tc_SigAlloc;     // allocated signal bits
    ULONG tc_SigWait;      // bits the task waits for
    ULONG tc_SigRecvd;     // bits received and not yet consumed
    ULONG tc_SigExcept;
    APTR tc_SPReg;
    APTR tc_SPLower;
    APTR tc_SPUpper;
    struct List tc_MemEntry;
    APTR tc_UserData;      // free for the task's owner
    APTR tc_Private;       // stand-in's own state; do not touch
};

// Task states
#define TS_INVALID 0
#define TS_ADDED   1
#define TS_RUN     2
#define TS_READY   3
#define TS_WAIT    4
#define TS_EXCEPT  5
#define TS_REMOVED 6

// Signals reserved by the system
#define SIGB_ABORT     0
#define SIGB_CHILD     1
#define SIGB_BLIT      4
#define SIGB_SINGLE    4
#define SIGB_INTUITION 5
#define SIGB_NET       7
#define SIGB_DOS       8

#define SIGF_ABORT     (1UL << SIGB_ABORT)
#define SIGF_CHILD     (1UL << SIGB_CHILD)
#define SIGF_BLIT      (1UL << SIGB_BLIT)
#define SIGF_SINGLE    (1UL << SIGB_SINGLE)
#define SIGF_INTUITION (1UL << SIGB_INTUITION)
#define SIGF_NET       (1UL << SIGB_NET)
#define SIGF_DOS       (1UL << SIGB_DOS)

// Bits 0..15 are the system's; AllocSignal(-1) hands out 16..31.
#define SYS_SIGALLOC 0x0000FFFFUL

#endif
