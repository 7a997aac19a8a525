#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets and unsets environment variables for as long as it lives; at its end
// every variable it touched has its value from before the first change
// again, or is unset again. A test program run whole keeps one environment
// for all its tests: a HOME or LANG one test leaves would reach the next.
//
//   EnvironmentScope environment;
//   environment.set("LANG", "de_DE.UTF-8");
//   environment.unset("GIT_DIR");
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    ~EnvironmentScope()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    void unset(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        for (const auto& entry : saved_) {
            if (entry.first == name) {
                return;
            }
        }
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;  // name, value before
};
