#pragma once

// A string gadget in its multi-line mode (the flag 0x8042d18b, the commit
// message and the .gitignore editor): its contents are rows parted by line
// feeds, shown as many as its box holds, from a first row that scrolls,
// with a scroll bar beside them when there are more.

#include <cstddef>
#include <string>

#include <cairo.h>
#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::detail {

constexpr ULONG kStringMultiLine = 0x8042d18bUL;
// The box's height in rows: its minimum and its default (it grows with a
// weight beyond that).
constexpr LONG kTextAreaMinRows = 3;
constexpr LONG kTextAreaDefaultRows = 6;

bool isMultiLineString(Object *obj);

// Rows of a text (an empty text is one row).
long rowCount(const std::string &text);
// The row a byte offset lies on.
long rowOf(const std::string &text, std::size_t at);
// The offset where the row starts (past the last row: the last row's).
std::size_t rowStart(const std::string &text, long row);

// How many rows the string's box shows (its default count before it has a
// box).
long textAreaRowsInView(Object *string);
// Whether its rows are more than its box shows (the scroll bar is drawn).
bool textAreaScrolls(Object *string);
// The first row shown, within the text.
long textAreaTopRow(Object *string);
// Shows the rows from the one given (kept within the text).
void setTextAreaTopRow(Object *string, long row);
// Scrolls by rows; false when nothing moved.
bool scrollTextArea(Object *string, long rows);
// Scrolls so that the cursor's row is shown.
void keepTextAreaCursorInView(Object *string);

// Drawn by the render module (TextAreaPaint.cpp): the rows in view and
// the scroll bar, and the byte offset nearest to a window point.
void paintTextArea(cairo_t *cr, Object *string);
std::size_t textAreaIndexAt(Object *string, long x, long y);

}  // namespace sim::detail
