#ifndef STANDIN_DOS_SHELL_COMMANDWORKERS_H
#define STANDIN_DOS_SHELL_COMMANDWORKERS_H

// The threads that run the shell's background commands (SYS_Asynch). A
// thread that has run one is kept and runs the next, so a command's start
// costs no thread of its own (its creation, its stack's first pages): the
// program runs its commands one after another, and as many threads stay as
// ever ran commands at once.

#include <functional>

namespace standin::shell {

// A command's work; it returns what follows once its thread is free again
// (the caller's notice of the end, after which the caller may start the
// next command on that same thread), or nothing.
using BackgroundJob = std::function<std::function<void()>()>;

// Runs job on a kept thread, a new one when none is free. Throws what
// starting a thread throws (std::system_error) when one was needed.
void runInBackground(BackgroundJob job);

// Work done once, on the caller's thread, right after the first job from
// then on has been handed to its thread: the program waits for that
// command's output soon, and work begun now runs beside it. Set at the
// program's start, before its other threads run jobs.
void whenFirstRunInBackground(void (*work)());

}  // namespace standin::shell

#endif
