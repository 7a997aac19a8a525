// Hints shown in empty string fields.

#include "Core/Text.hpp"

#include <iterator>
#include <string>

namespace Text {

namespace {

StringTable::Entries placeholdersEntries()
{
    // A hint's index is its place in this list, so a new hint belongs at the end, after 15, where
    // it leaves the existing numbers alone.
    static const std::string entries[] = {
        "repository path",  // 0
        "path",  // 1
        "Commit message (required)",  // 2
        "branch name",  // 3
        "local path where to create repository directory",  // 4
        "Url to repository",  // 5
        "pattern",  // 6
        "pattern (case insensitive)",  // 7
        "stash name (message)",  // 8
        "output log file name",  // 9
        "cli command",  // 10
        "editor command",  // 11
        "viewer command",  // 12
        "user.name",  // 13
        "user.email",  // 14
        "init.defaultBranch",  // 15
    };
    // Sixteen entries mean valid indexes 0 to 15; a lost comma would give 15 entries and stop the
    // build.
    static_assert(std::size(entries) == 16);
    return entries;
}

}  // namespace

// Needs no code at start-up, so a field built by a static initialiser can already read its hint.
constinit const StringTable Placeholders{&placeholdersEntries};

}  // namespace Text
