// Lists, Floattext and the text editor: only the rows in view are drawn;
// the columns' widths come from every entry, each measured once after it
// was inserted or redrawn (ListWidths).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mui/classes/Lists.h"
#include "render/CellWidths.h"
#include "render/EditState.h"
#include "render/Fonts.h"
#include "render/Layout.h"
#include "render/Paint.h"
#include "render/RichText.h"

namespace sim::detail {

namespace {

constexpr LONG kRowHeight = MUIV_List_LineHeight;
constexpr double kCellPadding = kListCellPadding;
constexpr int kDisplayColumnCount = 16;  // the texts a display call fills

struct ListView {
    double x = 0, y = 0, w = 0, h = 0;  // the rows (title row excluded)
    double titleY = 0;
    double titleH = 0;
    double barX = 0;  // the scroll bar's left edge
    bool scroller = true;  // the list draws its vertical scroll bar
    bool sideways = false;  // the rows scroll sideways, their bar below them
    double sideBarY = 0;  // that bar's top edge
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
    v.scroller = hasListScroller(list);
    v.w = std::max(0.0, static_cast<double>(d->width - in.left - in.right - (v.scroller ? kScrollbarSize : 0)));
    v.h = std::max(0.0, d->height - in.top - in.bottom - v.titleH);
    v.barX = v.x + v.w;
    v.sideways = scrollsSideways(list);
    if (v.sideways) {
        v.h = std::max(0.0, v.h - kScrollbarSize);
        v.sideBarY = v.y + v.h;
    }
    return v;
}

// How a list's columns were last drawn, so that one row can be drawn again
// alone, and a new widest cell tells that the whole list must be.
struct DrawnColumns {
    std::vector<double> widths;
    double rowsWidth = 0;  // wider than the view where the rows scroll sideways
    std::vector<std::int32_t> widest;
};

std::map<Object *, DrawnColumns> &drawnColumns()
{
    static auto *m = new std::map<Object *, DrawnColumns>;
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

// The cells measured of each entry: every column but the last, which takes
// the rest of the list's width, and the last too where the rows scroll
// sideways.
std::size_t measuredColumns(const ListView &v, const std::vector<ListColumn> &columns)
{
    return columns.size() - 1 + (v.sideways ? 1 : 0);
}

std::string measureKey(Object *list, LONG font, std::size_t stride)
{
    const auto *format = reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format));
    return std::to_string(font) + ':' + std::to_string(stride) + ':' + (format ? format : "");
}

// The list's record of widths, started over when it was kept for other
// columns or another font.
ListWidths &widthsFor(Object *list, ListData &d, LONG font, std::size_t stride)
{
    const std::string key = measureKey(list, font, stride);
    if (d.widths.key() != key || (d.widths.inUse() && d.widths.entries() != d.entries.size())) {
        d.widths.reset(key, stride, d.entries.size());
    }
    return d.widths;
}

// Measures the entries inserted or redrawn since the last time; the others
// keep their widths. A display that throws (recorded by the stand-in)
// leaves its entry's cells empty.
void measureEntries(Object *list, const std::vector<ListColumn> &columns, LONG font, std::size_t stride)
{
    ListData *d = listData(list);
    if (!widthsFor(list, *d, font, stride).pending()) {
        return;
    }
    // A copy: display code is the program's.
    const std::vector<APTR> entries(d->entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        d = listData(list);
        if (!d || d->widths.entries() != entries.size()) {
            return;
        }
        if (d->widths.isMeasured(i)) {
            continue;
        }
        // The texts are measured at once, before the next display call
        // (display code reuses its buffers).
        static char blankCell[] = "";
        STRPTR shown[kDisplayColumnCount];
        for (STRPTR &slot : shown) {
            slot = blankCell;
        }
        try {
            DoMethod(list, MUIM_List_Display, entries[i], shown);
        } catch (...) {
            for (STRPTR &slot : shown) {
                slot = blankCell;
            }
        }
        for (std::size_t c = 0; c < stride; ++c) {
            const char *text = shown[columns[c].col] ? shown[columns[c].col] : "";
            listData(list)->widths.set(i, c, cellWidth(columns[c].preparse + text, font));
        }
    }
    listData(list)->widths.measured();
}

DrawnColumns columnsFor(const std::vector<ListColumn> &columns, const std::vector<std::int32_t> &widest,
                        const Cells &title, double avail, bool sideways)
{
    // MINWIDTH and MAXWIDTH are percentages of the list's width; -1 (or no
    // limit) leaves a column as wide as its widest entry.
    const auto share = [avail](LONG percent) { return avail * static_cast<double>(percent) / 100.0; };
    DrawnColumns drawn;
    drawn.widest = widest;
    std::vector<double> &widths = drawn.widths;
    widths.assign(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        double w = columns[c].minWidth > 0 ? share(columns[c].minWidth) : 0.0;
        if (c < widest.size()) {
            w = std::max(w, widest[c] + 2 * kCellPadding);
        }
        if (c < title.size()) {
            w = std::max(w, title[c]->width() + 2 * kCellPadding);
        }
        if (columns[c].maxWidth > 0) {
            w = std::min(w, share(std::max(columns[c].maxWidth, columns[c].minWidth)));
        }
        widths[c] = w;
    }
    // Every column but the last keeps that width; the last takes the rest,
    // and where there is none it is cut on the right, unless the rows
    // scroll sideways: then it keeps its own width and the rows are wider
    // than the list.
    double others = 0;
    for (size_t c = 0; c + 1 < widths.size(); ++c) {
        others += widths[c];
    }
    drawn.rowsWidth = avail;
    if (!widths.empty()) {
        const double own = widths.back();
        widths.back() = std::max(0.0, avail - others);
        if (sideways && others + own > avail) {
            widths.back() = own;
            drawn.rowsWidth = others + own;
        }
    }
    return drawn;
}

// The columns as every entry (and the title row) wants them.
DrawnColumns layColumns(Object *list, const ListView &v, const std::vector<ListColumn> &columns, LONG font,
                        const Cells &title)
{
    const std::size_t stride = measuredColumns(v, columns);
    measureEntries(list, columns, font, stride);
    ListData *d = listData(list);
    static const std::vector<std::int32_t> none;
    return columnsFor(columns, d && d->widths.inUse() ? d->widths.widest() : none, title, v.w, v.sideways);
}

// How far the rows are scrolled sideways, kept within their width.
double leftOf(Object *list, const ListView &v, double rowsWidth)
{
    ListData *d = listData(list);
    const auto most = static_cast<LONG>(std::max(0.0, std::ceil(rowsWidth - v.w)));
    d->leftPixel = v.sideways ? std::clamp(d->leftPixel, LONG {0}, most) : 0;
    return d->leftPixel;
}

// Each line of a cell is drawn in a line's height of the row, from its top
// (a row of several lines is as tall as they are).
void paintCells(cairo_t *cr, const Cells &cells, const std::vector<ListColumn> &columns,
                const std::vector<double> &widths, double x, double y, double h, const Rgb &pen)
{
    const double rgb[3] = {pen.r, pen.g, pen.b};
    for (size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, widths[c], h);
        cairo_clip(cr);
        const auto lines = static_cast<double>(std::max<std::size_t>(1, cells[c]->lines().size()));
        cells[c]->draw(cr, x + kCellPadding, y, widths[c] - 2 * kCellPadding, std::min(h, lines * kRowHeight), rgb);
        cairo_restore(cr);
        if (columns[c].bar && c + 1 < cells.size()) {
            setColour(cr, colours::knob);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x + widths[c] - 0.5, y);
            cairo_line_to(cr, x + widths[c] - 0.5, y + h);
            cairo_stroke(cr);
        }
        x += widths[c];
    }
}

bool anyMarked(const ListData &d)
{
    return std::find(d.marks.begin(), d.marks.end(), true) != d.marks.end();
}

// The chosen rows filled: the marked ones, and the active one (filled
// darker). Where rows are marked and the active one is not among them, it
// is only where the keys go: an outline, so that it does not read as chosen.
void paintRowBackground(cairo_t *cr, Object *list, const ListView &v, LONG index, double y, double h, bool marks,
                        Rgb &pen)
{
    const ListData *d = listData(list);
    pen = colours::text;
    const bool marked = index < static_cast<LONG>(d->marks.size()) && d->marks[index];
    const bool active = index == low32(readAttr(list, MUIA_List_Active));
    if (active && (marked || !marks)) {
        fillBox(cr, v.x, y, v.w, h, colours::activeRow);
        pen = colours::activeText;
    } else if (marked) {
        fillBox(cr, v.x, y, v.w, h, colours::markedRow);
    } else {
        fillBox(cr, v.x, y, v.w, h, colours::field);
    }
    if (active && marks && !marked) {
        setColour(cr, colours::activeRow);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, v.x + 0.5, y + 0.5, v.w - 1, h - 1);
        cairo_stroke(cr);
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
    Cells title;
    try {
        if (v.titleH > 0) {
            title = readCells(list, nullptr, columns, font);
        }
    } catch (...) {
    }
    d = listData(list);
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const LONG count = static_cast<LONG>(d->entries.size());
    const LONG first = std::min(count, listRowAtPixel(list, top));
    LONG last = first;
    while (last < count && listRowTop(list, last) < top + static_cast<LONG>(v.h)) {
        ++last;
    }

    // Read the rows in view (a copy of the entries: display code is the
    // program's). A display that throws ends the reading; the stand-in
    // has recorded it, and the rows read so far are drawn.
    const std::vector<APTR> entries(d->entries.begin() + std::min(first, count), d->entries.begin() + std::max(first, last));
    std::vector<Cells> rows;
    bool failed = false;
    try {
        for (APTR entry : entries) {
            rows.push_back(readCells(list, entry, columns, font));
        }
    } catch (...) {
        failed = true;
    }
    // The rows read are measured from what was read; an entry whose display
    // failed has empty cells (its failure is recorded once).
    const std::size_t stride = measuredColumns(v, columns);
    if (ListData *now = listData(list); now && now->entries.size() == static_cast<std::size_t>(count)) {
        ListWidths &w = widthsFor(list, *now, font, stride);
        for (std::size_t i = 0; w.inUse() && i < rows.size() + (failed ? 1 : 0); ++i) {
            const std::size_t index = static_cast<std::size_t>(first) + i;
            if (index < w.entries() && !w.isMeasured(index)) {
                for (std::size_t c = 0; c < stride; ++c) {
                    w.set(index, c, i < rows.size() ? rows[i][c]->width() : 0);
                }
            }
        }
    }
    const DrawnColumns laid = layColumns(list, v, columns, font, title);
    drawnColumns()[list] = laid;
    listData(list)->rowsWidth = static_cast<LONG>(std::ceil(laid.rowsWidth));
    const std::vector<double> &widths = laid.widths;
    const double left = v.x - leftOf(list, v, laid.rowsWidth);

    if (!title.empty()) {
        cairo_save(cr);
        cairo_rectangle(cr, v.x, v.titleY, v.w, v.titleH);
        cairo_clip(cr);
        fillBox(cr, v.x, v.titleY, v.w, v.titleH, colours::button);
        paintCells(cr, title, columns, widths, left, v.titleY, v.titleH, colours::text);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    cairo_clip(cr);
    const bool marks = anyMarked(*listData(list));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LONG index = first + static_cast<LONG>(i);
        const double y = v.y + listRowTop(list, index) - top;
        const double h = listRowHeight(list, index);
        Rgb pen;
        paintRowBackground(cr, list, v, index, y, h, marks, pen);
        paintCells(cr, rows[i], columns, widths, left, y, h, pen);
    }
    cairo_restore(cr);
    if (v.scroller) {
        paintScrollbar(cr, v.barX, v.titleY, kScrollbarSize, v.h + v.titleH, true, top,
                       listData(list)->visibleRows * kRowHeight, listTotalPixel(list));
    }
    if (v.sideways) {
        // The strip keeps its room (the rows shown do not depend on what
        // they hold); its bar shows while the rows are wider than the list.
        const auto shown = static_cast<LONG>(v.w);
        const auto total = static_cast<LONG>(std::ceil(laid.rowsWidth));
        if (total > shown) {
            paintScrollbar(cr, v.x, v.sideBarY, v.w, kScrollbarSize, false, static_cast<LONG>(v.x - left), shown, total);
        } else {
            fillBox(cr, v.x, v.sideBarY, v.w, kScrollbarSize, colours::window);
        }
        if (v.scroller) {
            fillBox(cr, v.barX, v.sideBarY, kScrollbarSize, kScrollbarSize, colours::window);
        }
    }
}

bool paintListRow(cairo_t *cr, Object *list, LONG row)
{
    ListData *d = listData(list);
    const auto it = drawnColumns().find(list);
    if (!d || it == drawnColumns().end() || row < 0 || row >= static_cast<LONG>(d->entries.size())) {
        return d && it != drawnColumns().end();
    }
    const ListView v = viewOf(list);
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const double y = v.y + listRowTop(list, row) - top;
    const double rowH = listRowHeight(list, row);
    const auto columns = parseListFormat(reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format)));
    const LONG font = fontOf(list);
    const std::size_t stride = measuredColumns(v, columns);
    if (columns.size() != it->second.widths.size() || d->widths.key() != measureKey(list, font, stride)) {
        return false;
    }
    const bool inView = y + rowH > v.y && y < v.y + v.h;
    const auto index = static_cast<std::size_t>(row);
    const bool measured =
        !d->widths.inUse() || d->widths.entries() != d->entries.size() || d->widths.isMeasured(index);
    if (!inView && measured) {
        return true;  // out of view: nothing to draw
    }
    Cells cells;
    try {
        cells = readCells(list, d->entries[row], columns, font);
    } catch (...) {
        return true;
    }
    d = listData(list);
    if (!measured) {
        // A changed entry may widen or narrow its columns: then every row
        // moves, and the list is drawn whole.
        if (!d || d->widths.entries() != d->entries.size()) {
            return false;
        }
        for (std::size_t c = 0; c < stride; ++c) {
            d->widths.set(index, c, cells[c]->width());
        }
        if (d->widths.widest() != it->second.widest) {
            return false;
        }
    }
    if (!inView) {
        return true;
    }
    const double left = v.x - leftOf(list, v, it->second.rowsWidth);
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    cairo_clip(cr);
    Rgb pen;
    paintRowBackground(cr, list, v, row, y, rowH, anyMarked(*d), pen);
    paintCells(cr, cells, columns, it->second.widths, left, y, rowH, pen);
    cairo_restore(cr);
    return true;
}

bool scrollListSideways(Object *list, LONG dx)
{
    ListData *d = listData(list);
    if (!d || !scrollsSideways(list) || dx == 0) {
        return false;
    }
    ensureLayout(list);
    const ListView v = viewOf(list);
    const auto columns = parseListFormat(reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format)));
    const DrawnColumns laid = layColumns(list, v, columns, fontOf(list), Cells {});
    d = listData(list);
    const LONG before = d->leftPixel;
    d->leftPixel = before + dx;
    if (leftOf(list, v, laid.rowsWidth) == before) {
        return false;
    }
    invalidate(list, Change::ListRedrawn);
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
    const double rowTop = v.y + listRowTop(list, row) - top;
    const double shownTop = std::max(rowTop, v.y);
    const double shownBottom = std::min(rowTop + listRowHeight(list, row), v.y + v.h);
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
