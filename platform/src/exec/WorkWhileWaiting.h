#pragma once

// Work a thread leaves for the next time it would wait for another
// program's output: done then, on that thread, while the other program
// runs, instead of later, when the thread needs its result and nothing
// runs beside it. One piece at a time a thread; a thread that never waits
// does it when it asks for the result itself.

#include <functional>

namespace standin::exec {

// Leaves work for the calling thread's next wait (replacing what it left
// before and has not done yet).
void leaveForNextWait(std::function<void()> work);

// Does the calling thread's work left, if any; called where a thread is
// about to wait for the output of a program that runs meanwhile.
void doWorkLeftBeforeWaiting();

// Work the calling thread does again and again, every few milliseconds,
// while it is blocked waiting for another program's output (the desktop
// keeps a sleeping application's windows painted on the GUI task); an
// empty function takes it away.
void setWorkWhileBlocked(std::function<void()> work);
// Whether the calling thread has such work.
bool hasWorkWhileBlocked();
// Does it once (nothing when there is none).
void doWorkWhileBlocked();

}  // namespace standin::exec
