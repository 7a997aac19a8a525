#pragma once

namespace Components::MCC {

// One line of one side of the split diff display; the text is kept whole by
// the list, as in ContentListRow.
struct ContentSplitListRow {
    char number[32] = {};
    const char* text = "";

    static constexpr auto pooledText() { return &ContentSplitListRow::text; }
};

}  // namespace Components::MCC
