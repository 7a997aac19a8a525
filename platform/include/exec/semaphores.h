#ifndef EXEC_SEMAPHORES_H
#define EXEC_SEMAPHORES_H

#include <exec/nodes.h>

struct Task;

// A recursive lock owned by a task. Initialise with InitSemaphore before use.
struct SignalSemaphore {
    struct Node ss_Link;
    WORD ss_NestCount;
    WORD ss_SharedCount;      // holders of a shared lock
    struct Task* ss_Owner;    // exclusive holder, or NULL
    APTR ss_Private;
};

#endif
