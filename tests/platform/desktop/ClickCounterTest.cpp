// A run of presses counts by the server's times and places: a second press
// within the interval and distance makes a double click, anything else
// starts again at one, also across the 32-bit wrap of the server's clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop/ClickCounter.h"

using sim::desktop::ClickCounter;

namespace {

struct Press {
    std::uint32_t time;
    double x, y;
    unsigned button;
};

struct Case {
    const char *name;
    std::vector<Press> presses;
    std::vector<int> counts;
};

constexpr int kInterval = 400;
constexpr int kDistance = 5;

}  // namespace

TEST(ClickCounter, CountsRunsByTheEventsTimesAndPlaces)
{
    const std::uint32_t nearWrap = 0xFFFFFF00u;
    const std::vector<Case> cases = {
        {"single", {{1000, 10, 10, 1}}, {1}},
        {"double then triple", {{1000, 10, 10, 1}, {1200, 10, 10, 1}, {1550, 11, 9, 1}}, {1, 2, 3}},
        {"at the interval", {{1000, 10, 10, 1}, {1400, 10, 10, 1}}, {1, 2}},
        {"after the interval", {{1000, 10, 10, 1}, {1401, 10, 10, 1}, {1500, 10, 10, 1}}, {1, 1, 2}},
        {"other button", {{1000, 10, 10, 1}, {1100, 10, 10, 3}, {1200, 10, 10, 1}}, {1, 1, 1}},
        {"moved too far", {{1000, 10, 10, 1}, {1100, 16, 10, 1}, {1200, 16, 14, 1}}, {1, 1, 2}},
        {"drifting run is measured from its first press",
         {{1000, 10, 10, 1}, {1100, 14, 10, 1}, {1200, 18, 10, 1}},
         {1, 2, 1}},
        {"across the clock's wrap", {{nearWrap, 10, 10, 1}, {nearWrap + 300, 10, 10, 1}}, {1, 2}},
        {"a clock that went back", {{5000, 10, 10, 1}, {4000, 10, 10, 1}}, {1, 1}},
    };
    for (const Case &c : cases) {
        ClickCounter counter;
        std::vector<int> got;
        for (const Press &p : c.presses) {
            got.push_back(counter.press(p.time, p.x, p.y, p.button, kInterval, kDistance));
        }
        EXPECT_EQ(got, c.counts) << c.name;
    }
}
