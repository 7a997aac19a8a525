/*
 * Turns the time between two points into a phrase, counted in the largest of hours, minutes and
 * seconds that fits it.
 */
#include "AOS/TimeUtils.hpp"

#include <cstdint>

namespace TimeUtils {

std::string timeAgo(std::chrono::system_clock::time_point moment)
{
    return timeAgo(moment, std::chrono::system_clock::now());
}

std::string timeAgo(std::chrono::system_clock::time_point moment,
                    std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const int64_t elapsed = duration_cast<nanoseconds>(now - moment).count();

    constexpr int64_t second = 1'000'000'000;
    constexpr int64_t minute = 60 * second;
    constexpr int64_t hour = 60 * minute;

    int64_t unit = second;
    const char* name = " second";
    if (elapsed >= hour) {
        unit = hour;
        name = " hour";
    } else if (elapsed >= minute) {
        unit = minute;
        name = " minute";
    }

    std::string text = std::to_string(elapsed / unit) + name;
    // The plural begins at two whole units: 119 s gives 119 / 60 = 1, so "1 minute ago", and 120 s
    // gives "2 minutes ago".
    if (elapsed >= 2 * unit)
        text += "s";
    return text + " ago";
}

}  // namespace TimeUtils
