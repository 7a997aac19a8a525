/*
 * Checks the wording of relative times at the edges between units, with a fixed and with the real
 * clock.
 */
#include <gtest/gtest.h>

#include "AOS/TimeUtils.hpp"

namespace {

using namespace std::chrono;

TEST(TimeUtilsTest, TimeAgoUnitBoundaries)
{
    struct Case {
        milliseconds age;
        const char* text;
    };
    // Ages are cut off, not rounded: 1900ms is 1 second and -1500ms is -1. The plural starts at 2,
    // so negative ages stay singular.
    const Case cases[] = {
        {0ms, "0 second ago"},
        {1900ms, "1 second ago"},
        {2000ms, "2 seconds ago"},
        {59900ms, "59 seconds ago"},
        {60s, "1 minute ago"},
        {119s, "1 minute ago"},
        {120s, "2 minutes ago"},
        {3599s, "59 minutes ago"},
        {3600s, "1 hour ago"},
        {2h - 1s, "1 hour ago"},
        {2h, "2 hours ago"},
        {3h + 59min, "3 hours ago"},
        {-1500ms, "-1 second ago"},
        {-3s, "-3 second ago"},
    };
    // One shared time point keeps each age exact.
    const auto now = system_clock::now();
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtils::timeAgo(now - c.age, now), c.text) << c.age.count() << "ms";
}

TEST(TimeUtilsTest, TimeAgoMeasuresAgainstTheClock)
{
    // The extra 10 seconds leave room for time passing between the two clock readings.
    EXPECT_EQ(TimeUtils::timeAgo(system_clock::now() - 5min - 10s), "5 minutes ago");
}

}  // namespace
