// How the toolkit sizes and places objects. Every object has a minimum,
// default and maximum width and height, frame included.
// - A group along its axis (a horizontal group: the width): minimum = the
//   children's minimums plus the spacing; default = the defaults summed;
//   maximum = the maximums summed, a child of weight 0 on the axis counting
//   with its default.
// - Across its axis: minimum = the largest minimum, default = the largest
//   default, maximum = the smallest maximum (never below the minimum); when
//   no child has a weight across the axis, the maximum is the minimum.
// - A page group: the largest minimum and default, the smallest maximum of
//   its pages. A grid: each column and row by the across rule over its
//   cells, then summed along.
// - Every figure is capped at kMaxMax; the default lies within the limits.
// - Placing: each child starts at its default; room beyond the defaults
//   goes by weight to the children that can still grow, room below them is
//   taken by weight from those that can still shrink; weight-0 children
//   give way (down to their minimum) only when nothing else can.
// - A list's or a field's limits come from its attributes, never from its
//   rows or its text.
// - A window is never smaller than its root's minimum plus its margins;
//   it opens at the size given (or stored) or at its default size.
// - The children of a group with a Balance (panes) keep the sizes of their
//   first layout as their defaults, so their contents never move a
//   divider; a drag moves room between the Balance's neighbours within
//   their limits, their new sizes becoming their defaults and weights.
// - A text's minimum width is what it shows at its window's first layout
//   after the window opens; a later, longer text never raises it, nor does
//   a text shown or added later, which asks for no minimum (it gets its
//   default where the window has room): the window keeps the size a person
//   gave it and a text wider than its room is cut. A button's label or a
//   label shown later asks for the room of what it first shows.

#include "render/Layout.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mui/classes/Lists.h"
#include "render/Images.h"
#include "render/Measure.h"
#include "render/TextArea.h"

namespace sim::detail {

namespace {

struct WindowGeometry {
    bool stale = true;
    // Each object's sizes as the last pass found them, and the objects whose
    // own sizes may have changed since (a new text): only where a size
    // changed is the window laid out again.
    std::unordered_map<Object *, Sizes> sizes;
    std::unordered_set<Object *> changed;
    bool sized = false;
    LONG width = 0;
    LONG height = 0;
    LONG minWidth = 0;  // the limits of the last pass
    LONG minHeight = 0;
    LONG maxWidth = 0;
    LONG maxHeight = 0;
    // Which opening of the window this is (0: not open since it was
    // made), and whether its first layout since then is still to come:
    // that pass settles its texts' minimum widths.
    ULONG opening = 0;
    bool settling = false;
};

struct LayoutState {
    std::map<Object *, WindowGeometry> windows;
    std::vector<std::function<void(Object *)>> listeners;
    // Sizes of the pass in progress (each object is measured once).
    std::unordered_map<Object *, Sizes> *cache = nullptr;
    std::vector<std::pair<Object *, LONG>> listRows;  // rows a list shows after the pass
    std::vector<std::pair<Object *, LONG>> textWidths;  // a Floattext's width for its words
    bool busy = false;
    bool moved = false;  // the pass gave some object another box
    std::map<Object *, std::pair<LONG, LONG>> scrolled;  // a scroll group's view offset (x, y)
    std::map<Object *, std::pair<bool, bool>> scrollBars;  // the bars a scroll group shows (vertical, horizontal)
    // The sizes panes were first laid out at, or a Balance drag left them
    // at: their defaults along their group's axis from then on.
    std::unordered_map<Object *, LONG> dragged;
    // Texts measured before, by font and text: a layout lays out anew only
    // the texts it has not seen.
    std::unordered_map<std::string, TextSize> texts;
    ULONG openings = 0;  // windows opened so far, to tell openings apart
    WindowGeometry *pass = nullptr;  // the window being laid out
};

LayoutState &layoutState()
{
    static auto *s = new LayoutState;
    return *s;
}

constexpr std::size_t kRememberedTexts = 4096;

TextSize textSizeOf(const std::string &raw, LONG font)
{
    auto &texts = layoutState().texts;
    std::string key = std::to_string(font) + ':' + raw;
    const auto found = texts.find(key);
    if (found != texts.end()) {
        return found->second;
    }
    if (texts.size() >= kRememberedTexts) {
        texts.clear();
    }
    const TextSize size = richTextSize(raw, font);
    texts.emplace(std::move(key), size);
    return size;
}

bool sameSizes(const Sizes &a, const Sizes &b)
{
    return a.minW == b.minW && a.minH == b.minH && a.defW == b.defW && a.defH == b.defH && a.maxW == b.maxW &&
           a.maxH == b.maxH;
}

struct LayoutBox {
    LONG left = 0, top = 0, width = 0, height = 0;
};

bool explicitAttr(Object *obj, ULONG attr)
{
    NotifyData *nd = notifyData(obj);
    return nd && nd->store.count(attr) != 0;
}

LONG word16(IPTR v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(low32(v) & 0xffff));
}

bool shownFlag(Object *obj)
{
    return readAttr(obj, MUIA_ShowMe) == 1;
}

bool isPageGroup(Object *obj)
{
    return isA(obj, MUIC_Group) && readAttr(obj, MUIA_Group_PageMode) == 1;
}

// Classes drawn as gadgets although they sit on Group.
bool isGadgetGroup(Object *obj)
{
    return isA(obj, MUIC_Cycle) || isA(obj, MUIC_Radio) || isA(obj, MUIC_Scrollbar);
}

LONG spacingOf(Object *group, bool horiz)
{
    if (horiz && explicitAttr(group, MUIA_Group_HorizSpacing)) {
        return std::max(LONG {0}, low32(readAttr(group, MUIA_Group_HorizSpacing)));
    }
    if (explicitAttr(group, MUIA_Group_Spacing)) {
        return std::max(LONG {0}, low32(readAttr(group, MUIA_Group_Spacing)));
    }
    return isA(group, MUIC_Title) ? 0 : 4;
}

// The weight along the group's direction: the axis weight when one was
// set, otherwise Weight.
LONG weightOf(Object *obj, bool horiz)
{
    const ULONG axis = horiz ? MUIA_HorizWeight : MUIA_VertWeight;
    return std::max(LONG {0}, word16(readAttr(obj, explicitAttr(obj, axis) ? axis : MUIA_Weight)));
}

std::vector<Object *> shownChildren(Object *group)
{
    std::vector<Object *> out;
    for (Object *c : childrenOf(group)) {
        if (areaData(c) && shownFlag(c)) {
            out.push_back(c);
        }
    }
    return out;
}

Object *titleChild(Object *group)
{
    for (Object *c : childrenOf(group)) {
        if (isA(c, MUIC_Title) && shownFlag(c)) {
            return c;
        }
    }
    return nullptr;
}

LONG capped(LONG v)
{
    return std::min(v, kMaxMax);
}

// Sizes along one axis: a child's limits and its weight.
struct Span {
    LONG min = 0, def = 0, max = kMaxMax, weight = 100;
};

// Shares `room` pixels (positive: to grow, negative: to shrink) among the
// spans that can still move that way, by weight; a span that reaches its
// limit keeps it and its rest goes round again. Gives the part left over.
LONG shareByWeight(LONG room, const std::vector<Span> &spans, std::vector<LONG> &out)
{
    const bool grow = room > 0;
    auto movable = [&](size_t i) {
        return spans[i].weight > 0 && (grow ? out[i] < spans[i].max : out[i] > spans[i].min);
    };
    while (room != 0) {
        int64_t total = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            total += movable(i) ? spans[i].weight : 0;
        }
        if (total == 0) {
            break;
        }
        // Cumulative shares add up to the room exactly, so each round moves
        // at least one span by at least a pixel.
        const LONG before = room;
        int64_t weightSoFar = 0;
        LONG givenSoFar = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            if (!movable(i)) {
                continue;
            }
            weightSoFar += spans[i].weight;
            const auto upTo = static_cast<LONG>(static_cast<int64_t>(before) * weightSoFar / total);
            const LONG share = upTo - givenSoFar;
            givenSoFar = upTo;
            const LONG next = std::clamp(out[i] + share, spans[i].min, spans[i].max);
            room -= next - out[i];
            out[i] = next;
        }
    }
    return room;
}

// Sizes the spans to fill `avail` pixels: each starts at its default; room
// beyond the defaults goes by weight to those that can grow, room below them
// is taken by weight from those that can shrink, and then from weight-0
// spans (a window at its minimum).
std::vector<LONG> distribute(LONG avail, const std::vector<Span> &spans)
{
    std::vector<LONG> out;
    out.reserve(spans.size());
    LONG used = 0;
    for (const Span &sp : spans) {
        out.push_back(std::clamp(sp.def, sp.min, std::max(sp.min, sp.max)));
        used += out.back();
    }
    LONG room = shareByWeight(avail - used, spans, out);
    for (size_t i = 0; i < spans.size() && room < 0; ++i) {
        const LONG give = std::min(-room, out[i] - spans[i].min);
        if (give > 0) {
            out[i] -= give;
            room += give;
        }
    }
    return out;
}

Sizes fixedSize(LONG w, LONG h, bool growW, bool growH)
{
    Sizes s;
    s.minW = s.defW = w;
    s.minH = s.defH = h;
    s.maxW = growW ? kMaxMax : w;
    s.maxH = growH ? kMaxMax : h;
    return s;
}

LONG textLineHeight(Object *obj)
{
    return fontLineHeight(fontOf(obj));
}

// One axis of a Sizes record.
struct Axis {
    LONG &min, &def, &max;
};

Axis along(Sizes &s, bool horiz)
{
    return horiz ? Axis {s.minW, s.defW, s.maxW} : Axis {s.minH, s.defH, s.maxH};
}

// Adds one child's limits along the axis: sums, a weight-0 child counting
// with its default as its maximum.
void addAlong(Axis total, LONG min, LONG def, LONG max, LONG weight)
{
    total.min += min;
    total.def += def;
    total.max += weight == 0 ? def : max;
}

// Takes one child's limits across the axis: the largest minimum and
// default, the smallest maximum.
void takeAcross(Axis total, LONG min, LONG def, LONG max)
{
    total.min = std::max(total.min, min);
    total.def = std::max(total.def, def);
    total.max = std::min(total.max, max);
}

// Ends an across-axis figure: the maximum is never below the minimum, and
// is the minimum when no child may grow that way.
void finishAcross(Axis total, bool anyWeight)
{
    total.max = anyWeight ? std::max(total.max, total.min) : total.min;
}

Sizes linearGroupSizes(Object *group, bool horiz)
{
    const auto children = shownChildren(group);
    if (children.empty()) {
        return Sizes {};
    }
    Sizes s;
    s.maxW = s.maxH = kMaxMax;
    const Axis main = along(s, horiz);
    const Axis cross = along(s, !horiz);
    main.max = 0;
    bool crossWeight = false;
    for (Object *c : children) {
        Sizes cs = sizesOf(c);
        const Axis cm = along(cs, horiz);
        const Axis cx = along(cs, !horiz);
        addAlong(main, cm.min, cm.def, cm.max, weightOf(c, horiz));
        takeAcross(cross, cx.min, cx.def, cx.max);
        crossWeight = crossWeight || weightOf(c, !horiz) > 0;
    }
    finishAcross(cross, crossWeight);
    const LONG gaps = spacingOf(group, horiz) * static_cast<LONG>(children.size() - 1);
    main.min += gaps;
    main.def += gaps;
    main.max = capped(main.max + gaps);
    return s;
}

// A grid: Columns (or Rows) children per row, filled row by row.
struct Grid {
    int columns = 1;
    int rows = 1;
};

Grid gridOf(Object *group, size_t count)
{
    Grid g;
    const LONG cols = low32(readAttr(group, MUIA_Group_Columns));
    const LONG rows = low32(readAttr(group, MUIA_Group_Rows));
    const int n = static_cast<int>(count);
    if (cols > 0) {
        g.columns = cols;
        g.rows = std::max(1, (n + cols - 1) / cols);
    } else {
        g.rows = std::max(1L, static_cast<long>(rows));
        g.columns = std::max(1, (n + g.rows - 1) / g.rows);
    }
    return g;
}

bool isGrid(Object *group)
{
    return low32(readAttr(group, MUIA_Group_Columns)) > 0 || low32(readAttr(group, MUIA_Group_Rows)) > 0;
}

// The spans of a grid's columns (horiz) or rows: each by the across rule
// over its cells, with the largest of their weights.
std::vector<Span> gridSpans(Object *group, bool horiz)
{
    const auto children = shownChildren(group);
    const Grid g = gridOf(group, children.size());
    std::vector<Span> spans(horiz ? g.columns : g.rows, Span {0, 0, kMaxMax, 0});
    for (size_t i = 0; i < children.size(); ++i) {
        Sizes cs = sizesOf(children[i]);
        const Axis a = along(cs, horiz);
        Span &sp = spans[horiz ? i % g.columns : i / g.columns];
        takeAcross(Axis {sp.min, sp.def, sp.max}, a.min, a.def, a.max);
        sp.weight = std::max(sp.weight, weightOf(children[i], horiz));
    }
    for (Span &sp : spans) {
        finishAcross(Axis {sp.min, sp.def, sp.max}, sp.weight > 0);
    }
    return spans;
}

Sizes gridSizes(Object *group)
{
    Sizes s;
    for (int axis = 0; axis < 2; ++axis) {
        const bool horiz = axis == 0;
        const auto spans = gridSpans(group, horiz);
        const LONG gaps = spacingOf(group, horiz) * static_cast<LONG>(spans.empty() ? 0 : spans.size() - 1);
        const Axis total = along(s, horiz);
        total.min = total.def = total.max = gaps;
        for (const Span &sp : spans) {
            addAlong(total, sp.min, sp.def, sp.max, sp.weight);
        }
        total.max = capped(total.max);
    }
    return s;
}

// The pages share one box: it holds the largest page and grows no further
// than the page that can grow least.
Sizes pageGroupSizes(Object *group)
{
    Sizes s;
    bool any = false;
    for (Object *c : shownChildren(group)) {
        if (isA(c, MUIC_Title)) {
            continue;
        }
        Sizes cs = sizesOf(c);
        for (const bool horiz : {true, false}) {
            const Axis a = along(cs, horiz);
            takeAcross(along(s, horiz), a.min, a.def, a.max);
        }
        any = true;
    }
    if (any) {
        finishAcross(along(s, true), true);
        finishAcross(along(s, false), true);
    }
    if (Object *title = titleChild(group)) {
        const Sizes ts = sizesOf(title);
        s.minW = std::max(s.minW, ts.minW);
        s.defW = std::max(s.defW, ts.defW);
        s.maxW = std::max(s.maxW, s.minW);
        s.minH += ts.defH;
        s.defH += ts.defH;
        s.maxH = capped(s.maxH + ts.defH);
    }
    return s;
}

Sizes textSizes(Object *obj)
{
    const std::string shown = readText(obj, MUIA_Text_PreParse) + readText(obj, MUIA_Text_Contents);
    const TextSize text = textSizeOf(shown, fontOf(obj));
    const LONG h = std::max(static_cast<LONG>(text.height), textLineHeight(obj));
    Sizes s = fixedSize(text.width, h, true, false);
    // SetMax texts keep their width; SetMin FALSE lets a text shrink
    // below it.
    if (readAttr(obj, MUIA_Text_SetMax) == 1) {
        s.maxW = s.defW;
    }
    if (explicitAttr(obj, MUIA_Text_SetMin) && readAttr(obj, MUIA_Text_SetMin) == 0) {
        s.minW = 0;
    }
    return s;
}

// A button's label and a label (made, or laid out with a phantom frame
// beside its field) have the room of the text they first show, also when
// they first show after their window's first layout: only other texts
// (subtitles, counters, status lines) then ask for no room.
bool keepsTextRoom(Object *obj)
{
    if (low32(readAttr(obj, MUIA_InputMode)) != MUIV_InputMode_None || readAttr(obj, MUIA_FramePhantomHoriz) == 1) {
        return true;
    }
    NotifyData *nd = notifyData(obj);
    return nd && nd->store.count(SIMA_LabelFlags) != 0;
}

// A text's minimum width never above the one settled for its window's
// opening: taken from the window's first layout, or none at all for a text
// that first shows later (a button's label or a label: what it first shows).
LONG settledTextMin(Object *obj, LONG natural)
{
    LayoutState &st = layoutState();
    WindowGeometry *g = st.pass;
    if (!g) {
        const auto found = st.windows.find(windowObjectOf(obj));
        g = found == st.windows.end() ? nullptr : &found->second;
    }
    AreaData *d = areaData(obj);
    if (!g || g->opening == 0 || !d) {
        return natural;
    }
    if (d->textOpening != g->opening) {
        d->textOpening = g->opening;
        d->textMinW = g->settling || keepsTextRoom(obj) ? natural : 0;
    }
    return std::min(natural, d->textMinW);
}

Sizes pictureSizes(Object *obj, const std::string &path, bool builtin)
{
    LONG w = 0;
    LONG h = 0;
    if (!pictureSize(path, w, h) && builtin) {
        w = h = kBuiltinImageSize;
    }
    return fixedSize(w, h, readAttr(obj, MUIA_Image_FreeHoriz) == 1, readAttr(obj, MUIA_Image_FreeVert) == 1);
}

Sizes imageSizes(Object *obj)
{
    const IPTR spec = readAttr(obj, MUIA_Image_Spec);
    // A small number is a built-in image; anything else is a spec text.
    if (spec == 0 || spec < 0x10000) {
        return pictureSizes(obj, "", true);
    }
    const std::string text = reinterpret_cast<const char *>(spec);
    const std::string path = specPath(text);
    // A file spec ("5:" + path) with no path names no picture, not a
    // built-in one: it takes no room of its own.
    return pictureSizes(obj, path, path.empty() && text.rfind("5:", 0) != 0);
}

Sizes listSizes(Object *obj)
{
    // Column limits are shares of the list's width, so each column asks
    // only for its padding; the vertical bar's room only where the list
    // draws one (its attributes say so: it draws one whatever its rows).
    const auto *format = reinterpret_cast<const char *>(readAttr(obj, MUIA_List_Format));
    const LONG minCols = static_cast<LONG>(parseListFormat(format).size()) * 8;
    const LONG title = readAttr(obj, MUIA_List_Title) ? MUIV_List_LineHeight : 0;
    // The rows it shows follow its box, not the other way round.
    const LONG rows = kListDefaultRows;
    Sizes s;
    s.minW = std::max(LONG {40}, minCols) + (hasListScroller(obj) ? kScrollbarSize : 0);
    s.defW = std::max(s.minW, LONG {200});
    s.minH = title + 3 * MUIV_List_LineHeight;
    s.defH = std::max(s.minH, title + rows * MUIV_List_LineHeight);
    return s;
}

Sizes cycleSizes(Object *obj)
{
    const auto *const *entries = reinterpret_cast<const char *const *>(readAttr(obj, MUIA_Cycle_Entries));
    LONG w = 0;
    for (int i = 0; entries && entries[i]; ++i) {
        w = std::max(w, static_cast<LONG>(textSizeOf(entries[i], fontOf(obj)).width));
    }
    return fixedSize(w + 24, textLineHeight(obj), true, false);
}

Sizes radioSizes(Object *obj)
{
    const auto *const *entries = reinterpret_cast<const char *const *>(readAttr(obj, MUIA_Radio_Entries));
    LONG w = 0;
    LONG n = 0;
    for (; entries && entries[n]; ++n) {
        w = std::max(w, static_cast<LONG>(textSizeOf(entries[n], fontOf(obj)).width));
    }
    return fixedSize(w + 20, n * (textLineHeight(obj) + 2), false, false);
}

Sizes contentSizes(Object *obj)
{
    const LONG line = textLineHeight(obj);
    if (isA(obj, MUIC_Cycle)) {
        return cycleSizes(obj);
    }
    if (isA(obj, MUIC_Radio)) {
        return radioSizes(obj);
    }
    if (isA(obj, MUIC_Scrollbar)) {
        return fixedSize(kScrollbarSize, 24, false, true);
    }
    if (isA(obj, MUIC_Title)) {
        Sizes s = linearGroupSizes(obj, true);
        s.minH = s.defH = s.maxH = line + 6;
        s.maxW = kMaxMax;
        return s;
    }
    if (isA(obj, MUIC_Scrollgroup)) {
        const auto children = shownChildren(obj);
        Sizes s;
        if (!children.empty()) {
            const Sizes cs = sizesOf(children.front());
            s.minW = std::min(cs.minW, LONG {60}) + kScrollbarSize;
            s.minH = std::min(cs.minH, LONG {40}) + kScrollbarSize;
            s.defW = cs.defW + kScrollbarSize;
            s.defH = cs.defH + kScrollbarSize;
        }
        return s;
    }
    if (isA(obj, MUIC_Group)) {
        if (isPageGroup(obj)) {
            return pageGroupSizes(obj);
        }
        return isGrid(obj) ? gridSizes(obj) : linearGroupSizes(obj, isHorizontal(obj));
    }
    if (isA(obj, MUIC_Text)) {
        return textSizes(obj);
    }
    if (isA(obj, MUIC_String)) {
        // Never from its contents: typing moves nothing. A multi-line one
        // is some rows high and grows with its weight.
        Sizes s = fixedSize(80, line, true, false);
        s.minW = 30;
        if (isMultiLineString(obj)) {
            s.minH = kTextAreaMinRows * line;
            s.defH = kTextAreaDefaultRows * line;
            s.maxH = kMaxMax;
        }
        return s;
    }
    if (isA(obj, MUIC_Image)) {
        return imageSizes(obj);
    }
    if (isA(obj, MUIC_Dtpic)) {
        return pictureSizes(obj, readText(obj, MUIA_Dtpic_Name), false);
    }
    if (isA(obj, MUIC_Rectangle)) {
        const std::string title = readText(obj, MUIA_Rectangle_BarTitle);
        if (readAttr(obj, MUIA_Rectangle_HBar) == 1) {
            return fixedSize(title.empty() ? 0 : fontTextWidth(fontOf(obj), title) + 16,
                             title.empty() ? 2 : line, true, false);
        }
        if (readAttr(obj, MUIA_Rectangle_VBar) == 1) {
            return fixedSize(2, 0, false, true);
        }
        return Sizes {};
    }
    if (isA(obj, MUIC_Balance)) {
        Object *parent = parentOf(obj);
        const bool horiz = parent && isA(parent, MUIC_Group) && isHorizontal(parent);
        return horiz ? fixedSize(kBalanceSize, 0, false, true) : fixedSize(0, kBalanceSize, true, false);
    }
    if (isA(obj, MUIC_List)) {
        return listSizes(obj);
    }
    if (isA(obj, MUIC_TextEditor)) {
        Sizes s;
        s.minW = 80;
        s.minH = 3 * line;
        s.defW = 300;
        s.defH = 10 * line;
        return s;
    }
    if (isA(obj, MUIC_PowerTerm)) {
        const LONG cell = fontTextWidth(MUIV_Font_Fixed, "M");
        const LONG cellH = fontLineHeight(MUIV_Font_Fixed);
        Sizes s;
        s.minW = 20 * cell;
        s.minH = 4 * cellH;
        s.defW = 80 * cell;
        s.defH = 24 * cellH;
        return s;
    }
    if (isA(obj, MUIC_Slider)) {
        Sizes s = fixedSize(100, line + 2, true, false);
        s.minW = 50;
        return s;
    }
    if (isA(obj, MUIC_Numeric)) {
        const LONG w = fontTextWidth(fontOf(obj), "-0000000");
        return fixedSize(w, line, true, false);
    }
    if (isA(obj, MUIC_Pendisplay)) {
        Sizes s = fixedSize(40, line, true, false);
        s.minW = 16;
        return s;
    }
    return Sizes {};
}

void setBoxOf(Object *obj, const LayoutBox &b)
{
    if (AreaData *d = areaData(obj)) {
        if (d->left != b.left || d->top != b.top || d->width != b.width || d->height != b.height) {
            layoutState().moved = true;
        }
        d->left = b.left;
        d->top = b.top;
        d->width = b.width;
        d->height = b.height;
    }
}

void clearTree(Object *obj)
{
    setBoxOf(obj, LayoutBox {});
    for (Object *c : childrenOf(obj)) {
        clearTree(c);
    }
}

void place(Object *obj, const LayoutBox &box);

// A child within its cell: as large as its limits allow, centred.
void placeInCell(Object *child, const LayoutBox &cell)
{
    const Sizes s = sizesOf(child);
    LayoutBox b = cell;
    b.width = std::clamp(cell.width, s.minW, std::max(s.minW, s.maxW));
    b.height = std::clamp(cell.height, s.minH, std::max(s.minH, s.maxH));
    b.left += std::max(LONG {0}, (cell.width - b.width) / 2);
    b.top += std::max(LONG {0}, (cell.height - b.height) / 2);
    place(child, b);
}

void placeLinear(Object *group, const LayoutBox &inner)
{
    const bool horiz = isHorizontal(group);
    const auto children = shownChildren(group);
    const LONG gap = spacingOf(group, horiz);
    std::vector<Span> spans;
    const auto &dragged = layoutState().dragged;
    for (Object *c : children) {
        Sizes s = sizesOf(c);
        const Axis a = along(s, horiz);
        const auto d = dragged.empty() ? dragged.end() : dragged.find(c);
        spans.push_back(Span {a.min, d == dragged.end() ? a.def : d->second, a.max, weightOf(c, horiz)});
    }
    const LONG avail = (horiz ? inner.width : inner.height) - gap * static_cast<LONG>(children.size() ? children.size() - 1 : 0);
    const auto sizes = distribute(avail, spans);
    // Panes (the children of a group with a Balance) keep the sizes of
    // their first layout as their defaults: what they show later (a longer
    // label, other rows) never moves a divider; only a drag or a resize does.
    const bool panes = std::any_of(children.begin(), children.end(), [](Object *c) { return isA(c, MUIC_Balance); });
    for (size_t i = 0; panes && avail > 0 && i < children.size(); ++i) {
        if (!isA(children[i], MUIC_Balance)) {
            layoutState().dragged.try_emplace(children[i], sizes[i]);
        }
    }
    LONG pos = horiz ? inner.left : inner.top;
    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutBox cell = horiz ? LayoutBox {pos, inner.top, sizes[i], inner.height} : LayoutBox {inner.left, pos, inner.width, sizes[i]};
        placeInCell(children[i], cell);
        pos += sizes[i] + gap;
    }
}

void placeGrid(Object *group, const LayoutBox &inner)
{
    const auto children = shownChildren(group);
    const Grid g = gridOf(group, children.size());
    const LONG hgap = spacingOf(group, true);
    const LONG vgap = spacingOf(group, false);
    const auto widths = distribute(inner.width - hgap * (g.columns - 1), gridSpans(group, true));
    const auto heights = distribute(inner.height - vgap * (g.rows - 1), gridSpans(group, false));
    std::vector<LONG> xs(g.columns, inner.left);
    std::vector<LONG> ys(g.rows, inner.top);
    for (int c = 1; c < g.columns; ++c) {
        xs[c] = xs[c - 1] + widths[c - 1] + hgap;
    }
    for (int r = 1; r < g.rows; ++r) {
        ys[r] = ys[r - 1] + heights[r - 1] + vgap;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const int c = static_cast<int>(i) % g.columns;
        const int r = static_cast<int>(i) / g.columns;
        placeInCell(children[i], LayoutBox {xs[c], ys[r], widths[c], heights[r]});
    }
}

void placePages(Object *group, const LayoutBox &inner)
{
    LayoutBox pages = inner;
    if (Object *title = titleChild(group)) {
        const LONG h = sizesOf(title).defH;
        place(title, LayoutBox {inner.left, inner.top, inner.width, h});
        pages.top += h;
        pages.height -= h;
    }
    // Every page gets the same box; only the active one is shown.
    for (Object *c : shownChildren(group)) {
        if (!isA(c, MUIC_Title)) {
            place(c, pages);
        }
    }
}

void placeTabs(Object *title, const LayoutBox &inner)
{
    LONG x = inner.left;
    for (Object *tab : shownChildren(title)) {
        const LONG w = sizesOf(tab).defW + 12;
        place(tab, LayoutBox {x, inner.top, w, inner.height});
        x += w;
    }
}

void placeScrolled(Object *group, const LayoutBox &inner)
{
    const auto children = shownChildren(group);
    if (children.empty()) {
        return;
    }
    const Sizes s = sizesOf(children.front());
    // With AutoBars a bar shows only while the contents, laid out at least
    // at their minimum, are larger than the view that way; a bar takes room
    // from the other way, so the question is asked twice. The flag
    // 0x8042f50e, which the program sets on its pages of centred text, is
    // taken as the same wish: a bar beside a text that fits reads as a fault.
    bool vertical = true;
    bool horizontal = true;
    if (readAttr(group, MUIA_Scrollgroup_AutoBars) == 1 || readAttr(group, 0x8042f50eUL) == 1) {
        vertical = horizontal = false;
        for (int round = 0; round < 2; ++round) {
            vertical = s.minH > inner.height - (horizontal ? kScrollbarSize : 0);
            horizontal = s.minW > inner.width - (vertical ? kScrollbarSize : 0);
        }
    }
    layoutState().scrollBars[group] = {vertical, horizontal};
    const LONG viewW = inner.width - (vertical ? kScrollbarSize : 0);
    const LONG viewH = inner.height - (horizontal ? kScrollbarSize : 0);
    // The contents are laid out at least at their minimum; the view shows
    // the part at its offset (the top-left part until scrolled).
    const LONG w = std::max(s.minW, std::min(viewW, s.maxW));
    const LONG h = std::max(s.minH, std::min(viewH, s.maxH));
    auto &offset = layoutState().scrolled[group];
    offset.first = std::clamp(offset.first, LONG {0}, std::max(LONG {0}, w - viewW));
    offset.second = std::clamp(offset.second, LONG {0}, std::max(LONG {0}, h - viewH));
    place(children.front(), LayoutBox {inner.left - offset.first, inner.top - offset.second, w, h});
}

void place(Object *obj, const LayoutBox &box)
{
    setBoxOf(obj, box);
    const Insets in = insetsOf(obj);
    const LayoutBox inner {box.left + in.left, box.top + in.top, std::max(LONG {0}, box.width - in.left - in.right),
                     std::max(LONG {0}, box.height - in.top - in.bottom)};
    for (Object *c : childrenOf(obj)) {
        if (areaData(c) && !shownFlag(c)) {
            clearTree(c);
        }
    }
    if (isA(obj, MUIC_List)) {
        const LONG title = readAttr(obj, MUIA_List_Title) ? MUIV_List_LineHeight : 0;
        const LONG sideBar = scrollsSideways(obj) ? kScrollbarSize : 0;
        layoutState().listRows.emplace_back(obj,
                                            std::max(LONG {1}, (inner.height - title - sideBar) / MUIV_List_LineHeight));
        if (isA(obj, MUIC_Floattext)) {
            const LONG bar = hasListScroller(obj) ? kScrollbarSize : 0;
            layoutState().textWidths.emplace_back(obj, inner.width - bar - 2 * kListCellPadding);
        }
        return;
    }
    if (!isA(obj, MUIC_Group) || isGadgetGroup(obj)) {
        return;
    }
    if (isA(obj, MUIC_Title)) {
        placeTabs(obj, inner);
    } else if (isA(obj, MUIC_Scrollgroup)) {
        placeScrolled(obj, inner);
    } else if (isPageGroup(obj)) {
        placePages(obj, inner);
    } else if (isGrid(obj)) {
        placeGrid(obj, inner);
    } else {
        placeLinear(obj, inner);
    }
}

// What follows a pass: the lists' visible rows and the Floattexts' wrap
// follow their boxes, and the listeners hear of a pass that moved boxes.
void finishPass(Object *win)
{
    LayoutState &st = layoutState();
    // The lists' visible rows follow their heights; TopPixel is clamped
    // again, which notifies, so it runs once the boxes are all in place.
    auto rows = std::move(st.listRows);
    st.listRows.clear();
    for (auto &[list, n] : rows) {
        setVisibleRows(list, n);
    }
    auto widths = std::move(st.textWidths);
    st.textWidths.clear();
    for (auto &[text, width] : widths) {
        const LONG font = fontOf(text);
        wrapFloattext(text, width, [font](const std::string &line) { return textSizeOf(line, font).width; });
    }
    // A pass that moved nothing (a text that changed within its box)
    // leaves the pictures to redraw only what changed.
    if (!st.moved) {
        return;
    }
    for (auto &fn : std::vector<std::function<void(Object *)>>(st.listeners)) {
        fn(win);
    }
}

// Lays the window out at the size it asks for (kept between layouts,
// clamped to the limits of the tree as it is now).
void runLayout(Object *win, LONG wantW, LONG wantH)
{
    LayoutState &st = layoutState();
    Object *root = rootOf(win);
    WindowGeometry &g = st.windows[win];
    g.sizes.clear();
    g.changed.clear();
    st.busy = true;
    st.cache = &g.sizes;
    st.pass = &g;
    const Sizes s = sizesOf(root);
    const LONG m = 2 * kWindowMargin;
    if (!g.sized) {
        const LONG givenW = low32(readAttr(win, MUIA_Window_Width));
        const LONG givenH = low32(readAttr(win, MUIA_Window_Height));
        wantW = givenW > 0 ? givenW : s.defW + m;
        wantH = givenH > 0 ? givenH : s.defH + m;
        g.sized = true;
    }
    g.minWidth = s.minW + m;
    g.minHeight = s.minH + m;
    g.maxWidth = std::max(s.minW, s.maxW) + m;
    g.maxHeight = std::max(s.minH, s.maxH) + m;
    const LONG oldW = g.width;
    const LONG oldH = g.height;
    g.width = std::clamp(wantW, s.minW + m, std::max(s.minW, s.maxW) + m);
    g.height = std::clamp(wantH, s.minH + m, std::max(s.minH, s.maxH) + m);
    st.moved = g.width != oldW || g.height != oldH;
    place(root, LayoutBox {kWindowMargin, kWindowMargin, g.width - m, g.height - m});
    g.stale = false;
    g.settling = false;
    st.cache = nullptr;
    st.pass = nullptr;
    st.busy = false;
    finishPass(win);
}

// After objects' own sizes may have changed (a new text): each is measured
// again, and so is each group above it while its sizes change; the lowest
// group whose sizes stay places its children again within its box. Only a
// change that reaches the root lays the whole window out (its limits may
// have changed).
void layoutChanged(Object *win)
{
    LayoutState &st = layoutState();
    WindowGeometry &g = st.windows[win];
    const std::unordered_set<Object *> changed = std::move(g.changed);
    g.changed.clear();
    Object *root = rootOf(win);
    st.busy = true;
    st.cache = &g.sizes;
    st.pass = &g;
    std::vector<Object *> again;
    bool whole = false;
    for (Object *obj : changed) {
        if (whole) {
            break;
        }
        if (isDisposed(obj) || windowObjectOf(obj) != win) {
            continue;
        }
        for (Object *node = obj; node;) {
            const auto was = g.sizes.find(node);
            if (was == g.sizes.end()) {
                break;  // not laid out: hidden, or inside what is
            }
            const Sizes old = was->second;
            g.sizes.erase(was);
            if (sameSizes(sizesOf(node), old)) {
                if (node != obj) {
                    again.push_back(node);
                }
                break;
            }
            if (node == root) {
                whole = true;
                break;
            }
            node = parentOf(node);
        }
    }
    st.cache = nullptr;
    st.pass = nullptr;
    st.busy = false;
    if (whole) {
        runLayout(win, g.width, g.height);
        return;
    }
    if (again.empty()) {
        return;
    }
    st.busy = true;
    st.cache = &g.sizes;
    st.pass = &g;
    st.moved = false;
    for (Object *group : again) {
        const AreaData *d = areaData(group);
        place(group, LayoutBox {d->left, d->top, d->width, d->height});
    }
    st.cache = nullptr;
    st.pass = nullptr;
    st.busy = false;
    finishPass(win);
}

// True when the attribute changes only the object's own sizes (its text,
// entries or picture), not how its children are placed.
bool ownSizeAttr(ULONG attr)
{
    switch (attr) {
    case MUIA_Text_Contents:
    case MUIA_Cycle_Entries:
    case MUIA_Image_Spec:
    case MUIA_Dtpic_Name:
        return true;
    default:
        return false;
    }
}

}  // namespace

LONG frameOf(Object *obj)
{
    const LONG f = low32(readAttr(obj, MUIA_Frame));
    if (f != 0 || explicitAttr(obj, MUIA_Frame)) {
        return f;
    }
    if (isA(obj, MUIC_String) || isA(obj, MUIC_TextEditor) || isA(obj, MUIC_Slider)) {
        return MUIV_Frame_String;
    }
    if (isA(obj, MUIC_List)) {
        return MUIV_Frame_ReadList;
    }
    if (isA(obj, MUIC_Cycle) || isA(obj, MUIC_Poppen)) {
        return MUIV_Frame_Button;
    }
    if (isA(obj, MUIC_Numeric) || isA(obj, MUIC_Pendisplay)) {
        return MUIV_Frame_Text;
    }
    return MUIV_Frame_None;
}

LONG drawnFrameOf(Object *obj)
{
    return readAttr(obj, MUIA_FramePhantomHoriz) == 1 ? MUIV_Frame_None : frameOf(obj);
}

Insets insetsOf(Object *obj)
{
    const LONG f = frameOf(obj);
    LONG h = 0;
    LONG v = 0;
    switch (f) {
    case MUIV_Frame_None:
        return Insets {};
    case MUIV_Frame_Button:
        h = 4;
        v = 2;
        break;
    case MUIV_Frame_Text:
        h = 2;
        v = 1;
        break;
    case MUIV_Frame_String:
        h = 2;
        v = 2;
        break;
    case MUIV_Frame_ReadList:
        break;
    case MUIV_Frame_Group:
    case MUIV_Frame_Register:
        h = 4;
        v = 4;
        break;
    default:
        h = v = 2;
        break;
    }
    Insets in {2 + h, 2 + v, 2 + h, 2 + v};
    if (!readText(obj, MUIA_FrameTitle).empty()) {
        in.top = std::max(in.top, static_cast<LONG>(fontLineHeight(MUIV_Font_Normal)) + 2);
    }
    return in;
}

LONG fontOf(Object *obj)
{
    for (Object *o = obj; o; o = parentOf(o)) {
        if (!areaData(o)) {
            break;
        }
        const LONG f = low32(readAttr(o, MUIA_Font));
        if (f != MUIV_Font_Inherit) {
            return f;
        }
        if (o == obj && isA(o, MUIC_List)) {
            return MUIV_Font_List;
        }
    }
    return MUIV_Font_Normal;
}

bool isHorizontal(Object *group)
{
    return readAttr(group, MUIA_Group_Horiz) == 1 || isA(group, MUIC_Popstring) || isA(group, MUIC_Title);
}

Sizes sizesOf(Object *obj)
{
    LayoutState &st = layoutState();
    if (st.cache) {
        const auto it = st.cache->find(obj);
        if (it != st.cache->end()) {
            return it->second;
        }
    }
    Sizes s = contentSizes(obj);
    const Insets in = insetsOf(obj);
    const LONG dw = in.left + in.right;
    const LONG dh = in.top + in.bottom;
    s.minW += dw;
    s.defW += dw;
    s.maxW = capped(s.maxW + dw);
    s.minH += dh;
    s.defH += dh;
    s.maxH = capped(s.maxH + dh);
    // A fixed size is the inner size: the frame comes around it.
    if (const LONG fw = low32(readAttr(obj, MUIA_FixWidth)); fw > 0) {
        s.minW = s.defW = s.maxW = fw + dw;
    }
    if (const LONG fh = low32(readAttr(obj, MUIA_FixHeight)); fh > 0) {
        s.minH = s.defH = s.maxH = fh + dh;
    }
    if (isA(obj, MUIC_Text) && low32(readAttr(obj, MUIA_FixWidth)) <= 0) {
        s.minW = settledTextMin(obj, s.minW);
    }
    s.maxW = std::max(s.maxW, s.minW);
    s.maxH = std::max(s.maxH, s.minH);
    s.defW = std::clamp(s.defW, s.minW, s.maxW);
    s.defH = std::clamp(s.defH, s.minH, s.maxH);
    if (st.cache) {
        (*st.cache)[obj] = s;
    }
    return s;
}

void layoutWindow(Object *win)
{
    if (layoutState().busy || !windowOpen(win) || !rootOf(win)) {
        return;
    }
    const WindowGeometry &g = layoutState().windows[win];
    runLayout(win, g.width, g.height);
}

namespace {

// Lays out what waits: the whole window when it is stale, else what the
// changed objects' new sizes move.
void layoutWhatWaits(Object *win)
{
    auto &windows = layoutState().windows;
    const auto it = windows.find(win);
    if (it == windows.end() || it->second.stale) {
        layoutWindow(win);
    } else if (!it->second.changed.empty() && rootOf(win)) {
        layoutChanged(win);
    }
}

}  // namespace

void ensureLayout(Object *obj)
{
    if (layoutState().busy || !obj) {
        return;
    }
    Object *win = isA(obj, MUIC_Window) ? obj : windowObjectOf(obj);
    if (!win || !windowOpen(win)) {
        return;
    }
    layoutWhatWaits(win);
}

void measureAhead(Object *win)
{
    LayoutState &st = layoutState();
    // A window laid out before has settled texts, which a measure outside
    // its layout would unsettle.
    const auto found = st.windows.find(win);
    if (st.busy || st.pass || (found != st.windows.end() && found->second.opening != 0)) {
        return;
    }
    if (Object *root = rootOf(win)) {
        // Outside a layout pass no sizes are kept: only the texts' and
        // pictures' own measures, which the layout looks up by content.
        static_cast<void>(sizesOf(root));
    }
}

bool windowSize(Object *win, LONG &width, LONG &height)
{
    ensureLayout(win);
    if (!windowOpen(win)) {
        return false;
    }
    const WindowGeometry &g = layoutState().windows[win];
    width = g.width;
    height = g.height;
    return true;
}

bool windowLimits(Object *win, LONG &minWidth, LONG &minHeight, LONG &maxWidth, LONG &maxHeight)
{
    const auto it = layoutState().windows.find(win);
    if (it == layoutState().windows.end() || !windowOpen(win)) {
        return false;
    }
    minWidth = it->second.minWidth;
    minHeight = it->second.minHeight;
    maxWidth = it->second.maxWidth;
    maxHeight = it->second.maxHeight;
    return true;
}

bool resizeWindow(Object *win, LONG width, LONG height)
{
    if (layoutState().busy || !windowOpen(win) || !rootOf(win)) {
        return false;
    }
    ensureLayout(win);
    runLayout(win, width, height);
    return true;
}

bool dragBalance(Object *balance, LONG delta)
{
    Object *group = parentOf(balance);
    if (!group || !isA(group, MUIC_Group) || isPageGroup(group) || isGrid(group)) {
        return false;
    }
    ensureLayout(balance);
    const bool horiz = isHorizontal(group);
    const auto children = shownChildren(group);
    const auto at = std::find(children.begin(), children.end(), balance);
    if (at == children.end() || at == children.begin() || at + 1 == children.end()) {
        return false;
    }
    Object *before = *(at - 1);
    Object *after = *(at + 1);
    auto extent = [&](Object *o) {
        const AreaData *d = areaData(o);
        return horiz ? d->width : d->height;
    };
    Sizes sb = sizesOf(before);
    Sizes sa = sizesOf(after);
    const Axis lb = along(sb, horiz);
    const Axis la = along(sa, horiz);
    const LONG total = extent(before) + extent(after);
    LONG newBefore = std::clamp(extent(before) + delta, lb.min, lb.max);
    const LONG newAfter = std::clamp(total - newBefore, la.min, la.max);
    newBefore = total - newAfter;
    // Every child keeps its size as its default, so that only the boundary
    // moves; the weighted ones also take it as their weight, so that a
    // resize keeps their proportions.
    const ULONG axis = horiz ? MUIA_HorizWeight : MUIA_VertWeight;
    for (Object *c : children) {
        if (isA(c, MUIC_Balance)) {
            continue;
        }
        const LONG size = c == before ? newBefore : c == after ? newAfter : extent(c);
        layoutState().dragged[c] = size;
        if (weightOf(c, horiz) != 0) {
            setAsUser(c, axis, signWord(std::max(LONG {1}, size)));
        }
    }
    if (Object *win = windowObjectOf(group)) {
        layoutWindow(win);
    }
    return true;
}

void scrollOffset(Object *group, LONG &x, LONG &y)
{
    const auto it = layoutState().scrolled.find(group);
    x = it == layoutState().scrolled.end() ? 0 : it->second.first;
    y = it == layoutState().scrolled.end() ? 0 : it->second.second;
}

void scrollBarsOf(Object *group, bool &vertical, bool &horizontal)
{
    const auto it = layoutState().scrollBars.find(group);
    vertical = it == layoutState().scrollBars.end() || it->second.first;
    horizontal = it == layoutState().scrollBars.end() || it->second.second;
}

bool scrollGroupBy(Object *group, LONG dx, LONG dy)
{
    if (!isA(group, MUIC_Scrollgroup)) {
        return false;
    }
    ensureLayout(group);
    auto &offset = layoutState().scrolled[group];
    const auto before = offset;
    offset.first += dx;
    offset.second += dy;
    if (Object *win = windowObjectOf(group)) {
        layoutWindow(win);
    }
    return offset != before;
}

void onLayout(std::function<void(Object *)> fn)
{
    layoutState().listeners.push_back(std::move(fn));
}

void layoutInvalidated(Object *obj, Change what, ULONG attr)
{
    if (layoutState().busy || !obj) {
        return;
    }
    switch (what) {
    case Change::Attribute:
        switch (attr) {
        case MUIA_ShowMe:
        case MUIA_Text_Contents:
        case MUIA_Cycle_Entries:
        case MUIA_Image_Spec:
        case MUIA_Dtpic_Name:
        case MUIA_Font:
        case MUIA_FixWidth:
        case MUIA_FixHeight:
        case MUIA_Weight:
        case MUIA_HorizWeight:
        case MUIA_VertWeight:
        case MUIA_Group_Columns:
        case MUIA_Frame:
        case MUIA_FrameTitle:
        case MUIA_Window_RootObject:
            break;
        default:
            return;
        }
        break;
    case Change::ListRedrawn:
    case Change::CheckRefresh:
    case Change::WindowClosed:
        return;
    default:
        break;
    }
    Object *win = isA(obj, MUIC_Window) ? obj : windowObjectOf(obj);
    if (!win) {
        return;
    }
    WindowGeometry &g = layoutState().windows[win];
    if (what == Change::WindowOpened && obj == win) {
        g.opening = ++layoutState().openings;
        g.settling = true;
    }
    if (what == Change::Attribute && ownSizeAttr(attr) && obj != win && !g.stale) {
        g.changed.insert(obj);
    } else {
        g.stale = true;
    }
}

void forgetWindowLayout(Object *win)
{
    layoutState().windows.erase(win);
}

void forgetObjectLayout(Object *obj)
{
    LayoutState &st = layoutState();
    st.scrolled.erase(obj);
    st.scrollBars.erase(obj);
    st.dragged.erase(obj);
    for (auto &[win, g] : st.windows) {
        g.sizes.erase(obj);
        g.changed.erase(obj);
    }
}

std::size_t windowsKeptByLayout()
{
    return layoutState().windows.size();
}

std::size_t objectsKeptByLayout()
{
    const LayoutState &st = layoutState();
    std::unordered_set<Object *> kept;
    for (const auto &entry : st.scrolled) {
        kept.insert(entry.first);
    }
    for (const auto &entry : st.scrollBars) {
        kept.insert(entry.first);
    }
    for (const auto &entry : st.dragged) {
        kept.insert(entry.first);
    }
    return kept.size();
}

}  // namespace sim::detail
