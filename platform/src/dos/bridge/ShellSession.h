#pragma once

// The session a shell leads on its pseudo-terminal: the shell, its jobs and
// whatever they started without leaving it. The page's end ends them all,
// whether or not the shell passes its hang-up on.

#include <sys/types.h>

namespace standin::bridge {

// Sends `signal` to every process of the session that has not ended (a
// zombie is not counted); 0 only counts. Returns how many there were.
int signalSession(pid_t session, int signal);

// What the processes of a group are doing after a signal: all asleep,
// stopped or ended (Idle); one running or about to, as one that a signal
// woke and that has not yet acted on it (AtWork); one on its way out,
// killed by a signal or exiting (Ending).
enum class GroupActivity { Idle, AtWork, Ending };
GroupActivity groupActivity(pid_t group);

// SIGKILL to every process of the session.
void killSession(pid_t session);

// Hangs the session up (a stopped job is continued to take it) and kills
// what is still there after `graceMs`.
void endSession(pid_t session, int graceMs);

}  // namespace standin::bridge
