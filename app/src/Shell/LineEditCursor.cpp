// The line editor's terminal side: writes, geometry, cursor placement and
// cursor moves.

#include <cstdio>

#include <clib/alib_protos.h>

#include "LineEdit.hpp"
#include "LineEditTerminal.hpp"
#include "ShellPage.hpp"

namespace {

const char kTenBlanks[] = "          ";

LONG readLong(const struct ShellPageData* data, ULONG attribute) {
    return static_cast<LONG>(MUIPage_GetAttr(data->terminal, attribute));
}

}  // namespace

void LineEdit_Write(Object* page, const void* text, ULONG length) {
    DoMethod(page, MUIM_Terminal_Write, text, length);
}

struct TerminalGeometry LineEdit_Geometry(const struct ShellPageData* data) {
    const LONG columns = readLong(data, MUIA_Terminal_Columns);
    return {columns > 0 ? columns : 1, readLong(data, MUIA_Terminal_CursorRow),
            readLong(data, MUIA_Terminal_CursorColumn)};
}

LONG LineEdit_CursorColumn(const struct ShellPageData* data) {
    return readLong(data, MUIA_Terminal_CursorColumn);
}

void LineEdit_PlaceAt(Object* page, long long p, LONG columns) {
    const long long w = columns > 0 ? columns : 1;
    const long long column = (p % w + w) % w + 1;
    long long row = p >= 0 ? p / w : 0;
    if (row < 1) row = 1;  // a target above the first row stays on it
    LineEdit_PlaceCursor(page, static_cast<LONG>(column), static_cast<LONG>(row));
}

void LineEdit_PlaceCursor(Object* page, LONG column, LONG row) {
    const struct ShellPageData* data = MUIPage_Data(page);
    const LONG columns = readLong(data, MUIA_Terminal_Columns);
    const LONG rows = readLong(data, MUIA_Terminal_Rows);
    // The column after the last (where the gadget counts a pending wrap) is
    // the start of the next row; a row below the bottom one is reached as a
    // wrap reaches it, by scrolling the screen up.
    if (columns > 0 && column > columns) {
        column = 1;
        ++row;
    }
    if (rows > 0 && row > rows) {
        LineEdit_PlaceCursor(page, 1, rows);
        for (LONG i = rows; i < row; ++i) LineEdit_Write(page, "\n", 1);
        row = rows;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "\033[%ld;%ldH", static_cast<long>(row),
                                     static_cast<long>(column));
    LineEdit_Write(page, text, static_cast<ULONG>(length));
}

void LineEdit_WriteBlanks(Object* page, ULONG n) {
    for (ULONG i = 0; i < n / 10; ++i) LineEdit_Write(page, kTenBlanks, 10);
    LineEdit_Write(page, kTenBlanks, n % 10);
}

void LineEdit_CursorLeft(Object* page, ULONG n) {
    struct ShellPageData* data = MUIPage_Data(page);
    // No move leaves the gadget's cursor as it is, a pending wrap included.
    if (n == 0 || data->cursor == 0 || n > data->cursor) return;
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    LineEdit_PlaceAt(page, static_cast<long long>(g.column) + static_cast<long long>(g.row) * g.columns - 1 - n,
                     g.columns);
    data->cursor -= n;
}

void LineEdit_CursorRight(Object* page, ULONG n) {
    struct ShellPageData* data = MUIPage_Data(page);
    if (n == 0 || static_cast<unsigned long long>(data->cursor) + n > data->lineEnd) return;
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    LineEdit_PlaceAt(page, static_cast<long long>(g.column) + static_cast<long long>(g.row) * g.columns - 1 + n,
                     g.columns);
    data->cursor += n;
}
