#pragma once

// Waits of a test for a host process it started, bounded so that a child
// that hangs says where before ctest ends the test without a word.

#include <chrono>
#include <optional>
#include <string>

#include <sys/types.h>

namespace sim {

using Deadline = std::chrono::steady_clock::time_point;

// When a test's waits give up: ahead of the end of its time (counted from
// its process's start, or from its startTestClock) by a quarter of it, or
// 10 s, whichever is more, but at most by half; that is left for the
// report. The build hands each test its ctest time-out as
// QUILLMERE_TEST_TIMEOUT (seconds); without it, the 300 s the project's
// scripts give ctest.
Deadline testDeadline();

// Starts the running test's time now: a program that runs many tests in
// one process calls it as each test starts, so that a test's time is its
// own and not what the tests before it took. The time goes back to the one
// handed over.
void startTestClock();

// The running test's time: the one handed over (QUILLMERE_TEST_TIMEOUT, or
// 300 s), or what setTestTime gave it.
std::chrono::seconds testTime();

// Gives the running test that much time from its start, for a test whose
// length a setting chooses (a number of cases). ctest still ends it at the
// time-out it was given: a longer run is for the test program run itself.
void setTestTime(std::chrono::seconds time);

// Appends what `fd` gives to `text` up to its end; false when `deadline`
// came first.
bool readToEnd(int fd, std::string &text, Deadline deadline);

// Every thread's stack of the host process `pid` (this process's own too),
// as gdb prints them in batch mode; a note instead when gdb cannot tell
// within `limit`.
std::string threadStacks(pid_t pid, std::chrono::milliseconds limit);

// The report of a child still running at its wait's deadline, on the
// standard error: how far into the test's time the wait gave up, every
// thread's stack and `note`; then its end: SIGKILL, reaped. A child that
// ended just as the wait gave up is said to have ended, and only reaped.
void reportAndKill(pid_t pid, const std::string &what, const std::string &note = {});

// Waits for the child `pid` to end until `deadline` and returns its wait
// status; past it, reportAndKill and nothing.
std::optional<int> waitForChild(pid_t pid, Deadline deadline, const std::string &what);

}  // namespace sim
