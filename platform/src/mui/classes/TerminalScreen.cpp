#include "mui/classes/TerminalScreen.h"

#include <algorithm>

namespace sim::detail {

namespace {

constexpr size_t kScrollbackLimit = 5000;
constexpr long kParamLimit = 9999;
constexpr unsigned char ESC = 0x1b;

long clampTo(long value, long low, long high)
{
    return std::max(low, std::min(value, high));
}

}  // namespace

TerminalScreen::TerminalScreen(long columns, long rows)
    : cols(std::max(1L, columns)), rowCount(std::max(1L, rows))
{
    lines.assign(static_cast<size_t>(rowCount), Line(static_cast<size_t>(cols)));
}

TerminalScreen::Line &TerminalScreen::screenLine(long screenRow)
{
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
    TerminalCell c;
    c.bg = attributes.bg;
    return c;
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
    const size_t first = lines.size() - static_cast<size_t>(rowCount) - static_cast<size_t>(offset);
    return &lines[first + static_cast<size_t>(viewRow - 1)];
}

std::string TerminalScreen::textOf(const Line &line)
{
    std::string text;
    for (const TerminalCell &c : line) {
        text += static_cast<char>(c.ch);
    }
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
    return (*line)[static_cast<size_t>(screenColumn - 1)];
}

void TerminalScreen::setViewOffset(long rowsAbove)
{
    offset = clampTo(rowsAbove, 0, scrollbackRows());
}

TerminalCell TerminalScreen::cell(long screenColumn, long screenRow) const
{
    const Line *line = screenLinePtr(screenRow);
    if (!line || screenColumn < 1 || screenColumn > cols) {
        return {};
    }
    return (*line)[static_cast<size_t>(screenColumn - 1)];
}

void TerminalScreen::trimScrollback()
{
    while (lines.size() > kScrollbackLimit + static_cast<size_t>(rowCount)) {
        lines.pop_front();
    }
    offset = std::min(offset, scrollbackRows());
}

void TerminalScreen::lineFeed()
{
    column = 1;
    wrapPending = false;
    if (row < rowCount) {
        ++row;
        return;
    }
    Line fresh(static_cast<size_t>(cols), blank());
    lines.push_back(std::move(fresh));
    // A view scrolled back keeps showing the same lines.
    if (offset > 0) {
        ++offset;
    }
    trimScrollback();
}

void TerminalScreen::print(unsigned char c)
{
    if (wrapPending) {
        lineFeed();
    }
    TerminalCell &target = screenLine(row)[static_cast<size_t>(column - 1)];
    target = attributes;
    target.ch = c;
    if (column < cols) {
        ++column;
    } else {
        wrapPending = true;
    }
}

void TerminalScreen::control(unsigned char c)
{
    switch (c) {
    case '\n':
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
        if (!wrapPending) {
            column = std::min(cols, ((column - 1) / 8 + 1) * 8 + 1);
        }
        break;
    default:
        break;  // BEL and the other C0 bytes are ignored
    }
}

long TerminalScreen::param(size_t index, long fallback) const
{
    if (index >= params.size() || params[index] == 0) {
        return fallback;
    }
    return params[index];
}

void TerminalScreen::eraseLine(long from, long to)
{
    Line &line = screenLine(row);
    for (long c = std::max(1L, from); c <= std::min(cols, to); ++c) {
        line[static_cast<size_t>(c - 1)] = blank();
    }
}

void TerminalScreen::sgr()
{
    if (params.empty()) {
        attributes = TerminalCell{};
        return;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const long p = params[i];
        if (p == 0) {
            attributes = TerminalCell{};
        } else if (p == 1) {
            attributes.bold = true;
        } else if (p == 4) {
            attributes.underline = true;
        } else if (p == 7) {
            attributes.inverse = true;
        } else if (p == 22) {
            attributes.bold = false;
        } else if (p == 24) {
            attributes.underline = false;
        } else if (p == 27) {
            attributes.inverse = false;
        } else if (p >= 30 && p <= 37) {
            attributes.fg = static_cast<int>(p - 30);
        } else if (p == 39) {
            attributes.fg = -1;
        } else if (p >= 40 && p <= 47) {
            attributes.bg = static_cast<int>(p - 40);
        } else if (p == 49) {
            attributes.bg = -1;
        } else if (p == 38 || p == 48) {
            // Extended colours are not shown; their arguments are skipped.
            if (i + 1 < params.size() && params[i + 1] == 5) {
                i += 2;
            } else if (i + 1 < params.size() && params[i + 1] == 2) {
                i += 4;
            }
        }
    }
}

void TerminalScreen::csi(unsigned char final)
{
    if (privateSequence || intermediate) {
        return;  // parsed and ignored
    }
    if (final != 'm' && final != 'K' && final != 'J') {
        wrapPending = false;  // every cursor move ends a pending wrap
    }
    switch (final) {
    case 'H':
    case 'f':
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
            for (long r = (mode == 0 ? keepRow + 1 : 1); r <= rowCount; ++r) {
                std::fill(screenLine(r).begin(), screenLine(r).end(), blank());
            }
        } else if (mode == 1) {
            for (long r = 1; r < keepRow; ++r) {
                std::fill(screenLine(r).begin(), screenLine(r).end(), blank());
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
        switch (state) {
        case State::Ground:
            if (c == ESC) {
                state = State::Escape;
            } else if (c < 0x20 || c == 0x7f) {
                control(c);
            } else {
                print(c);
            }
            break;
        case State::Escape:
            if (c == '[') {
                state = State::Csi;
                params.clear();
                paramStarted = false;
                privateSequence = false;
                intermediate = false;
            } else if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
                state = State::String;  // a string up to BEL or ESC "\"
            } else if (c >= 0x20 && c <= 0x2f) {
                state = State::EscapeIntermediate;
            } else if (c == ESC) {
                state = State::Escape;
            } else if (c < 0x20) {
                control(c);
            } else {
                state = State::Ground;  // ESC and one character: ignored
            }
            break;
        case State::EscapeIntermediate:
            if (c >= 0x30 && c <= 0x7e) {
                state = State::Ground;
            } else if (c == ESC) {
                state = State::Escape;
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
            } else if (c == ESC) {
                state = State::Escape;
            } else if (c == 0x18 || c == 0x1a) {
                state = State::Ground;  // CAN and SUB cancel the sequence
            } else if (c < 0x20) {
                control(c);
            }
            break;
        case State::String:
            if (c == 0x07) {
                state = State::Ground;
            } else if (c == ESC) {
                state = State::StringEscape;
            }
            break;
        case State::StringEscape:
            state = c == '\\' ? State::Ground : State::String;
            break;
        }
    }
}

void TerminalScreen::resize(long columns, long rows)
{
    columns = std::max(1L, columns);
    rows = std::max(1L, rows);
    for (Line &line : lines) {
        line.resize(static_cast<size_t>(columns), TerminalCell{});
    }
    cols = columns;
    column = std::min(column, cols);
    wrapPending = false;
    if (rows < rowCount) {
        // Rows below the cursor go first; then rows above it scroll off.
        const long below = rowCount - row;
        const long cut = std::min(below, rowCount - rows);
        for (long i = 0; i < cut; ++i) {
            lines.pop_back();
        }
        row -= (rowCount - rows) - cut;
    } else {
        for (long i = rowCount; i < rows; ++i) {
            lines.push_back(Line(static_cast<size_t>(cols)));
        }
    }
    rowCount = rows;
    trimScrollback();
}

void TerminalScreen::scroll(long direction, unsigned long unit)
{
    if (unit == 3) {
        offset = 0;
        return;
    }
    const long step = unit == 1 ? rowCount : 1;
    if (direction < 0) {
        offset += step;
    } else if (direction > 0) {
        offset -= step;
    }
    offset = clampTo(offset, 0, scrollbackRows());
}

}  // namespace sim::detail
