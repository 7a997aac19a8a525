#ifndef STANDIN_TASKS_H
#define STANDIN_TASKS_H

// Test API: the stand-in's task internals (processes on threads, host
// descriptors that wake Wait, the Ctrl-C handler) for tests of bridges.
#include "../../src/exec/Tasks.h"

#endif
