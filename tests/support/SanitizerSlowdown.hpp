#pragma once

// How many times longer a step takes in a sanitizer build than in the normal
// one, as its ctest time-outs allow: the factor for a test's own waits and
// bounds. GCC names the sanitizers with macros, clang through __has_feature.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUILLMERE_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLMERE_SANITIZED_BUILD 1
#endif

#ifdef QUILLMERE_SANITIZED_BUILD
constexpr int SanitizerSlowdown = 4;
#else
constexpr int SanitizerSlowdown = 1;
#endif
