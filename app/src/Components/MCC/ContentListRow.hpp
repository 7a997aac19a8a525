#pragma once

namespace Components::MCC {

// One line of the unified diff display. The number columns may carry
// alignment and colour escapes and are empty where the side has no line.
// The text is the whole line with its pens; the list keeps its own copy of
// it beside the record, so a long line is never cut.
struct ContentListRow {
    char newNumber[32] = {};
    char oldNumber[32] = {};
    const char* text = "";

    static constexpr auto pooledText() { return &ContentListRow::text; }
};

}  // namespace Components::MCC
