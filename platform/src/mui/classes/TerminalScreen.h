#pragma once

// The terminal gadget's character screen: rows of cells with the lines that
// scrolled off above kept as scrollback, a cursor counted from 1, and an
// escape-sequence parser whose state lasts across writes (a sequence may be
// split between two of them). It does what the terminal type the shell
// bridge declares ("ansi") promises.
//
// Output rules: writing into the last column leaves the cursor there with a
// wrap pending, and the next printed character goes to column 1 of the next
// row first (so a line that fills the row and its line feed give no blank
// row); while the wrap is pending the cursor's column reads one beyond the
// last, where the next character's cell is counted in reading order. LF
// goes to column 1 of the next row; both scroll at the bottom. CR, BS (left,
// erasing nothing) and TAB (next tab stop) move the cursor; every other C0
// byte and DEL are ignored. Bytes from 0x80 on are characters (0x9b is no
// CSI).
//
// Sequences: ESC "[" starts a control sequence; cursor moves (CUP, HVP, CUU,
// CUD, CUF, CUB, HPA, VPA, CHT, CBT), erasing (EL, ED, ECH), editing (ICH,
// DCH, IL, DL, insert mode), scrolling (SU, SD), REP, tab stops (HTS, TBC),
// SGR (with the PC character set of 10/11), the status and device reports
// (their answers wait in answers()), the cursor's save and restore, IND, RI
// and NEL are applied; every other sequence is parsed and ignored. A string
// (OSC, DCS, APC, PM, SOS) ends at BEL or at any ESC, which starts its own
// sequence; CAN and SUB abort any sequence.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include <standin/terminal.h>

namespace sim::detail {

class TerminalScreen {
public:
    TerminalScreen(long columns, long rows);

    void write(const unsigned char *data, size_t length);
    // Lines keep their text: a new width wraps them again (a line the
    // terminal wrapped is one line), the cursor stays on its character.
    // Rows that no longer fit above the cursor go to the scrollback.
    void resize(long columns, long rows);
    // direction < 0 up (older), > 0 down; unit 0 a line, 1 a page, 3 the
    // newest output (direction ignored).
    void scroll(long direction, unsigned long unit);

    long columns() const { return cols; }
    long rows() const { return rowCount; }
    // Columns + 1 while a wrap is pending.
    long cursorColumn() const { return wrapPending ? cols + 1 : column; }
    // The cell the cursor is drawn in (the last column while a wrap is
    // pending).
    long cursorCellColumn() const { return column; }
    long cursorRow() const { return row; }
    // Screen row (from 1), trailing blanks dropped; "" outside the screen.
    std::string rowText(long screenRow) const;
    TerminalCell cell(long screenColumn, long screenRow) const;
    long scrollbackRows() const;
    long viewOffset() const { return offset; }
    // Row viewRow (from 1) of what the view shows: the screen's row while the
    // view offset is 0, else the rows `offset` lines above it.
    std::string viewRowText(long viewRow) const;
    TerminalCell viewCell(long screenColumn, long viewRow) const;
    // Moves the view to `rowsAbove` lines above the newest output, clamped.
    void setViewOffset(long rowsAbove);
    // What the terminal answers the program (reports asked for), taken.
    std::string takeAnswers();

    struct Line {
        std::vector<TerminalCell> cells;
        bool wrapped = false;  // the terminal wrapped it onto the next row
    };

private:
    enum class State { Ground, Escape, EscapeIntermediate, Csi, String };

    Line &screenLine(long screenRow);
    const Line *screenLinePtr(long screenRow) const;
    const Line *viewLinePtr(long viewRow) const;
    static std::string textOf(const Line &line);
    TerminalCell blank() const;
    Line blankLine() const;
    void print(unsigned char c);
    void lineFeed();
    void scrollUp(long count);
    void scrollDown(long count);
    void control(unsigned char c);
    void escape(unsigned char final);
    void csi(unsigned char final);
    void sgr();
    long param(size_t index, long fallback) const;
    void eraseLine(long from, long to);
    void insertCells(long count);
    void deleteCells(long count);
    void insertLines(long count);
    void deleteLines(long count);
    void tabForward(long count);
    void tabBackward(long count);
    void resetTabStops();
    void resizeColumns(long columns);
    void resizeRows(long rows);
    void trimScrollback();

    long cols;
    long rowCount;
    long column = 1;
    long row = 1;
    bool wrapPending = false;
    long offset = 0;  // rows the view stands above the newest output
    std::deque<Line> lines;  // scrollback, then the screen's rows
    TerminalCell attributes;  // the pen for new characters
    bool pcCharset = false;   // SGR 11: bytes are the PC's glyphs
    bool insertMode = false;
    unsigned char lastPrinted = 0;  // for REP; 0 before any
    std::vector<bool> tabStops;     // per column, from column 1
    struct Saved {
        long column = 1;
        long row = 1;
        TerminalCell attributes;
        bool pcCharset = false;
    } saved;
    std::string answers;

    State state = State::Ground;
    std::vector<long> params;
    bool paramStarted = false;
    bool privateSequence = false;
    bool intermediate = false;
};

}  // namespace sim::detail
