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

// Adds the fragment lines, as they stand in git's output (one after the
// other, each ended by a line feed but the last), to one side.
void appendWords(std::string& into, std::string_view fragments, WordSide side, std::string_view background);

}  // namespace Components::MCC
