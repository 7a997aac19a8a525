// A test that sets environment variables (DISPLAY for its own X server,
// PATH for stubs, HOME) must not hand them to the tests after it in a
// whole run: each test ends with the environment it started with.
//
// Only the variables that differ are set or removed again, never the whole
// environment replaced: a thread a test left behind may still read it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

namespace {

std::map<std::string, std::string> currentEnvironment()
{
    std::map<std::string, std::string> variables;
    for (char **entry = environ; entry && *entry; ++entry) {
        const char *equals = std::strchr(*entry, '=');
        if (equals) {
            variables.emplace(std::string(*entry, static_cast<size_t>(equals - *entry)), equals + 1);
        }
    }
    return variables;
}

class EnvironmentRestoreListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo & /*info*/) override { before = currentEnvironment(); }

    void OnTestEnd(const ::testing::TestInfo & /*info*/) override
    {
        const std::map<std::string, std::string> after = currentEnvironment();
        for (const auto &[name, value] : after) {
            if (!before.count(name)) {
                ::unsetenv(name.c_str());
            }
        }
        for (const auto &[name, value] : before) {
            const auto now = after.find(name);
            if (now == after.end() || now->second != value) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    std::map<std::string, std::string> before;
};

// Registered before main runs the tests; the listener list owns it.
const bool environmentRestoreRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentRestoreListener);
    return true;
}();

}  // namespace
