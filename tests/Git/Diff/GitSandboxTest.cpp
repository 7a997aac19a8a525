/*
 * Records three environment variables, lets a sandbox live and end in an inner block, and expects
 * the recorded values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "GitSandbox.hpp"

namespace {

std::optional<std::string> variable(const char* name)
{
    // An unset variable becomes nullopt, which differs from one set to an empty string.
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(GitSandbox, LeavesHomeAndGitsConfigurationAsItFoundThem)
{
    const auto home = variable("HOME");
    const auto global = variable("GIT_CONFIG_GLOBAL");
    const auto noSystem = variable("GIT_CONFIG_NOSYSTEM");
    {
        const GitSandbox sandbox;
        EXPECT_NE(variable("HOME"), home);
    }
    EXPECT_EQ(variable("HOME"), home);
    EXPECT_EQ(variable("GIT_CONFIG_GLOBAL"), global);
    EXPECT_EQ(variable("GIT_CONFIG_NOSYSTEM"), noSystem);
}

}  // namespace
