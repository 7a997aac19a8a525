#pragma once

// A clock for a wait that looks again after short pauses of its own: it
// runs at the pace the machine gives the waiting thread. A pause that took
// longer than asked is time in which the machine did not run the thread (a
// loaded or paused host stops every process the test waits for alike); the
// excess is left out, so that a wait's limit is not spent while nothing
// could run, and the first look after the machine came back does not give
// up before the threads and processes stopped with it had their turn. A
// waiter whose pauses end in time counts every millisecond, so a stall of
// the program itself is still found within the limit. On the system clock,
// as the other waits of the tests: waits on the steady clock hang in
// sanitizer builds.

#include <chrono>

class PacedClock {
public:
    using Clock = std::chrono::system_clock;

    // The waiter's time: the clock less every stretch it stood still.
    Clock::time_point now() const { return Clock::now() - stood_; }

    // Notes one pause that began at `start`, asked to last at most `asked`,
    // and has just ended.
    void waited(Clock::time_point start, Clock::duration asked) {
        const Clock::duration took = Clock::now() - start;
        if (took > asked) stood_ += took - asked;
    }

    Clock::duration stoodStill() const { return stood_; }

private:
    Clock::duration stood_{};
};
