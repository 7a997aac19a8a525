// The line editor's editing routines: each changes the input line and then
// repaints only the cells right of the change and those it freed.

#include "LineEdit.hpp"

#include <cstring>

#include "LineEditTerminal.hpp"
#include "ShellPage.hpp"

namespace {

const char kClearToEnd[] = "\033[K";
const char kPlainClearToEnd[] = "\033[0m\033[K";
const UBYTE kDelete = 0x7f;

ULONG typedStart(const struct ShellPageData* data) { return data->lineEnd - data->typedLength; }

// "\e[K" unless the cursor stands in the last column, where it would erase
// the character just written there.
void clearUnlessLastColumn(Object* page, const struct ShellPageData* data, LONG columns) {
    if (LineEdit_CursorColumn(data) < columns) LineEdit_Write(page, kClearToEnd, 3);
}

// Takes k bytes off the line's end bookkeeping (the bytes were moved).
void shorten(struct ShellPageData* data, ULONG k) {
    data->lineEnd -= k;
    data->typedLength -= k;
    data->lineBuffer[data->lineEnd] = 0;
}

// After a deletion of k bytes: the rest of the line, blanks over the k cells
// it gave up, and the cursor back on the cell it was read from.
void repaintAfterDeletion(Object* page, const struct ShellPageData* data, ULONG k, const struct TerminalGeometry& g) {
    LineEdit_Write(page, data->lineBuffer + data->cursor, LineEdit_Rest(data));
    LineEdit_WriteBlanks(page, k);
    clearUnlessLastColumn(page, data, g.columns);
    LineEdit_PlaceCursor(page, g.column, g.row);
}

}  // namespace

ULONG LineEdit_Left(const struct ShellPageData* data) {
    const ULONG start = typedStart(data);
    return data->cursor > start ? data->cursor - start : 0;
}

ULONG LineEdit_Rest(const struct ShellPageData* data) { return data->lineEnd - data->cursor; }

void LineEdit_Insert(Object* page, CONST_STRPTR text, ULONG n) {
    struct ShellPageData* data = MUIPage_Data(page);
    if (static_cast<unsigned long long>(data->lineEnd) + n > LINEEDIT_INSERT_LIMIT) return;
    UBYTE* buffer = data->lineBuffer;
    if (data->cursor == data->lineEnd) {
        std::memcpy(buffer + data->lineEnd, text, n);
        data->lineEnd += n;
        data->typedLength += n;
        data->cursor += n;
        buffer[data->lineEnd] = 0;
        LineEdit_Write(page, text, n);
        return;
    }
    if (data->cursor > data->lineEnd) return;
    const ULONG rest = LineEdit_Rest(data);
    std::memmove(buffer + data->cursor + n, buffer + data->cursor, rest + 1);
    std::memcpy(buffer + data->cursor, text, n);
    LineEdit_Write(page, text, n);
    LineEdit_Write(page, kPlainClearToEnd, 7);
    LineEdit_Write(page, buffer + data->cursor + n, rest);
    // The gadget's cursor stands after the rest; the edit position is right
    // after the inserted text, rest cells back.
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    const long long p = static_cast<long long>(g.column) + static_cast<long long>(g.row) * g.columns - 1 - rest;
    data->lineEnd += n;
    data->typedLength += n;
    data->cursor += n;
    LineEdit_PlaceAt(page, p, g.columns);
}

void LineEdit_Backspace(Object* page, ULONG n) {
    struct ShellPageData* data = MUIPage_Data(page);
    const ULONG left = LineEdit_Left(data);
    const ULONG k = n < left ? n : left;
    UBYTE* buffer = data->lineBuffer;
    std::memmove(buffer + data->cursor - k, buffer + data->cursor, LineEdit_Rest(data));
    LineEdit_CursorLeft(page, k);
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    shorten(data, k);
    repaintAfterDeletion(page, data, k, g);
}

void LineEdit_DeleteForward(Object* page, ULONG n) {
    struct ShellPageData* data = MUIPage_Data(page);
    const ULONG rest = LineEdit_Rest(data);
    const ULONG k = n < rest ? n : rest;
    UBYTE* buffer = data->lineBuffer;
    std::memmove(buffer + data->cursor, buffer + data->cursor + k, rest - k + 1);
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    shorten(data, k);
    LineEdit_Write(page, &kDelete, 1);
    repaintAfterDeletion(page, data, k, g);
}

void LineEdit_SetInput(Object* page, CONST_STRPTR text) {
    struct ShellPageData* data = MUIPage_Data(page);
    const ULONG old = data->typedLength;
    const ULONG n = static_cast<ULONG>(std::strlen(text));
    LineEdit_CursorLeft(page, LineEdit_Left(data));
    // A completed line can stand at the limit already (its LF is stored
    // without a room test): then nothing of the text fits.
    const ULONG room = data->cursor < LINEEDIT_REPLACE_LIMIT ? LINEEDIT_REPLACE_LIMIT - data->cursor : 0;
    const ULONG k = n < room ? n : room;
    std::memcpy(data->lineBuffer + data->cursor, text, k);
    data->typedLength = k;
    data->lineEnd = data->lineEnd - old + k;
    data->cursor = data->lineEnd;
    data->lineBuffer[data->lineEnd] = 0;
    LineEdit_Write(page, text, k);
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    if (old > k) {
        LineEdit_WriteBlanks(page, old - k);
        LineEdit_PlaceCursor(page, g.column, g.row);
    }
}

void LineEdit_Redraw(Object* page) {
    struct ShellPageData* data = MUIPage_Data(page);
    const ULONG kept = data->cursor;
    const struct TerminalGeometry g = LineEdit_Geometry(data);
    LineEdit_CursorLeft(page, LineEdit_Left(data));
    LineEdit_Write(page, data->lineBuffer + typedStart(data), data->typedLength);
    LineEdit_Write(page, kClearToEnd, 3);
    data->cursor = kept;
    LineEdit_PlaceCursor(page, g.column, g.row);
}
