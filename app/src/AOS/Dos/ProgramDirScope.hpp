#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {

// Makes a path the program directory (PROGDIR:) for the scope's lifetime.
class ProgramDirScope {
public:
    ProgramDirScope(const std::string& path, bool throwOnError);
    ~ProgramDirScope();

    ProgramDirScope(const ProgramDirScope&) = delete;
    ProgramDirScope& operator=(const ProgramDirScope&) = delete;

    BPTR lock() const { return programLock; }

private:
    std::string path;
    BPTR programLock = 0;
    BPTR previous = 0;
};

}  // namespace AOS::Dos
