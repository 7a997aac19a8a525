#ifndef LIBRARIES_IXEMUL_H
#define LIBRARIES_IXEMUL_H

// The public semaphore of the platform's Unix emulation, found with
// FindSemaphore(IXEMUL_SEMAPHORE_NAME). Hold it shared while calling its
// function.
//
// postSignal(task, signal) posts a Unix signal to a task. The stand-in
// serves signal 28 (SIGWINCH) only, called on the GUI task inside the
// terminal gadget's notification of a size change: it keeps that gadget's
// columns and rows for the task (a live task of the stand-in) and signals
// it. Other signals and tasks are ignored.

#include <exec/semaphores.h>
#include <exec/types.h>

struct Task;

#define IXEMUL_SEMAPHORE_NAME "Ixemul"
#define IXEMUL_SIGWINCH 28

struct IxemulSemaphore {
    struct SignalSemaphore semaphore;
    void (*postSignal)(struct Task *task, LONG signal);
};

#endif
