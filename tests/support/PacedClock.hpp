#pragma once

// A clock for a wait that looks at its condition turn after turn: it runs at
// the pace the machine gives the waiting thread. Each turn (a look and a
// short pause) counts at most as long as a turn takes on a machine that runs
// the thread; a turn that took longer is one in which the machine ran
// nothing of the test for a while (a crowded or paused host stops every
// process the test waits for alike), and the excess is left out. So a wait's
// limit is not spent while nothing could run, and the first look after the
// machine came back does not give up before the threads and processes
// stopped with it had their turn. A waiter whose turns end in time counts
// every millisecond, so a program that never gets there is still found
// within the limit. On the system clock, as the other waits of the tests:
// waits on the steady clock hang in sanitizer builds.

#include <chrono>

class PacedClock {
public:
    using Clock = std::chrono::system_clock;

    // The longest a turn counts: far above a turn on a busy machine (a few
    // milliseconds, a look through /proc included), far below a stall.
    static constexpr std::chrono::milliseconds LongestTurn{250};

    // The waiter's time: the clock less every stretch it stood still.
    Clock::time_point now() const { return Clock::now() - stood_; }

    // Ends a turn of the waiting loop (and starts the next); call it before
    // each look at the limit, and once before taking the limit from now().
    void turn() {
        const Clock::time_point at = Clock::now();
        const Clock::duration took = at - last_;
        if (took > LongestTurn) stood_ += took - LongestTurn;
        last_ = at;
    }

    Clock::duration stoodStill() const { return stood_; }

private:
    Clock::time_point last_ = Clock::now();
    Clock::duration stood_{};
};
