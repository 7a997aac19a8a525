#pragma once

// Polls a condition that another thread makes true; false when it did not
// hold within the time. Polls on the system clock: waits on the steady clock
// hang in sanitizer builds.

#include <chrono>
#include <functional>
#include <thread>

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    const auto end = std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::system_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
