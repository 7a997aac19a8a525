#pragma once

#include <string_view>

#include "Components/MCC/ContentListRow.hpp"

namespace Components::MCC {

// One line of one side of the split diff display: a text of its own, or a
// kept line behind its pen, as in ContentListRow.
struct ContentSplitListRow {
    using Kept = ContentListRow::Kept;

    char number[32] = {};
    const char* text = "";
    std::string_view line;
    Kept kept = Kept::Line;
    const char* highlight = "";
};

}  // namespace Components::MCC
