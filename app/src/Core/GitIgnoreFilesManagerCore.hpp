#pragma once

#include "Core/TemplatesManagerInterface.hpp"

// The .gitignore templates: "PROGDIR:git.ignore/<name>.gitignore".
class GitIgnoreFilesManagerCore final : public TemplatesManagerInterface
{
public:
    // The collection the windows share: built (and the drawer scanned) on
    // first use, destroyed at exit.
    static GitIgnoreFilesManagerCore& instance();

    GitIgnoreFilesManagerCore();

    std::string getPath(ULONG index) const override;
    std::string getPath(const std::string& name) const override;
};
