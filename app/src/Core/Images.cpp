/*
 * Holds the program's image paths in function-local arrays and exposes them as tables indexed by
 * entry number. Each table is built from the address of its function, and the strings of an array
 * are constructed when that function is first called. Positions are part of the interface, so
 * reordering an array changes which image its users get.
 */
#include "Core/Images.hpp"

#include <iterator>

namespace Images {

namespace {

StringTable::Entries arrowsEntries()
{
    static const std::string entries[] = {
        "PROGDIR:images/arrow/arrow-up.12x12.png",    // 0
        "PROGDIR:images/arrow/arrow-down.12x12.png",  // 1
    };
    // The array takes its size from its initializers, so this stops the build when a line is added
    // or lost. Two swapped lines still pass.
    static_assert(std::size(entries) == 2);
    return entries;
}

StringTable::Entries commonEntries()
{
    // Pixel sizes differ within this table: entries 3 and 9 are both the gear, at 16x16 and 12x12.
    static const std::string entries[] = {
        "PROGDIR:images/common/stack.48x48.png",       // 0
        "PROGDIR:images/common/file-media.48x48.png",  // 1
        "PROGDIR:images/common/copy.16x16.png",        // 2
        "PROGDIR:images/common/gear.16x16.png",        // 3
        "PROGDIR:images/common/trash.16x16.png",       // 4
        "PROGDIR:images/common/x.16x16.png",           // 5
        "PROGDIR:images/common/download.16x16.png",    // 6
        "PROGDIR:images/common/fold-down.14x12.png",   // 7
        "PROGDIR:images/common/fold-up.14x12.png",     // 8
        "PROGDIR:images/common/gear.12x12.png",        // 9
    };
    static_assert(std::size(entries) == 10);
    return entries;
}

// Ordered by name, not by hosting-service value: look entries up by name.
StringTable::Entries hostLogosEntries()
{
    static const std::string entries[] = {
        "",                                              // 0: no logo
        "PROGDIR:images/host/bitbucket.logo.64x64.png",  // 1
        "PROGDIR:images/host/git.logo.64x64.png",        // 2
        "PROGDIR:images/host/github.logo.64x64.png",     // 3
        "PROGDIR:images/host/gitlab.logo.64x64.png",     // 4
    };
    // The count includes the empty entry, so the logos have indexes 1 to 4.
    static_assert(std::size(entries) == 5);
    return entries;
}

StringTable::Entries statusEntries()
{
    // The order must follow the values of Git::FileStatus, since the status itself is the index:
    // value 3 gives the deleted image.
    static const std::string entries[] = {
        "",                                             // 0: no status
        "PROGDIR:images/status/added.20x20.png",        // 1
        "PROGDIR:images/status/modified.20x20.png",     // 2
        "PROGDIR:images/status/deleted.20x20.png",      // 3
        "PROGDIR:images/status/untracked.20x20.png",    // 4
        "PROGDIR:images/status/renamed.20x20.png",      // 5
        "PROGDIR:images/status/copied.20x20.png",       // 6
        "PROGDIR:images/status/unmerged.20x20.png",     // 7
        "PROGDIR:images/status/typechanged.20x20.png",  // 8
    };
    static_assert(std::size(entries) == 9);
    return entries;
}

StringTable::Entries toolbarEntries()
{
    // New images belong at the end. One inserted before entry 2 would shift the branch image to 3
    // and break lookups by number.
    static const std::string entries[] = {
        "PROGDIR:images/toolbar/arrow-up.24x24.png",          // 0
        "PROGDIR:images/toolbar/arrow-down.24x24.png",        // 1
        "PROGDIR:images/toolbar/git-branch.24x24.png",        // 2
        "PROGDIR:images/toolbar/lock.24x24.png",              // 3
        "PROGDIR:images/toolbar/repo.24x24.png",              // 4
        "PROGDIR:images/toolbar/sync.24x24.png",              // 5
        "PROGDIR:images/toolbar/sidebar-collapse.24x24.png",  // 6
        "PROGDIR:images/toolbar/sidebar-expand.24x24.png",    // 7
    };
    static_assert(std::size(entries) == 8);
    return entries;
}

}  // namespace

// constinit makes the compiler reject an initializer that needs code at startup. Only a function
// address is stored here, so the tables are ready before any dynamic initialization in other
// files.
constinit const StringTable Arrows{&arrowsEntries};
constinit const StringTable Common{&commonEntries};
constinit const StringTable HostLogos{&hostLogosEntries};
constinit const StringTable Status{&statusEntries};
constinit const StringTable Toolbar{&toolbarEntries};

// Unlike the tables, this string is constructed during startup, so static initializers in other
// files cannot rely on it.
const std::string AppLogo = "PROGDIR:images/logo/quillmere.logo.png";

}  // namespace Images
