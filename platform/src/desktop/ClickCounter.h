#pragma once

// Counts a person's clicks in a run (single, double, triple) by the times
// and places the X server gave the presses. A count kept by a timer in the
// main loop loses a double click whenever the program is busy between the
// two presses; the events' own times are not affected by that.

#include <cstdint>

namespace sim::desktop {

class ClickCounter {
public:
    // The press's number in its run: 1 starts a new run. A press belongs to
    // the run when it is of the same button, at most `intervalMs` after the
    // last press and at most `distance` pixels from the run's first press on
    // either axis.
    int press(std::uint32_t timeMs, double x, double y, unsigned button, int intervalMs, int distance);

private:
    std::uint32_t lastTime_ = 0;
    double firstX_ = 0, firstY_ = 0;
    unsigned button_ = 0;
    int count_ = 0;
};

}  // namespace sim::desktop
