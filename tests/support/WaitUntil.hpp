#pragma once

// Polls a condition that another thread makes true; false when it did not
// hold within the time, counted at the pace the machine runs the poller
// (PacedClock).

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "PacedClock.hpp"

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    PacedClock clock;
    const auto end = clock.now() + std::chrono::milliseconds(milliseconds);
    // A quick condition is seen within a millisecond; one that takes longer
    // is looked at less often, up to every 16 ms: a thread waking every
    // millisecond keeps a loaded machine from running the very processes
    // the test waits for (seconds for a shell in a session of its own).
    auto pause = std::chrono::milliseconds(1);
    while (!done()) {
        clock.turn();
        if (clock.now() > end) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
    return true;
}
