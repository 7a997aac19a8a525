#pragma once

#include <string>

// The process-wide pseudo-random numbers of unique names. Built on first use,
// which seeds the C library's generator with the current time in seconds.
class RandomGenerator {
public:
    static RandomGenerator& instance();

    // The generator's next value as decimal text.
    std::string next();

    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

private:
    RandomGenerator();
};
