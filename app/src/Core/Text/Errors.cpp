// Error texts shown in requesters and in output-log lines.

#include "Core/Text.hpp"

#include <iterator>
#include <string>

namespace Text {

namespace {

StringTable::Entries errorsEntries()
{
    // Entries 16 and 17 carry the same sentence, plain and with pen escapes; both take the missing
    // item first and its last place second, so a caller can change between them without reordering
    // arguments.
    static const std::string entries[] = {
        "Undefined Error!",  // 0
        "Add repository failed!",  // 1
        "Create repository failed!",  // 2
        "Clone repository failed!",  // 3
        "Removing repository failed!",  // 4
        "Add repository '{}' failed!",  // 5
        "Can't quit now!\nSome asl popups are opened!",  // 6
        "Missing (or empty) commit message!",  // 7
        "Can't launch browser.",  // 8
        ".gitignore update failed!",  // 9
        "Undo last commit failed!",  // 10
        "Empty name!",  // 11
        "No Selection!",  // 12
        "Operation failed!",  // 13
        "No file(s) selected.",  // 14
        "Lock path \0338{}\0332 failed!",  // 15
        "Can't find {}\nIt was last seen at {}.",  // 16
        "Can't find \0338{}\n\0332It was last seen at \0338{}\0332.",  // 17
    };
    // A comma lost between two texts would join them and leave 17 entries, which stops the build
    // here instead of shifting the later error numbers.
    static_assert(std::size(entries) == 18);
    return entries;
}

}  // namespace

// Holds just the address of errorsEntries; the texts are built when an error text is first looked
// up.
constinit const StringTable Errors{&errorsEntries};

}  // namespace Text
