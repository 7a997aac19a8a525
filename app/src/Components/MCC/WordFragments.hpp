#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Components::MCC {

// One side of a source line of git's word-diff porcelain output, composed
// from its fragment lines (" " common, "-" removed, "+" added): the old
// side shows common and removed fragments, the new side common and added
// ones, the changed ones on the background pen; the common side shows the
// common fragments alone. A fragment's own escapes are shown, not obeyed.
enum class WordSide : std::uint8_t { Old, New, Common };

// Adds one fragment line to one side.
void appendFragment(std::string& into, std::string_view fragment, WordSide side, std::string_view background);

// Calls take with each fragment line of fragments, as they stand in git's
// output: one after the other, each ended by a line feed but the last.
template <typename Take>
void forEachFragment(std::string_view fragments, Take take)
{
    for (std::size_t start = 0;;) {
        const std::size_t end = fragments.find('\n', start);
        take(fragments.substr(start, end - start));
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

// Adds the fragment lines to one side.
void appendWords(std::string& into, std::string_view fragments, WordSide side, std::string_view background);

}  // namespace Components::MCC
