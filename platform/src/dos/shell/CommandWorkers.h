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

}  // namespace standin::shell

#endif
