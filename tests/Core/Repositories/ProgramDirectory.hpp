#pragma once

#include <filesystem>
#include <string>

#include <standin/dos.h>

#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Singleton.hpp"
#include "support/TemporaryDirectory.hpp"

// A throw-away program directory that PROGDIR: points at while it lives;
// then PROGDIR: is what it was before. The settings and the repository list
// read from it end with it: the list saves itself as it ends, and would
// otherwise write into the program directory of a real run.
class ProgramDirectory {
public:
    ProgramDirectory() : previous(standin::programDirectory()) { standin::setProgramDirectory(temporary.path()); }
    ~ProgramDirectory()
    {
        Singleton<RepositoryManagerCore>::drop();
        Singleton<SettingsManagerCore>::drop();
        standin::setProgramDirectory(previous);
    }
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
