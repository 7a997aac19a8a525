#pragma once

#include <cstdint>
#include <string_view>

namespace Components::MCC {

// One line of the unified diff display. The number columns may carry
// alignment and colour escapes and are empty where the side has no line.
// A row shows either a text of its own, with its pens, which the list
// copies whole (so a long line is never cut), or a line of the content its
// view keeps: then text is the pen shown before that line (a text that
// outlives the list) and neither is copied, so a big diff's lines are not
// held twice. A kept line is shown as it is, or as one side of a source
// line of git's word diff composed from the fragment lines it spans (see
// WordFragments), the changed words on the highlight pen, which also
// outlives the list. The list keeps its rows in a form of its own
// (ContentRowStore).
struct ContentListRow {
    enum class Kept : std::uint8_t { Line, OldWords, NewWords, CommonWords };

    char newNumber[32] = {};
    char oldNumber[32] = {};
    const char* text = "";
    std::string_view line;  // the kept line; no data when the row has its own text
    Kept kept = Kept::Line;
    const char* highlight = "";
};

}  // namespace Components::MCC
