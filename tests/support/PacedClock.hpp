#pragma once

// A clock for a test loop that wakes on a tick of its own: it runs at the
// pace the machine gives the loop. A wait for the tick that took longer than
// the tick is time in which the machine ran none of the loop (a loaded or
// paused host stops every process the test waits for alike); it is left out,
// so that a wait's limit is not spent while nothing could run, and the first
// look after the machine came back does not give up before the processes
// that were stopped with the loop had their turn. A loop that keeps waking
// on its tick counts every millisecond, so a stall of the program itself is
// still found within the limit.

#include <chrono>

class PacedClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit PacedClock(Clock::duration tick) : tick_(tick) {}

    // The loop's time: the steady clock less every stretch it stood still.
    Clock::time_point now() const { return Clock::now() - stood_; }

    // Notes one wait for the tick that began at `start` and has just ended.
    void waited(Clock::time_point start) {
        const Clock::duration took = Clock::now() - start;
        if (took > tick_) stood_ += took - tick_;
    }

    Clock::duration stoodStill() const { return stood_; }

private:
    Clock::duration tick_;
    Clock::duration stood_{};
};
