#pragma once

// For tests whose bridge, shells and consoles run as threads of the test's
// own process: once a check has failed (a prompt that never came, a task
// that never ended), every thread's stack, printed before the teardown
// changes them, tells a stalled thread from a slow one.

#include <chrono>
#include <iostream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <standin/children.h>

inline void printStacksAfterAFailure()
{
    if (!::testing::Test::HasFailure()) return;
    std::cerr << "A check failed; every thread's stack of the test now:\n"
              << sim::threadStacks(::getpid(), std::chrono::seconds(30)) << std::flush;
}
