/*
 * Works out which rows of a multi-line string are in view and moves its first row. Rows are
 * counted by line feeds in the contents, and the top row is held between 0 and the last one that
 * still fills the box. The functions that scroll call ensureLayout first, because shownRows reads
 * the box's height as it stands.
 */
#include "render/TextArea.h"

#include <algorithm>

#include "mui/Toolkit.h"
#include "render/EditState.h"
#include "render/Layout.h"
#include "render/Measure.h"

namespace sim::detail {

namespace {

std::string contentsOf(Object *string)
{
    return readText(string, MUIA_String_Contents);
}

long shownRows(Object *string)
{
    const AreaData *d = areaData(string);
    if (!d || d->height <= 0) {
        return kTextAreaDefaultRows;
    }
    const Insets in = insetsOf(string);
    const long lineH = std::max(1, fontLineHeight(fontOf(string)));
    // Only whole rows count, and at least one: a height of 100 with insets of 4 and 4 and lines of
    // 20 gives 92 / 20, so 4.
    return std::max(1L, static_cast<long>(d->height - in.top - in.bottom) / lineH);
}

long lastTopRow(Object *string, const std::string &text)
{
    return std::max(0L, rowCount(text) - shownRows(string));
}

}  // namespace

bool isMultiLineString(Object *obj)
{
    return obj && isA(obj, MUIC_String) && readAttr(obj, kStringMultiLine) == 1;
}

long rowCount(const std::string &text)
{
    // A line feed at the end opens one more, empty row: "a\n" has 2.
    return 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

long rowOf(const std::string &text, std::size_t at)
{
    at = std::min(at, text.size());
    // A line feed belongs to the row it ends: in "a\nb", offset 1 is on row 0 and offset 2 on row
    // 1.
    return static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

std::size_t rowStart(const std::string &text, long row)
{
    std::size_t start = 0;
    for (; row > 0; --row) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    return start;
}

long textAreaRowsInView(Object *string)
{
    ensureLayout(string);
    return shownRows(string);
}

bool textAreaScrolls(Object *string)
{
    return rowCount(contentsOf(string)) > shownRows(string);
}

long textAreaTopRow(Object *string)
{
    const std::string text = contentsOf(string);
    // Clamped on reading too, as the text or the box may have changed since the row was stored.
    return std::clamp(textTopRow(string, text), 0L, lastTopRow(string, text));
}

void setTextAreaTopRow(Object *string, long row)
{
    ensureLayout(string);
    const std::string text = contentsOf(string);
    setTextTopRow(string, text, std::clamp(row, 0L, lastTopRow(string, text)));
}

bool scrollTextArea(Object *string, long rows)
{
    ensureLayout(string);
    const long before = textAreaTopRow(string);
    setTextAreaTopRow(string, before + rows);
    // Compares the clamped rows, so a scroll against either end returns false.
    return textAreaTopRow(string) != before;
}

void keepTextAreaCursorInView(Object *string)
{
    ensureLayout(string);
    const std::string text = contentsOf(string);
    const long row = rowOf(text, editCursor(string, text).cursor);
    const long top = textAreaTopRow(string);
    const long shown = shownRows(string);
    if (row < top) {
        setTextAreaTopRow(string, row);
    } else if (row >= top + shown) {
        // Makes the cursor's row the last one shown: row 7 with 4 shown gives top row 4.
        setTextAreaTopRow(string, row - shown + 1);
    }
}

}  // namespace sim::detail
