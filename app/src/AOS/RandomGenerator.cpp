/*
 * Wraps the C library's rand() in one shared object, whose constructor seeds it before the first
 * number is drawn.
 */
#include "AOS/RandomGenerator.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

RandomGenerator& RandomGenerator::instance()
{
    static RandomGenerator generator;
    return generator;
}

RandomGenerator::RandomGenerator()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

std::string RandomGenerator::next()
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", std::rand());
    return buffer;
}
