// Short helps of buttons, fields and status-bar entries.

#include "Core/Text.hpp"

#include <iterator>
#include <string>

namespace Text {

namespace {

// The numbers on the right are array positions, so a text put in the middle shifts every one after
// it. Entries 11 and 12 hold the same words but stay two positions: merging them would move 13 to
// 32 down by one.
StringTable::Entries tooltipsEntries()
{
    // Static, so the strings are built once, on the first call, and outlive it.
    static const std::string entries[] = {
        "Stage selected files",  // 0
        "Unstage selected files",  // 1
        "Other actions for all or selected files",  // 2
        "Actions on this commit",  // 3
        "Apply selected stash",  // 4
        "Pop selected stash",  // 5
        "Stash message",  // 6
        "Add/Create/Clone",  // 7
        "Remove selected entry from list.",  // 8
        "Actions related to stashes",  // 9
        "Actions on this stash",  // 10
        "Actions on this file",  // 11
        "Actions on this file",  // 12
        "case sensitive pattern to filtrate git subcommands",  // 13
        "case sensitive pattern to filtrate gitignore templates",  // 14
        "Show left Sidebar",  // 15
        "Hide left Sidebar",  // 16
        "Open web page with gitignore description",  // 17
        "Check this box to automatically create an initial commit when the repository is initialized. This initial commit typically includes all the files present in the repository at the time of creation (like .gitignore, README.md, LICENSE). Unchecking this option will leave the repository without any initial commit, allowing you to manually add files and commit them later.",  // 18
        "Undo last commit",  // 19
        "Last commit message",  // 20
        "Clear all",  // 21
        "Delete selected",  // 22
        "Copy selected",  // 23
        "Save output log to file",  // 24
        "Bottom Panel Settings",  // 25
        "Show Bottom Panel",  // 26
        "Hide Bottom Panel",  // 27
        "Current repository name",  // 28
        "Current repository path",  // 29
        "Current repository remote url",  // 30
        "Current repository branch name (local...remote)",  // 31
        "Current HEAD hash",  // 32
    };
    // The array takes its size from its initialiser: positions 0 to 32 make 33. A dropped text, or
    // a missing comma that joins two neighbours, stops the build; two swapped texts do not.
    static_assert(std::size(entries) == 33);
    return entries;
}

}  // namespace

// Set up at compile time from the function's address, so it is ready before any dynamic
// initialiser runs; the strings wait for the first call.
constinit const StringTable Tooltips{&tooltipsEntries};

}  // namespace Text
