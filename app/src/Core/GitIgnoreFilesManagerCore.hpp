#pragma once

#include "Core/TemplatesManagerInterface.hpp"

// The .gitignore templates: "PROGDIR:git.ignore/<name>.gitignore".
class GitIgnoreFilesManagerCore : public TemplatesManagerInterface
{
public:
    // The collection the windows share: built (and the drawer scanned) on
    // first use, destroyed at exit.
    static GitIgnoreFilesManagerCore& instance();

    GitIgnoreFilesManagerCore();

    // Scans the drawer again, for test programs that change it between
    // tests in one process; the program scans once.
    void rescan();

    std::string getPath(ULONG index) const override;
    std::string getPath(const std::string& name) const override;
};
