#pragma once

// Wraps a terminal's rows again at another width: the rows the terminal
// wrapped join into one line, which is cut anew; trailing blanks of a line
// are not carried. The cursor stays on its character.

#include <cstddef>
#include <deque>

#include "mui/classes/TerminalScreen.h"

namespace sim::detail {

struct RewrapCursor {
    size_t line = 0;  // index into the rows
    long column = 1;  // from 1; one beyond the last while a wrap is pending
};

std::deque<TerminalScreen::Line> rewrapLines(const std::deque<TerminalScreen::Line> &rows, long columns,
                                             RewrapCursor &cursor);

}  // namespace sim::detail
