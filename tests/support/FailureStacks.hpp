#pragma once

// For tests whose bridge, shells and consoles run as threads of the test's
// own process: once a check has failed (a prompt that never came, a task
// that never ended), every thread's stack, printed before the teardown
// changes them, tells a stalled thread from a slow one. The host processes
// below the test (a shell, its jobs) are listed with their state and what
// they wait in: a job stopped or blocked on the terminal shows there; and
// what the last shell bridge waited with.

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include <standin/bridge.h>
#include <standin/children.h>

#include "support/HostProcesses.hpp"

inline void printStacksAfterAFailure()
{
    if (!::testing::Test::HasFailure()) return;
    // What is cheap to read first: the debugger's stop and start may wake
    // what it shows.
    std::cerr << "A check failed. The last bridge waited with " << standin::bridgeLastWait() << ".\n";
    std::cerr << "The processes below the test (pid, state, group, terminal's group, waits in, name):\n";
    for (const auto& [pid, e] : hostprocesses::liveDescendants()) {
        std::string wchan;
        std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/wchan"), wchan);
        std::cerr << "  " << pid << ' ' << e.state << ' ' << e.group << ' ' << e.foreground << ' '
                  << (wchan.empty() ? "-" : wchan) << ' ' << e.name << '\n';
    }
    std::cerr << "Every thread's stack of the test now:\n"
              << sim::threadStacks(::getpid(), std::chrono::seconds(30)) << std::flush;
}
