// Lists, Floattext and the text editor: only the rows in view are read
// (through the list's display method) and drawn.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mui/classes/Lists.h"
#include "render/EditState.h"
#include "render/Fonts.h"
#include "render/Layout.h"
#include "render/Paint.h"
#include "render/RichText.h"

namespace sim::detail {

namespace {

constexpr LONG kRowHeight = MUIV_List_LineHeight;
constexpr double kCellPadding = kListCellPadding;

struct ListView {
    double x = 0, y = 0, w = 0, h = 0;  // the rows (title row excluded)
    double titleY = 0;
    double titleH = 0;
    double barX = 0;  // the scroll bar's left edge
};

ListView viewOf(Object *list)
{
    const AreaData *d = areaData(list);
    const Insets in = insetsOf(list);
    ListView v;
    v.x = d->left + in.left;
    v.titleY = d->top + in.top;
    v.titleH = readAttr(list, MUIA_List_Title) ? kRowHeight : 0;
    v.y = v.titleY + v.titleH;
    v.w = std::max(0.0, static_cast<double>(d->width - in.left - in.right - kScrollbarSize));
    v.h = std::max(0.0, d->height - in.top - in.bottom - v.titleH);
    v.barX = v.x + v.w;
    return v;
}

// The column widths of each list as last drawn, so that one row can be
// drawn again alone.
std::map<Object *, std::vector<double>> &columnWidths()
{
    static auto *m = new std::map<Object *, std::vector<double>>;
    return *m;
}

// The shown cells of an entry (NULL: the title row), as rich texts.
using Cells = std::vector<std::unique_ptr<RichText>>;

Cells readCells(Object *list, APTR entry, const std::vector<ListColumn> &columns, LONG font)
{
    const std::vector<std::string> raw = displayColumns(list, entry);
    Cells cells;
    for (const ListColumn &c : columns) {
        cells.push_back(std::make_unique<RichText>(c.preparse + raw[c.col], font));
    }
    return cells;
}

std::vector<double> widthsFor(const std::vector<ListColumn> &columns, const std::vector<const Cells *> &rows,
                              double avail)
{
    // MINWIDTH and MAXWIDTH are percentages of the list's width; -1 (or no
    // limit) leaves a column as wide as its widest entry.
    const auto share = [avail](LONG percent) { return avail * static_cast<double>(percent) / 100.0; };
    std::vector<double> widths(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        double w = columns[c].minWidth > 0 ? share(columns[c].minWidth) : 0.0;
        for (const Cells *r : rows) {
            w = std::max(w, (*r)[c]->width() + 2 * kCellPadding);
        }
        if (columns[c].maxWidth > 0) {
            w = std::min(w, share(std::max(columns[c].maxWidth, columns[c].minWidth)));
        }
        widths[c] = w;
    }
    // Every column but the last keeps that width; the last takes the rest,
    // and where there is none it is cut on the right.
    double others = 0;
    for (size_t c = 0; c + 1 < widths.size(); ++c) {
        others += widths[c];
    }
    if (!widths.empty()) {
        widths.back() = std::max(0.0, avail - others);
    }
    return widths;
}

void paintCells(cairo_t *cr, const Cells &cells, const std::vector<ListColumn> &columns,
                const std::vector<double> &widths, double x, double y, const Rgb &pen)
{
    const double rgb[3] = {pen.r, pen.g, pen.b};
    for (size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, widths[c], kRowHeight);
        cairo_clip(cr);
        cells[c]->draw(cr, x + kCellPadding, y, widths[c] - 2 * kCellPadding, kRowHeight, rgb);
        cairo_restore(cr);
        if (columns[c].bar && c + 1 < cells.size()) {
            setColour(cr, colours::knob);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x + widths[c] - 0.5, y);
            cairo_line_to(cr, x + widths[c] - 0.5, y + kRowHeight);
            cairo_stroke(cr);
        }
        x += widths[c];
    }
}

void paintRowBackground(cairo_t *cr, Object *list, const ListView &v, LONG index, double y, Rgb &pen)
{
    const ListData *d = listData(list);
    pen = colours::text;
    if (index == low32(readAttr(list, MUIA_List_Active))) {
        fillBox(cr, v.x, y, v.w, kRowHeight, colours::activeRow);
        pen = colours::activeText;
    } else if (index < static_cast<LONG>(d->marks.size()) && d->marks[index]) {
        fillBox(cr, v.x, y, v.w, kRowHeight, colours::markedRow);
    } else {
        fillBox(cr, v.x, y, v.w, kRowHeight, colours::field);
    }
}

}  // namespace

void paintScrollbar(cairo_t *cr, double x, double y, double w, double h, bool vertical, LONG first, LONG shown,
                    LONG total)
{
    fillBox(cr, x, y, w, h, colours::track);
    const ScrollKnob knob = scrollKnob(vertical ? h : w, first, shown, total);
    if (vertical) {
        fillBox(cr, x + 1, y + knob.position, w - 2, knob.length, colours::knob);
    } else {
        fillBox(cr, x + knob.position, y + 1, knob.length, h - 2, colours::knob);
    }
}

ScrollKnob scrollKnob(double length, LONG first, LONG shown, LONG total)
{
    ScrollKnob knob {0, length};
    if (total > shown && total > 0) {
        knob.length = std::max(8.0, length * shown / total);
        knob.position = (length - knob.length) * first / std::max<LONG>(1, total - shown);
    }
    return knob;
}

void paintList(cairo_t *cr, Object *list)
{
    ListData *d = listData(list);
    if (!d) {
        return;
    }
    const ListView v = viewOf(list);
    const LONG font = fontOf(list);
    const auto columns = parseListFormat(reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format)));
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const LONG count = static_cast<LONG>(d->entries.size());
    const LONG first = top / kRowHeight;
    const LONG last = std::min(count, (top + static_cast<LONG>(v.h) + kRowHeight - 1) / kRowHeight);

    // Read the rows in view (a copy of the entries: display code is the
    // program's). A display that throws ends the reading; the stand-in
    // has recorded it, and the rows read so far are drawn.
    const std::vector<APTR> entries(d->entries.begin() + std::min(first, count), d->entries.begin() + std::max(first, last));
    std::vector<Cells> rows;
    Cells title;
    try {
        if (v.titleH > 0) {
            title = readCells(list, nullptr, columns, font);
        }
        for (APTR entry : entries) {
            rows.push_back(readCells(list, entry, columns, font));
        }
    } catch (...) {
    }
    std::vector<const Cells *> measured;
    if (!title.empty()) {
        measured.push_back(&title);
    }
    for (const Cells &r : rows) {
        measured.push_back(&r);
    }
    const auto widths = widthsFor(columns, measured, v.w);
    columnWidths()[list] = widths;

    if (!title.empty()) {
        fillBox(cr, v.x, v.titleY, v.w, v.titleH, colours::button);
        paintCells(cr, title, columns, widths, v.x, v.titleY, colours::text);
    }
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    cairo_clip(cr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LONG index = first + static_cast<LONG>(i);
        const double y = v.y + index * kRowHeight - top;
        Rgb pen;
        paintRowBackground(cr, list, v, index, y, pen);
        paintCells(cr, rows[i], columns, widths, v.x, y, pen);
    }
    cairo_restore(cr);
    paintScrollbar(cr, v.barX, v.titleY, kScrollbarSize, v.h + v.titleH, true, top,
                   d->visibleRows * kRowHeight, count * kRowHeight);
}

bool paintListRow(cairo_t *cr, Object *list, LONG row)
{
    ListData *d = listData(list);
    const auto it = columnWidths().find(list);
    if (!d || it == columnWidths().end()) {
        return false;
    }
    const ListView v = viewOf(list);
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const double y = v.y + row * kRowHeight - top;
    if (row >= static_cast<LONG>(d->entries.size()) || y + kRowHeight <= v.y || y >= v.y + v.h) {
        return true;  // out of view: nothing to draw
    }
    const auto columns = parseListFormat(reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format)));
    if (columns.size() != it->second.size()) {
        return false;
    }
    Cells cells;
    try {
        cells = readCells(list, d->entries[row], columns, fontOf(list));
    } catch (...) {
        return true;
    }
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    cairo_clip(cr);
    Rgb pen;
    paintRowBackground(cr, list, v, row, y, pen);
    paintCells(cr, cells, columns, it->second, v.x, y, pen);
    cairo_restore(cr);
    return true;
}

void paintTextEditor(cairo_t *cr, Object *editor)
{
    const AreaData *d = areaData(editor);
    const Insets in = insetsOf(editor);
    const double x = d->left + in.left;
    const double y = d->top + in.top;
    const double h = d->height - in.top - in.bottom;
    Fonts &fonts = Fonts::instance();
    const LONG font = fontOf(editor);
    const double lineH = fonts.lineHeight(font);
    const std::string text = readText(editor, MUIA_TextEditor_Contents);
    Object *win = windowObjectOf(editor);
    const bool active = win && reinterpret_cast<Object *>(readAttr(win, MUIA_Window_ActiveObject)) == editor;
    const EditCursor cursor = editCursor(editor, text);
    LayoutPtr layout(pango_layout_new(fonts.context()));
    pango_layout_set_font_description(layout.get(), fonts.font(font));
    // Only the lines that fit are laid out, from the first one in view.
    size_t start = 0;
    for (long skip = editorTopLine(editor); skip > 0; --skip) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    double lineY = y;
    while (lineY < y + h) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        pango_layout_set_text(layout.get(), text.data() + start, static_cast<int>(stop - start));
        auto xOf = [&](size_t at) {
            PangoRectangle pos;
            pango_layout_index_to_pos(layout.get(), static_cast<int>(at - start), &pos);
            return x + pango_units_to_double(pos.x);
        };
        if (active && cursor.hasSelection() && cursor.from() <= stop && cursor.to() >= start) {
            const double from = xOf(std::max(cursor.from(), start));
            const double to = xOf(std::min(cursor.to(), stop)) + (cursor.to() > stop ? 4 : 0);
            fillBox(cr, from, lineY, to - from, lineH, colours::markedRow);
        }
        setColour(cr, colours::text);
        cairo_move_to(cr, x, lineY);
        pango_cairo_show_layout(cr, layout.get());
        if (active && cursor.cursor >= start && cursor.cursor <= stop) {
            fillBox(cr, xOf(cursor.cursor), lineY, 1.5, lineH, colours::text);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
        lineY += lineH;
    }
}

std::size_t editorIndexAt(Object *editor, long px, long py)
{
    const AreaData *d = areaData(editor);
    if (!d) {
        return 0;
    }
    const Insets in = insetsOf(editor);
    Fonts &fonts = Fonts::instance();
    const LONG font = fontOf(editor);
    const double lineH = fonts.lineHeight(font);
    const std::string text = readText(editor, MUIA_TextEditor_Contents);
    long line = std::max(0L, static_cast<long>((py - d->top - in.top) / lineH)) + editorTopLine(editor);
    size_t start = 0;
    while (line-- > 0) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            return text.size();
        }
        start = end + 1;
    }
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    LayoutPtr layout(pango_layout_new(fonts.context()));
    pango_layout_set_font_description(layout.get(), fonts.font(font));
    pango_layout_set_text(layout.get(), text.data() + start, static_cast<int>(stop - start));
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout.get(), pango_units_from_double(px - d->left - in.left), 0, &index, &trailing);
    size_t at = start + static_cast<size_t>(index);
    while (trailing-- > 0 && at < stop) {
        ++at;
        while (at < stop && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) {
            ++at;
        }
    }
    return at;
}

bool listRowBox(Object *list, LONG row, LONG &x, LONG &y, LONG &w, LONG &h)
{
    const ListData *d = listData(list);
    if (!d || row < 0 || row >= static_cast<LONG>(d->entries.size())) {
        return false;
    }
    ensureLayout(list);
    const ListView v = viewOf(list);
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const double rowTop = v.y + row * kRowHeight - top;
    const double shownTop = std::max(rowTop, v.y);
    const double shownBottom = std::min(rowTop + kRowHeight, v.y + v.h);
    if (shownBottom <= shownTop || v.w <= 0) {
        return false;
    }
    x = static_cast<LONG>(v.x);
    y = static_cast<LONG>(shownTop);
    w = static_cast<LONG>(v.w);
    h = static_cast<LONG>(shownBottom - shownTop);
    return true;
}

namespace {

long lineCount(const std::string &text)
{
    return 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

long linesInView(Object *editor)
{
    const AreaData *d = areaData(editor);
    const Insets in = insetsOf(editor);
    const double lineH = Fonts::instance().lineHeight(fontOf(editor));
    return d ? std::max(1L, static_cast<long>((d->height - in.top - in.bottom) / lineH)) : 1;
}

}  // namespace

bool scrollEditor(Object *editor, long lines)
{
    ensureLayout(editor);
    const std::string text = readText(editor, MUIA_TextEditor_Contents);
    const long top = editorTopLine(editor);
    const long last = std::max(0L, lineCount(text) - linesInView(editor));
    const long next = std::clamp(top + lines, 0L, last);
    if (next == top) {
        return false;
    }
    setEditorTopLine(editor, next);
    return true;
}

void keepEditorCursorInView(Object *editor)
{
    ensureLayout(editor);
    const std::string text = readText(editor, MUIA_TextEditor_Contents);
    const EditCursor c = editCursor(editor, text);
    const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(c.cursor), '\n'));
    const long top = editorTopLine(editor);
    const long shown = linesInView(editor);
    if (line < top) {
        setEditorTopLine(editor, line);
    } else if (line >= top + shown) {
        setEditorTopLine(editor, line - shown + 1);
    }
}

}  // namespace sim::detail
