#ifndef STANDIN_EXEC_TASKS_H
#define STANDIN_EXEC_TASKS_H

// Internal API: task records and threads.
//
// startProcess runs `body` on a new thread that is a DOS process of the given
// name (registered before the call returns, so FindTask(name) sees it). The
// record ends when body returns. withCli gives it a CLI record.
// A thread that calls FindTask(NULL) without a record gets one (a process
// without CLI; the host's main thread with a CLI).
// watchFd makes Wait() of `task` also wake when the host descriptor is ready
// for the given poll events (POLLIN by default; POLLOUT for a descriptor the
// task wants to write): the bits are signalled each time it is (level
// triggered, checked when the task waits). Watching a descriptor again
// replaces its signals and events. A hang-up or error on the descriptor
// counts as ready whatever the events.

#include <cstddef>
#include <poll.h>
#include <functional>
#include <string>
#include <vector>
#include <poll.h>
#include <exec/tasks.h>
#include <dos/dosextens.h>

namespace standin::exec {

// prepare runs on the caller's thread before the new thread starts.
// stackSize 0 gives the host's default thread stack.
struct Process* startProcess(const std::string& name, std::function<void()> body, bool withCli,
                             bool isProcess = true, std::function<void(struct Process*)> prepare = {},
                             std::size_t stackSize = 0);
// The calling thread's record (made on first use).
struct Task* currentTask();
struct Process* currentProcess();  // null when the caller is a plain task
// A CLI record for a process (made with empty strings); freed with the process.
struct CommandLineInterface* giveCli(struct Process* process);
void watchFd(struct Task* task, int fd, ULONG signals, short events = POLLIN);
void unwatchFd(struct Task* task, int fd);
// A source of host events that a task's Wait also watches (the desktop's
// event loop on the GUI task). Runs on the waiting task only, outside the
// signal lock. `prepare` adds descriptors and may shorten the time-out (ms,
// -1 for none; 0 means "ready now"); `check` sees the poll's results and
// returns the signals to raise. Only a Wait whose set holds `signals` asks it,
// so a wait for something else never wakes for these events.
struct WaitSource {
    ULONG signals = 0;
    std::function<void(std::vector<struct pollfd>& fds, int& timeoutMs)> prepare;
    std::function<ULONG(const struct pollfd* fds, std::size_t count, bool timedOut)> check;
};
// Installs (or, with an empty source, removes) the task's wait source.
void setWaitSource(struct Task* task, WaitSource source);

// Called on the main task when SIGINT arrives (the start-up installs it).
void installBreakHandler();
struct Task* mainTask();

}  // namespace standin::exec

#endif
