// A test program run whole keeps one process environment and one current
// directory for all its tests. Each test ends with both as they were at its
// start: a HOME, PATH, DISPLAY or GIT_* variable a test set and did not
// restore would otherwise reach every test after it (a git of the next test
// reading a removed HOME, a recording git left on the PATH, a desktop
// test's server that is gone). Fixtures restore what
// they change themselves (EnvironmentScope); this is the net for any that
// do not. The test's objects are gone by then, so no thread of its own
// reads the environment meanwhile.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

extern char** environ;

namespace {

std::map<std::string, std::string> currentEnvironment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr) {
            variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), std::string(equals + 1));
        }
    }
    return variables;
}

class EnvironmentListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*info*/) override
    {
        atStart_ = currentEnvironment();
        std::error_code ignored;
        directoryAtStart_ = std::filesystem::current_path(ignored);
    }

    void OnTestEnd(const ::testing::TestInfo& /*info*/) override
    {
        for (const auto& [name, value] : currentEnvironment()) {
            if (atStart_.find(name) == atStart_.end()) {
                ::unsetenv(name.c_str());
            }
        }
        for (const auto& [name, value] : atStart_) {
            const char* now = std::getenv(name.c_str());
            if (now == nullptr || value != now) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::error_code ignored;
        if (!directoryAtStart_.empty() && std::filesystem::current_path(ignored) != directoryAtStart_) {
            std::filesystem::current_path(directoryAtStart_, ignored);
        }
    }

    std::map<std::string, std::string> atStart_;
    std::filesystem::path directoryAtStart_;
};

// Registered before main runs the tests; the listener list owns it.
const bool environmentRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentListener);
    return true;
}();

}  // namespace
