/*
 * Sets up the .gitignore template collection by scanning its drawer, and builds a template's path
 * from its index or name.
 */
#include "Core/GitIgnoreFilesManagerCore.hpp"

#include "Core/Singleton.hpp"

namespace {
const std::string Drawer = "PROGDIR:git.ignore";
const std::string Suffix = ".gitignore";
}  // namespace

GitIgnoreFilesManagerCore& GitIgnoreFilesManagerCore::instance()
{
    return Singleton<GitIgnoreFilesManagerCore>::instance();
}

GitIgnoreFilesManagerCore::GitIgnoreFilesManagerCore()
{
    // In AmigaDOS patterns "#?" matches any text; the last argument is the suffix length, 10.
    scan(Drawer, "#?" + Suffix, Suffix.size());
}

std::string GitIgnoreFilesManagerCore::getPath(ULONG index) const
{
    return getPath(names.at(index));
}

std::string GitIgnoreFilesManagerCore::getPath(const std::string& name) const
{
    return Drawer + "/" + name + Suffix;
}
