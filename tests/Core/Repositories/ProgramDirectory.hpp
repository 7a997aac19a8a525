#pragma once

#include <filesystem>
#include <string>

#include <standin/dos.h>

#include "support/TemporaryDirectory.hpp"

// A throw-away program directory that PROGDIR: points at while it lives.
class ProgramDirectory {
public:
    ProgramDirectory() { standin::setProgramDirectory(temporary.path()); }

    std::filesystem::path host(const std::string& relative) const { return temporary.file(relative); }
    void write(const std::string& relative, const std::string& content) const { temporary.write(relative, content); }
    std::string read(const std::string& relative) const { return temporary.read(relative); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(host(relative)); }
    void makeDirectory(const std::string& relative) const { temporary.makeDirectory(relative); }

private:
    TemporaryDirectory temporary;
};
