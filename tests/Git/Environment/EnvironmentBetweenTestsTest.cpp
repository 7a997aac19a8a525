#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/EnvironmentScope.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// What the process started with, read before any test ran.
const std::optional<std::string> homeAtStart = environmentValue("HOME");
const std::optional<std::string> gitDirAtStart = environmentValue("GIT_DIR");
const std::filesystem::path directoryAtStart = std::filesystem::current_path();

// Run whole in the order written, the second test would find a GIT_DIR (which
// sends every git of the program to another repository), a HOME and a current
// directory that are gone: each test starts with the process's own again.
TEST(EnvironmentBetweenTests, ATestLeavesGitDirHomeAndItsDirectoryChanged)
{
    const TemporaryDirectory drawer;
    ::setenv("GIT_DIR", (drawer.path() + "/elsewhere.git").c_str(), 1);
    ::setenv("HOME", drawer.path().c_str(), 1);
    std::filesystem::current_path(drawer.path());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(drawer.path()));
}

TEST(EnvironmentBetweenTests, TheNextTestFindsTheProcesssOwn)
{
    EXPECT_EQ(environmentValue("GIT_DIR"), gitDirAtStart);
    EXPECT_EQ(environmentValue("HOME"), homeAtStart);
    EXPECT_EQ(std::filesystem::current_path(), directoryAtStart);
}

TEST(EnvironmentScope, EachVariableGetsItsValueFromBeforeTheFirstChange)
{
    struct Case {
        const char* what;
        std::optional<std::string> before;
        bool setInScope;  // else unset
        bool changeTwice;
    };
    const Case cases[] = {
        {"set, then set", "before", true, false},
        {"unset, then set", std::nullopt, true, false},
        {"set, then unset", "before", false, false},
        {"unset, then unset", std::nullopt, false, false},
        {"set, then set and unset", "before", true, true},
        {"unset, then set and unset", std::nullopt, true, true},
    };
    const char* const name = "QUILLMERE_SCOPE_TEST";
    for (const Case& c : cases) {
        if (c.before) {
            ::setenv(name, c.before->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
        {
            EnvironmentScope scope;
            if (c.setInScope) {
                scope.set(name, "inside");
                EXPECT_EQ(environmentValue(name), "inside") << c.what;
            } else {
                scope.unset(name);
                EXPECT_EQ(environmentValue(name), std::nullopt) << c.what;
            }
            if (c.changeTwice) {
                scope.unset(name);
                scope.set(name, "again");
            }
        }
        EXPECT_EQ(environmentValue(name), c.before) << c.what;
    }
    ::unsetenv(name);
}

}  // namespace
