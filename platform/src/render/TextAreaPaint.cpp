// A multi-line string's rows: only those in view are laid out and drawn,
// each one line of the font high, from the first row shown; a scroll bar
// beside them when the text has more rows than the box.

#include <algorithm>
#include <cmath>
#include <string>

#include "render/EditState.h"
#include "render/Fonts.h"
#include "render/Layout.h"
#include "render/Paint.h"
#include "render/TextArea.h"

namespace sim::detail {

namespace {

struct TextAreaView {
    double x = 0, y = 0, w = 0, h = 0;  // the rows (the scroll bar excluded)
    double lineH = 1;
    double shift = 0;  // scrolled left so that the cursor stays in view
    bool bar = false;
    long top = 0;
    bool active = false;
    std::string text;
    EditCursor cursor;
};

// Sets no width, so Pango never wraps a row and one line feed always means one row of height. The
// layout starts without text; paintTextArea reuses a single one for all the rows it draws.
LayoutPtr textRowLayout(Object *string)
{
    Fonts &fonts = Fonts::instance();
    LayoutPtr layout(pango_layout_new(fonts.context()));
    pango_layout_set_font_description(layout.get(), fonts.font(fontOf(string)));
    return layout;
}

// Takes the bytes from start up to, but not including, stop. Indexes passed to or from the layout
// therefore count from the row's start, not the text's.
void setTextRow(PangoLayout *layout, const std::string &text, std::size_t start, std::size_t stop)
{
    pango_layout_set_text(layout, text.data() + start, static_cast<int>(stop - start));
}

// Gives the offset of the row's line feed, or the text's size for the last row: in "ab\ncd", start
// 0 gives 2 and start 3 gives 5.
std::size_t textRowStop(const std::string &text, std::size_t start)
{
    const std::size_t nl = text.find('\n', start);
    return nl == std::string::npos ? text.size() : nl;
}

double textOffsetX(PangoLayout *layout, std::size_t index)
{
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, static_cast<int>(index), &pos);
    return pango_units_to_double(pos.x);
}

TextAreaView textAreaViewOf(Object *string)
{
    const AreaData *d = areaData(string);
    const Insets in = insetsOf(string);
    TextAreaView v;
    v.text = readText(string, MUIA_String_Contents);
    v.cursor = editCursor(string, v.text);
    Object *win = windowObjectOf(string);
    v.active = win && reinterpret_cast<Object *>(readAttr(win, MUIA_Window_ActiveObject)) == string;
    // At least 1, because the paint loop advances by this height and textAreaIndexAt divides by
    // it.
    v.lineH = std::max(1, Fonts::instance().lineHeight(fontOf(string)));
    v.x = d->left + in.left;
    v.y = d->top + in.top;
    v.h = std::max(0.0, static_cast<double>(d->height - in.top - in.bottom));
    v.bar = textAreaScrolls(string);
    v.w = std::max(0.0, static_cast<double>(d->width - in.left - in.right - (v.bar ? kScrollbarSize : 0)));
    v.top = textAreaTopRow(string);
    // The shift is measured on the cursor's row but moves all rows alike; an inactive string shows
    // its rows from their left edge.
    if (v.active) {
        const std::size_t start = rowStart(v.text, rowOf(v.text, v.cursor.cursor));
        LayoutPtr layout = textRowLayout(string);
        setTextRow(layout.get(), v.text, start, textRowStop(v.text, start));
        // With a width of 100 and the cursor at 150 the shift is 52, which draws the cursor at 98
        // and leaves room for its 1.5 pixels. A cursor at 60 gives -38, clamped to 0.
        v.shift = std::max(0.0, textOffsetX(layout.get(), v.cursor.cursor - start) + 2 - v.w);
    }
    return v;
}

}  // namespace

void paintTextArea(cairo_t *cr, Object *string)
{
    const TextAreaView v = textAreaViewOf(string);
    LayoutPtr layout = textRowLayout(string);
    const bool placeholder = v.text.empty() && !v.active;
    const std::string shown = placeholder ? readText(string, MUIA_String_Placeholder) : v.text;
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    cairo_clip(cr);
    const double x = v.x - v.shift;
    std::size_t start = rowStart(shown, v.top);
    // A row that only partly fits at the bottom is still drawn, and the clip cuts it off.
    for (double rowY = v.y; rowY < v.y + v.h; rowY += v.lineH) {
        const std::size_t stop = textRowStop(shown, start);
        setTextRow(layout.get(), shown, start, stop);
        if (!placeholder && v.active && v.cursor.hasSelection() && v.cursor.from() <= stop && v.cursor.to() >= start) {
            // A selection that goes on past the row's end marks its line
            // feed too.
            const double from = x + textOffsetX(layout.get(), std::max(v.cursor.from(), start) - start);
            // For "ab\ncd" with 1 to 4 selected, the first row marks "b" plus 4 pixels for the
            // line feed, and the second, starting at 3, marks only "c".
            const double to = x + textOffsetX(layout.get(), std::min(v.cursor.to(), stop) - start) + (v.cursor.to() > stop ? 4 : 0);
            fillBox(cr, from, rowY, to - from, v.lineH, colours::markedRow);
        }
        setColour(cr, placeholder ? colours::placeholder : colours::text);
        cairo_move_to(cr, x, rowY);
        pango_cairo_show_layout(cr, layout.get());
        if (!placeholder && v.active && v.cursor.cursor >= start && v.cursor.cursor <= stop) {
            fillBox(cr, x + textOffsetX(layout.get(), v.cursor.cursor - start), rowY, 1.5, v.lineH, colours::text);
        }
        // The last row has no line feed to step over; going on would put start past the end of the
        // text.
        if (stop == shown.size()) {
            break;
        }
        start = stop + 1;
    }
    // Lifts the clip to the rows, which would otherwise hide the scroll bar drawn to their right.
    cairo_restore(cr);
    if (v.bar) {
        const long shownRows = std::max(1L, static_cast<long>(v.h / v.lineH));
        paintScrollbar(cr, v.x + v.w, v.y, kScrollbarSize, v.h, true, v.top, shownRows, rowCount(v.text));
    }
}

// Maps a point to a byte offset in the text. Rounding down matters above the box: one pixel above
// it with top row 5 gives row 4, where plain truncation would stay on 5.
std::size_t textAreaIndexAt(Object *string, long px, long py)
{
    if (!areaData(string)) {
        return 0;
    }
    const TextAreaView v = textAreaViewOf(string);
    // Above the box the rows before the first shown (a drag that selects upwards).
    const long row = std::max(0L, static_cast<long>(std::floor((py - v.y) / v.lineH)) + v.top);
    if (row >= rowCount(v.text)) {
        return v.text.size();
    }
    const std::size_t start = rowStart(v.text, row);
    const std::size_t stop = textRowStop(v.text, start);
    LayoutPtr layout = textRowLayout(string);
    setTextRow(layout.get(), v.text, start, stop);
    int index = 0;
    int trailing = 0;
    // Subtracting the shifted origin undoes the sideways scrolling; y is 0 because the layout
    // holds just this row.
    pango_layout_xy_to_index(layout.get(), pango_units_from_double(px - (v.x - v.shift)), 0, &index, &trailing);
    std::size_t at = start + static_cast<std::size_t>(index);
    // A point past the middle of a character puts the cursor after it.
    while (trailing-- > 0 && at < stop) {
        ++at;
        // Skips UTF-8 continuation bytes so the offset never splits a character: "é" is C3 A9, so
        // one step moves two bytes.
        while (at < stop && (static_cast<unsigned char>(v.text[at]) & 0xc0) == 0x80) {
            ++at;
        }
    }
    return at;
}

}  // namespace sim::detail
