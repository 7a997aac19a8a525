#pragma once

#include <string>

namespace AOS::Dos {

// Sets the name of the current directory for the scope's lifetime.
class CurrentDirNameScope {
public:
    CurrentDirNameScope(const std::string& name, bool throwOnError);
    ~CurrentDirNameScope();

    CurrentDirNameScope(const CurrentDirNameScope&) = delete;
    CurrentDirNameScope& operator=(const CurrentDirNameScope&) = delete;

private:
    std::string name;
    std::string previous;
};

}  // namespace AOS::Dos
