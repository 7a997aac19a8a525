#pragma once

#include <chrono>
#include <string>

namespace TimeUtils {

// The age of a moment as "N hour(s)/minute(s)/second(s) ago", counted in
// whole units (truncated toward zero; a moment in the future gives a
// negative count).
std::string timeAgo(std::chrono::system_clock::time_point moment);

// The same, measured against a given present.
std::string timeAgo(std::chrono::system_clock::time_point moment,
                    std::chrono::system_clock::time_point now);

}  // namespace TimeUtils
