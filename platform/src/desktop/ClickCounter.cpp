#include "desktop/ClickCounter.h"

#include <cmath>

namespace sim::desktop {

int ClickCounter::press(std::uint32_t timeMs, double x, double y, unsigned button, int intervalMs, int distance)
{
    // Server times are 32-bit milliseconds that wrap; the difference in
    // unsigned arithmetic is right across the wrap.
    const std::uint32_t since = timeMs - lastTime_;
    const bool sameRun = count_ > 0 && button == button_ && since <= static_cast<std::uint32_t>(intervalMs) &&
                         std::fabs(x - firstX_) <= distance && std::fabs(y - firstY_) <= distance;
    if (sameRun) {
        ++count_;
    } else {
        count_ = 1;
        button_ = button;
        firstX_ = x;
        firstY_ = y;
    }
    lastTime_ = timeMs;
    return count_;
}

}  // namespace sim::desktop
