#pragma once

// How many times longer a step takes in a sanitizer build than in the normal
// one, as its ctest time-outs allow: the factor for a test's own waits and
// bounds.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int SanitizerSlowdown = 4;
#else
constexpr int SanitizerSlowdown = 1;
#endif
