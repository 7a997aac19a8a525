#pragma once

#include <filesystem>
#include <string>

#include <standin/dos.h>

#include "support/TemporaryDirectory.hpp"

// A throw-away program directory that PROGDIR: points at while it lives;
// then PROGDIR: is what it was before.
class ProgramDirectory {
public:
    ProgramDirectory() : previous(standin::programDirectory()) { standin::setProgramDirectory(temporary.path()); }
    ~ProgramDirectory() { standin::setProgramDirectory(previous); }
    ProgramDirectory(const ProgramDirectory&) = delete;
    ProgramDirectory& operator=(const ProgramDirectory&) = delete;

    std::filesystem::path host(const std::string& relative) const { return temporary.file(relative); }
    void write(const std::string& relative, const std::string& content) const { temporary.write(relative, content); }
    std::string read(const std::string& relative) const { return temporary.read(relative); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(host(relative)); }
    void makeDirectory(const std::string& relative) const { temporary.makeDirectory(relative); }

private:
    std::string previous;
    TemporaryDirectory temporary;
};
