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
// own and not what the tests before it took.
void startTestClock();

// Appends what `fd` gives to `text` up to its end; false when `deadline`
// came first.
bool readToEnd(int fd, std::string &text, Deadline deadline);

// Every thread's stack of the host process `pid` (this process's own too),
// as gdb prints them in batch mode; a note instead when gdb cannot tell
// within `limit`.
std::string threadStacks(pid_t pid, std::chrono::milliseconds limit);

// The report of a child past its deadline (every thread's stack and `note`,
// on the standard error) and its end: SIGKILL, reaped.
void reportAndKill(pid_t pid, const std::string &what, const std::string &note = {});

// Waits for the child `pid` to end until `deadline` and returns its wait
// status; past it, reportAndKill and nothing.
std::optional<int> waitForChild(pid_t pid, Deadline deadline, const std::string &what);

}  // namespace sim
