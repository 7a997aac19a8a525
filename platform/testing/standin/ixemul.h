#pragma once

// The stand-in's Unix emulation semaphore (libraries/ixemul.h): publishing
// it, and the terminal sizes its function stored. The stand-in publishes it
// at the program's start-up; tests that need it publish it themselves.

#include <exec/types.h>

struct Task;

namespace standin::ixemul {

// Adds the semaphore to the public list (once) or takes it off.
void publish();
void withdraw();

struct TerminalSize {
    LONG columns = 0;
    LONG rows = 0;
    ULONG reports = 0;  // size changes stored for the task so far
};

// The signals the task is sent when a size is stored for it; 0 (the
// default) stores without signalling.
void setResizeSignals(struct Task *task, ULONG signals);
// What was stored for the task (zero when nothing was).
TerminalSize storedSize(struct Task *task);
// Forgets the task's size and signals.
void forget(struct Task *task);

}  // namespace standin::ixemul
