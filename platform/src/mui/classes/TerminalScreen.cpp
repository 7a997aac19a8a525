/*
 * Feeds bytes through a state machine that prints cells, runs control bytes or gathers a
 * sequence's parameters until a final byte picks the action. Screen and scrollback share one
 * deque: the screen is its last rowCount rows, so pushing a row at the back turns the top screen
 * row into scrollback. The cursor must stay within the screen, since the editing methods index
 * cells without checking it. The view is an offset counted back from the screen, corrected
 * whenever rows are pushed or trimmed. A resize wraps the whole deque again before it changes the
 * height.
 */
#include "mui/classes/TerminalScreen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "mui/classes/PcCharset.h"
#include "mui/classes/TerminalRewrap.h"

namespace sim::detail {

namespace {

// Counts only the rows above the screen; the screen's own come on top of it.
constexpr size_t kScrollbackLimit = 5000;
// Parameters stop growing here, so a long run of digits cannot overflow.
constexpr long kParamLimit = 9999;
constexpr long kTabWidth = 8;
constexpr unsigned char ESC = 0x1b;
constexpr unsigned char CAN = 0x18;
constexpr unsigned char SUB = 0x1a;

long clampTo(long value, long low, long high)
{
    return std::max(low, std::min(value, high));
}

// The bytes that act even while the PC character set draws the others
// (NUL, BS, LF, FF, CR, SO, SI, ESC), as the PC consoles do.
bool actsInPcCharset(unsigned char c)
{
    return c == 0 || c == '\b' || c == '\n' || c == '\f' || c == '\r' || c == 0x0e || c == 0x0f || c == ESC;
}

}  // namespace

TerminalScreen::TerminalScreen(long columns, long rows)
    : cols(std::max(1L, columns)), rowCount(std::max(1L, rows))
{
    // The deque never holds fewer than rowCount rows from here on; the index arithmetic below
    // would wrap around otherwise.
    lines.assign(static_cast<size_t>(rowCount), blankLine());
    resetTabStops();
}

TerminalScreen::Line &TerminalScreen::screenLine(long screenRow)
{
    // With 100 rows held and a screen of 24, screen row 1 is lines[76]. The row is not checked
    // here, so callers pass 1 to rowCount.
    return lines[lines.size() - static_cast<size_t>(rowCount) + static_cast<size_t>(screenRow - 1)];
}

const TerminalScreen::Line *TerminalScreen::screenLinePtr(long screenRow) const
{
    if (screenRow < 1 || screenRow > rowCount) {
        return nullptr;
    }
    return &lines[lines.size() - static_cast<size_t>(rowCount) + static_cast<size_t>(screenRow - 1)];
}

TerminalCell TerminalScreen::blank() const
{
    // Erased cells take the pen's background but none of its other attributes, so clearing after a
    // background colour was set fills with that colour.
    TerminalCell c;
    c.bg = attributes.bg;
    return c;
}

TerminalScreen::Line TerminalScreen::blankLine() const
{
    return Line {std::vector<TerminalCell>(static_cast<size_t>(cols), blank()), false};
}

long TerminalScreen::scrollbackRows() const
{
    return static_cast<long>(lines.size()) - rowCount;
}

const TerminalScreen::Line *TerminalScreen::viewLinePtr(long viewRow) const
{
    if (viewRow < 1 || viewRow > rowCount) {
        return nullptr;
    }
    // With 100 rows held, a screen of 24 and an offset of 10, the view starts at lines[66]. The
    // offset must not exceed scrollbackRows(), or the subtraction would wrap around.
    const size_t first = lines.size() - static_cast<size_t>(rowCount) - static_cast<size_t>(offset);
    return &lines[first + static_cast<size_t>(viewRow - 1)];
}

std::string TerminalScreen::textOf(const Line &line)
{
    std::string text;
    for (const TerminalCell &c : line.cells) {
        text += static_cast<char>(c.ch);
    }
    // For a row of blanks the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalScreen::rowText(long screenRow) const
{
    const Line *line = screenLinePtr(screenRow);
    return line ? textOf(*line) : std::string();
}

std::string TerminalScreen::viewRowText(long viewRow) const
{
    const Line *line = viewLinePtr(viewRow);
    return line ? textOf(*line) : std::string();
}

TerminalCell TerminalScreen::viewCell(long screenColumn, long viewRow) const
{
    const Line *line = viewLinePtr(viewRow);
    if (!line || screenColumn < 1 || screenColumn > cols) {
        return {};
    }
    return line->cells[static_cast<size_t>(screenColumn - 1)];
}

void TerminalScreen::setViewOffset(long rowsAbove)
{
    offset = clampTo(rowsAbove, 0, scrollbackRows());
}

std::string TerminalScreen::takeAnswers()
{
    return std::exchange(answers, std::string());
}

TerminalCell TerminalScreen::cell(long screenColumn, long screenRow) const
{
    const Line *line = screenLinePtr(screenRow);
    if (!line || screenColumn < 1 || screenColumn > cols) {
        return {};
    }
    return line->cells[static_cast<size_t>(screenColumn - 1)];
}

void TerminalScreen::trimScrollback()
{
    // The oldest rows go first. A view that stood on them is then pulled down to the oldest row
    // left.
    while (lines.size() > kScrollbackLimit + static_cast<size_t>(rowCount)) {
        lines.pop_front();
    }
    offset = std::min(offset, scrollbackRows());
}

// The screen moves up: its top rows go to the scrollback, blank rows come
// in at the bottom.
void TerminalScreen::scrollUp(long count)
{
    // More than a screenful would only push blank rows into the scrollback, so a request for 9999
    // on 24 rows scrolls 24.
    for (long i = 0; i < std::min(count, rowCount); ++i) {
        lines.push_back(blankLine());
        // A view scrolled back keeps showing the same lines.
        if (offset > 0) {
            ++offset;
        }
    }
    trimScrollback();
}

// The screen moves down: blank rows come in at the top, the bottom rows go.
void TerminalScreen::scrollDown(long count)
{
    const long n = std::min(count, rowCount);
    // The erase must come first, so that the total stays the same and the scrollback is not
    // touched. On 24 rows with n = 1, 23 screen rows remain and the blank one goes in before them.
    lines.erase(lines.end() - n, lines.end());
    lines.insert(lines.end() - (rowCount - n), static_cast<size_t>(n), blankLine());
}

void TerminalScreen::lineFeed()
{
    // The column is left alone: callers that want column 1 set it themselves, and ESC D keeps it.
    wrapPending = false;
    if (row < rowCount) {
        ++row;
        return;
    }
    // The cursor stays on the bottom row, which is now the new blank one.
    scrollUp(1);
}

void TerminalScreen::print(unsigned char c)
{
    if (wrapPending) {
        // Marked before the line feed, which changes the row or scrolls. Only this path sets the
        // flag, so a row ended by LF stays a line of its own when the width changes.
        screenLine(row).wrapped = true;
        column = 1;
        lineFeed();
    }
    if (insertMode) {
        // Comes after the wrap, so that the cells pushed aside are those of the row the character
        // lands in.
        insertCells(1);
    }
    lastPrinted = c;
    TerminalCell &target = screenLine(row).cells[static_cast<size_t>(column - 1)];
    // The pen is a whole cell, so copying it also overwrites the character; that is why ch is set
    // afterwards.
    target = attributes;
    target.ch = pcCharset ? pcGlyph(c) : c;
    if (column < cols) {
        ++column;
    } else {
        // The column stays on the last cell instead of passing it, which keeps it a valid index. A
        // pending wrap therefore implies column == cols.
        wrapPending = true;
    }
}

void TerminalScreen::control(unsigned char c)
{
    switch (c) {
    case '\n':
        column = 1;
        lineFeed();
        break;
    case '\r':
        column = 1;
        wrapPending = false;
        break;
    case '\b':
        // From a pending wrap the cursor steps back onto the last column,
        // where its column read one beyond.
        if (wrapPending) {
            wrapPending = false;
        } else {
            column = std::max(1L, column - 1);
        }
        break;
    case '\t':
        // While a wrap is pending, a tab changes nothing and the next character still wraps.
        if (!wrapPending) {
            tabForward(1);
        }
        break;
    default:
        break;  // BEL and the other C0 bytes are ignored
    }
}

void TerminalScreen::resetTabStops()
{
    tabStops.assign(static_cast<size_t>(cols), false);
    // Stops fall on columns 9, 17, 25 and so on. Column 1 needs none, as tabBackward ends there
    // anyway.
    for (long c = 1 + kTabWidth; c <= cols; c += kTabWidth) {
        tabStops[static_cast<size_t>(c - 1)] = true;
    }
}

void TerminalScreen::tabForward(long count)
{
    for (long i = 0; i < count && column < cols; ++i) {
        // Steps at least once, so a cursor already on a stop moves to the next. Without a stop
        // ahead it ends in the last column: on 80 columns with the default stops, 75 goes to 80.
        do {
            ++column;
        } while (column < cols && !tabStops[static_cast<size_t>(column - 1)]);
    }
}

void TerminalScreen::tabBackward(long count)
{
    for (long i = 0; i < count && column > 1; ++i) {
        do {
            --column;
        } while (column > 1 && !tabStops[static_cast<size_t>(column - 1)]);
    }
}

long TerminalScreen::param(size_t index, long fallback) const
{
    // A missing parameter and an explicit 0 mean the same here, so ESC [ 0 A moves up one row.
    // Sequences in which 0 has a meaning of its own read params directly.
    if (index >= params.size() || params[index] == 0) {
        return fallback;
    }
    return params[index];
}

void TerminalScreen::eraseLine(long from, long to)
{
    Line &line = screenLine(row);
    // Both ends are clamped, so callers may pass a range that runs past the row.
    for (long c = std::max(1L, from); c <= std::min(cols, to); ++c) {
        line.cells[static_cast<size_t>(c - 1)] = blank();
    }
    // With its end erased, the row no longer runs on into the next, and a later rewrap must not
    // join them.
    if (to >= cols) {
        line.wrapped = false;
    }
}

// Blanks at the cursor; the cells from it move right, the last ones go.
void TerminalScreen::insertCells(long count)
{
    auto &cells = screenLine(row).cells;
    // At most the cells from the cursor to the row's end: at column 78 of 80 that is 3. The resize
    // afterwards cuts off what was pushed out, restoring the row to cols cells.
    const long n = std::min(count, cols - column + 1);
    const auto at = cells.begin() + (column - 1);
    cells.insert(at, static_cast<size_t>(n), blank());
    cells.resize(static_cast<size_t>(cols));
}

// The cells from the cursor on go; those after them move left, blanks come
// in at the end.
void TerminalScreen::deleteCells(long count)
{
    auto &cells = screenLine(row).cells;
    // The same limit keeps the erased range within the row; the resize then fills it up to cols
    // cells again.
    const long n = std::min(count, cols - column + 1);
    const auto at = cells.begin() + (column - 1);
    cells.erase(at, at + n);
    cells.resize(static_cast<size_t>(cols), blank());
}

// Blank rows at the cursor's; the rows from it move down, the bottom ones
// go.
void TerminalScreen::insertLines(long count)
{
    const long n = std::min(count, rowCount - row + 1);
    // Rows drop off the bottom before the blanks go in, so the scrollback keeps its place. On 24
    // rows with the cursor on 10 and n = 2, 13 of the 15 rows from the cursor remain, and the
    // blanks go in before them.
    lines.erase(lines.end() - n, lines.end());
    lines.insert(lines.end() - (rowCount - row + 1 - n), static_cast<size_t>(n), blankLine());
    column = 1;
}

// The rows from the cursor's on go; those below move up, blank rows come in
// at the bottom.
void TerminalScreen::deleteLines(long count)
{
    const long n = std::min(count, rowCount - row + 1);
    const auto at = lines.end() - (rowCount - row + 1);
    // The deleted rows do not enter the scrollback, unlike those that scrollUp moves off the top.
    lines.erase(at, at + n);
    lines.insert(lines.end(), static_cast<size_t>(n), blankLine());
    column = 1;
}

void TerminalScreen::sgr()
{
    if (params.empty()) {
        // Neither this nor parameter 0 touches pcCharset, which is kept outside the pen; 10
        // switches it off.
        attributes = TerminalCell {};
        return;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const long p = params[i];
        switch (p) {
        case 0: attributes = TerminalCell {}; break;
        case 1: attributes.bold = true; break;
        case 4: attributes.underline = true; break;
        case 5: attributes.blink = true; break;
        case 7: attributes.inverse = true; break;
        case 8: attributes.invisible = true; break;
        case 10: pcCharset = false; break;
        case 11: pcCharset = true; break;
        case 22: attributes.bold = false; break;
        case 24: attributes.underline = false; break;
        case 25: attributes.blink = false; break;
        case 27: attributes.inverse = false; break;
        case 28: attributes.invisible = false; break;
        case 39: attributes.fg = -1; break;
        case 49: attributes.bg = -1; break;
        case 38:
        case 48:
            // Extended colours are not shown; their arguments are skipped.
            if (i + 1 < params.size() && params[i + 1] == 5) {
                // Skips the 5 and the colour index. Otherwise 38;5;1 would be read on as blink and
                // bold.
                i += 2;
            } else if (i + 1 < params.size() && params[i + 1] == 2) {
                // Skips the 2 and three colour components; the loop's own step then moves past the
                // last one.
                i += 4;
            }
            break;
        default:
            if (p >= 30 && p <= 37) {
                attributes.fg = static_cast<int>(p - 30);
            } else if (p >= 40 && p <= 47) {
                attributes.bg = static_cast<int>(p - 40);
            }
            break;
        }
    }
}

// ESC and one final byte.
void TerminalScreen::escape(unsigned char final)
{
    switch (final) {
    case '7':
        // One slot serves both ESC 7 and CSI s, so the later save replaces the earlier. Before any
        // save it holds column 1, row 1 and the default pen.
        saved = {column, row, attributes, pcCharset};
        break;
    case '8':
        // Restored without clamping; resize() keeps the saved position within the screen.
        column = saved.column;
        row = saved.row;
        attributes = saved.attributes;
        pcCharset = saved.pcCharset;
        wrapPending = false;
        break;
    case 'D':
        lineFeed();
        break;
    case 'E':
        column = 1;
        lineFeed();
        break;
    case 'M':
        wrapPending = false;
        if (row > 1) {
            --row;
        } else {
            // At the top row the cursor stays and the screen moves down under it.
            scrollDown(1);
        }
        break;
    case 'H':
        tabStops[static_cast<size_t>(column - 1)] = true;
        break;
    default:
        break;  // ignored
    }
}

void TerminalScreen::csi(unsigned char final)
{
    // Without this, ESC [ ? 4 h would switch on insert mode. Returning before the next step also
    // leaves a pending wrap as it was.
    if (intermediate || privateSequence) {
        return;  // parsed and ignored
    }
    // The finals listed leave the wrap pending, so a colour change between the last character of a
    // full row and the next one does not make that next one overwrite the last column.
    if (final != 'm' && final != 'K' && final != 'J' && final != 'X' && final != 'b' && final != 'n' &&
        final != 'c' && final != 'g' && final != 'h' && final != 'l' && final != 'i') {
        wrapPending = false;  // every cursor move and edit ends a pending wrap
    }
    switch (final) {
    case 'H':
    case 'f':
        // Without parameters both fall back to 1, the top left corner; values that are too large
        // stop at the edge.
        row = clampTo(param(0, 1), 1, rowCount);
        column = clampTo(param(1, 1), 1, cols);
        break;
    case 'A':
        row = std::max(1L, row - param(0, 1));
        break;
    case 'B':
        row = std::min(rowCount, row + param(0, 1));
        break;
    case 'C':
        column = std::min(cols, column + param(0, 1));
        break;
    case 'D':
        column = std::max(1L, column - param(0, 1));
        break;
    case 'G':
    case '`':
        column = clampTo(param(0, 1), 1, cols);
        break;
    case 'd':
        row = clampTo(param(0, 1), 1, rowCount);
        break;
    case 'I':
        tabForward(param(0, 1));
        break;
    case 'Z':
        tabBackward(param(0, 1));
        break;
    case '@':
        insertCells(param(0, 1));
        break;
    case 'P':
        deleteCells(param(0, 1));
        break;
    case 'X': {
        const bool pending = wrapPending;
        eraseLine(column, column + param(0, 1) - 1);
        wrapPending = pending;
        break;
    }
    case 'L':
        insertLines(param(0, 1));
        break;
    case 'M':
        deleteLines(param(0, 1));
        break;
    case 'S':
        scrollUp(param(0, 1));
        break;
    case 'T':
        // With several parameters, T is a different request in some terminals, so it does not
        // scroll.
        if (params.size() <= 1) {
            scrollDown(param(0, 1));
        }
        break;
    case 'b':
        if (lastPrinted != 0) {
            // The byte is kept as it arrived, not as a glyph, so print() maps it again under the
            // current character set and applies the current pen, wrapping and insert mode.
            const unsigned char c = lastPrinted;
            // Limited to one screenful: on 80 by 24, a count of 9999 prints 1920 characters.
            for (long i = 0; i < std::min(param(0, 1), rowCount * cols); ++i) {
                print(c);
            }
        }
        break;
    case 'g': {
        // Read without param(), because 0 selects the stop at the cursor and is not a missing
        // value.
        const long mode = params.empty() ? 0 : params[0];
        if (mode == 0) {
            tabStops[static_cast<size_t>(column - 1)] = false;
        } else if (mode == 3) {
            tabStops.assign(tabStops.size(), false);
        }
        break;
    }
    case 'h':
    case 'l':
        if (!params.empty() && params[0] == 4) {
            insertMode = final == 'h';
        }
        break;
    case 's':
        saved = {column, row, attributes, pcCharset};
        break;
    case 'u':
        // Only the position returns here; ESC 8 also restores the pen and the character set.
        column = saved.column;
        row = saved.row;
        break;
    case 'n': {
        const long what = params.empty() ? 0 : params[0];
        if (what == 5) {
            answers += "\033[0n";
        } else if (what == 6) {
            char report[32];
            // While a wrap is pending cursorColumn() reads cols + 1, a column the screen does not
            // have, so the report is held to the last one.
            std::snprintf(report, sizeof report, "\033[%ld;%ldR", row, std::min(cursorColumn(), cols));
            answers += report;
        }
        break;
    }
    case 'c':
        if (params.empty() || params[0] == 0) {
            answers += "\033[?1;2c";
        }
        break;
    case 'K': {
        const long mode = params.empty() ? 0 : params[0];
        if (mode == 0) {
            eraseLine(column, cols);
        } else if (mode == 1) {
            eraseLine(1, column);
        } else if (mode == 2) {
            eraseLine(1, cols);
        }
        break;
    }
    case 'J': {
        const long mode = params.empty() ? 0 : params[0];
        const long keepRow = row;
        if (mode == 0 || mode == 2) {
            if (mode == 0) {
                eraseLine(column, cols);
            }
            // Replacing the whole row also clears its wrapped flag. Mode 2 starts at row 1 and
            // leaves the cursor where it is.
            for (long r = (mode == 0 ? keepRow + 1 : 1); r <= rowCount; ++r) {
                screenLine(r) = blankLine();
            }
        } else if (mode == 1) {
            for (long r = 1; r < keepRow; ++r) {
                screenLine(r) = blankLine();
            }
            eraseLine(1, column);
        }
        break;
    }
    case 'm':
        sgr();
        break;
    default:
        break;
    }
}

void TerminalScreen::write(const unsigned char *data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        if ((c == CAN || c == SUB) && state != State::Ground) {
            state = State::Ground;  // CAN and SUB abort any sequence
            continue;
        }
        if (c == ESC && state != State::Ground) {
            // This also ends a string: in ESC "\" the ESC leaves it, and the backslash is then an
            // escape that does nothing.
            state = State::Escape;  // any ESC starts a sequence of its own
            continue;
        }
        switch (state) {
        case State::Ground:
            if (c == ESC) {
                state = State::Escape;
            } else if ((c < 0x20 || c == 0x7f) && !(pcCharset && !actsInPcCharset(c))) {
                // With the PC character set on, bytes such as TAB, BEL and DEL are printed as
                // glyphs instead of coming here.
                control(c);
            } else {
                print(c);
            }
            break;
        case State::Escape:
            if (c == '[') {
                state = State::Csi;
                // Leftovers of the previous sequence must go before the first digit arrives.
                params.clear();
                paramStarted = false;
                privateSequence = false;
                intermediate = false;
            } else if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
                state = State::String;  // a string up to BEL, or up to ESC "\" or any ESC
            } else if (c >= 0x20 && c <= 0x2f) {
                state = State::EscapeIntermediate;
            } else if (c < 0x20) {
                // A control byte inside a sequence acts at once and the sequence goes on, here as
                // in the other sequence states.
                control(c);
            } else {
                state = State::Ground;
                escape(c);
            }
            break;
        case State::EscapeIntermediate:
            if (c >= 0x30 && c <= 0x7e) {
                state = State::Ground;  // character set designations: ASCII only
            } else if (c < 0x20) {
                control(c);
            }
            break;
        case State::Csi:
            if (c >= '0' && c <= '9') {
                if (!paramStarted) {
                    params.push_back(0);
                    paramStarted = true;
                }
                params.back() = std::min(kParamLimit, params.back() * 10 + (c - '0'));
            } else if (c == ';') {
                // An empty parameter is stored as 0: ";5" gives 0 and 5, so ESC [ ; 5 H goes to
                // row 1, column 5. A trailing semicolon stores nothing further, and param() then
                // falls back.
                if (!paramStarted) {
                    params.push_back(0);
                }
                paramStarted = false;
            } else if (c >= 0x3c && c <= 0x3f) {
                privateSequence = true;
            } else if (c >= 0x20 && c <= 0x2f) {
                intermediate = true;
            } else if (c >= 0x40 && c <= 0x7e) {
                state = State::Ground;
                csi(c);
            } else if (c < 0x20) {
                control(c);
            }
            break;
        case State::String:
            if (c == 0x07) {
                state = State::Ground;
            }
            break;
        }
    }
}

void TerminalScreen::resizeColumns(long columns)
{
    // The cursor is given as an index into the whole deque, since its row number on the screen
    // loses its meaning once the rows are cut anew. Its column is cols + 1 while a wrap is
    // pending, which stands for the cell after the last one.
    RewrapCursor cursor {lines.size() - static_cast<size_t>(rowCount) + static_cast<size_t>(row - 1),
                         cursorColumn()};
    std::deque<Line> wrapped = rewrapLines(lines, columns, cursor);
    // The text ends at its last row that holds anything, or at the cursor.
    size_t end = cursor.line + 1;
    for (size_t i = wrapped.size(); i > end; --i) {
        if (!textOf(wrapped[i - 1]).empty()) {
            end = i;
            break;
        }
    }
    // Blank rows below the text are dropped, or they would push text into the scrollback when rows
    // get shorter and more numerous.
    wrapped.resize(end);
    const auto height = static_cast<size_t>(rowCount);
    // The screen shows the end of the text: with 100 rows and a height of 24, it starts at index
    // 76.
    size_t top = end > height ? end - height : 0;
    // The cursor's row must stay on the screen. With the cursor at index 60 the screen starts
    // there instead, and the next line drops the rows from 84 on.
    top = std::min(top, cursor.line);
    wrapped.resize(std::min(wrapped.size(), top + height));
    // Set before the padding, whose rows need the new width.
    cols = columns;
    // Fills the deque to exactly top + height rows, so that its last rowCount rows are the screen
    // again.
    while (wrapped.size() < top + height) {
        wrapped.push_back(Line {std::vector<TerminalCell>(static_cast<size_t>(cols)), false});
    }
    lines = std::move(wrapped);
    row = static_cast<long>(cursor.line - top) + 1;
    column = clampTo(cursor.column, 1, cols);
    // Stops in columns that existed before are kept; new columns get the default ones. From 80 to
    // 132 columns, the added stops begin at 81.
    std::vector<bool> stops = std::move(tabStops);
    resetTabStops();
    std::copy_n(stops.begin(), std::min(stops.size(), tabStops.size()), tabStops.begin());
}

void TerminalScreen::resizeRows(long rows)
{
    if (rows < rowCount) {
        // Rows below the cursor go first; then rows above it scroll off.
        const long below = rowCount - row;
        // From 24 rows to 10 with the cursor on 20, the 4 rows below it go and the cursor's row
        // drops by the other 10, to 10. The top rows are not moved: the smaller rowCount makes
        // them scrollback.
        const long cut = std::min(below, rowCount - rows);
        for (long i = 0; i < cut; ++i) {
            lines.pop_back();
        }
        row -= (rowCount - rows) - cut;
    } else {
        for (long i = rowCount; i < rows; ++i) {
            // Growing adds rows at the bottom and takes none back from the scrollback, so the
            // cursor keeps its row number.
            lines.push_back(Line {std::vector<TerminalCell>(static_cast<size_t>(cols)), false});
        }
    }
    rowCount = rows;
}

void TerminalScreen::resize(long columns, long rows)
{
    columns = std::max(1L, columns);
    rows = std::max(1L, rows);
    if (columns != cols) {
        resizeColumns(columns);
    }
    // Cleared only now, because resizeColumns() reads the pending wrap through cursorColumn().
    wrapPending = false;
    column = std::min(column, cols);
    if (rows != rowCount) {
        resizeRows(rows);
    }
    // A later restore uses these values unchecked, so they have to fit the new size.
    saved.column = std::min(saved.column, cols);
    saved.row = std::min(saved.row, rowCount);
    // Narrower columns can make more rows and a lower screen turns rows into scrollback, so both
    // the limit and the view offset are applied again.
    trimScrollback();
}

void TerminalScreen::scroll(long direction, unsigned long unit)
{
    if (unit == 3) {
        offset = 0;
        return;
    }
    // A page is the full height of the screen; units other than 1 and 3 move by one line.
    const long step = unit == 1 ? rowCount : 1;
    if (direction < 0) {
        offset += step;
    } else if (direction > 0) {
        offset -= step;
    }
    offset = clampTo(offset, 0, scrollbackRows());
}

}  // namespace sim::detail
