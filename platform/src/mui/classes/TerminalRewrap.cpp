/*
 * Joins each run of rows linked by their wrapped flag into one flat vector of cells, trims its end
 * and cuts it into rows of the new width. The cursor travels along as an index into the joined
 * cells and is turned back into a row and column when its line is cut. Result rows are complete:
 * each has exactly the new width in cells and its own wrapped flag.
 */
#include "mui/classes/TerminalRewrap.h"

#include <algorithm>
#include <vector>

namespace sim::detail {

namespace {

bool isPlainBlank(const TerminalCell &c)
{
    const TerminalCell plain;
    return c.ch == ' ' && c.fg == plain.fg && c.bg == plain.bg && !c.bold && !c.underline && !c.inverse &&
           !c.blink && !c.invisible;
}

}  // namespace

std::deque<TerminalScreen::Line> rewrapLines(const std::deque<TerminalScreen::Line> &rows, long columns,
                                             RewrapCursor &cursor)
{
    std::deque<TerminalScreen::Line> out;
    const auto width = static_cast<size_t>(columns);
    std::vector<TerminalCell> text;
    long cursorAt = -1;  // the cursor's index into `text`, -1 when elsewhere
    // The loop still compares against the old position, so the new one is built apart and handed
    // over at the end.
    RewrapCursor moved = cursor;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == cursor.line) {
            cursorAt = static_cast<long>(text.size()) + cursor.column - 1;
        }
        text.insert(text.end(), rows[i].cells.begin(), rows[i].cells.end());
        // The last row ends its line even when flagged as wrapped; otherwise its text would never
        // be cut and would be lost.
        if (rows[i].wrapped && i + 1 < rows.size()) {
            continue;
        }
        // Blanks with a colour or attribute stay, as they are visible.
        while (!text.empty() && isPlainBlank(text.back())) {
            text.pop_back();
        }
        // Rounds up: 100 cells at width 40 need 3 rows. An empty line still takes one.
        size_t needed = std::max<size_t>(1, (text.size() + width - 1) / width);
        if (cursorAt >= 0) {
            // The cursor may stand beyond the trimmed text: index 85 at width 40 needs a third row
            // and lands in its column 6.
            needed = std::max(needed, static_cast<size_t>(cursorAt) / width + 1);
            moved.line = out.size() + static_cast<size_t>(cursorAt) / width;
            moved.column = cursorAt % columns + 1;
        }
        for (size_t r = 0; r < needed; ++r) {
            TerminalScreen::Line line;
            const size_t from = std::min(text.size(), r * width);
            const size_t to = std::min(text.size(), from + width);
            line.cells.assign(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(to));
            line.cells.resize(width, TerminalCell {});
            line.wrapped = r + 1 < needed;
            out.push_back(std::move(line));
        }
        text.clear();
        cursorAt = -1;
    }
    cursor = moved;
    return out;
}

}  // namespace sim::detail
