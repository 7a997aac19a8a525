/*
 * Maps a point in a window to the object beneath it and to what a press, the wheel, a help bubble
 * or a context menu would act on there. objectAt brings the layout up to date and descends to the
 * deepest visible object; pointerTarget, scrollTargetAt, shortHelpAt and contextMenuAt start from
 * that object and climb through its parents until one answers, stopping before the window. The row
 * functions turn a height in the window into an entry or text row, allowing for insets, title,
 * scroll bars and scroll position. popupAnchor goes the other way, from an object to a box in the
 * window.
 */
#include <standin/desktop.h>
#include <standin/inspector.h>

#include <algorithm>

#include "desktop/ScrollbarDrag.h"
#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"
#include "render/Layout.h"
#include "render/Measure.h"
#include "render/TextArea.h"

namespace sim::desktop {

using namespace detail;

namespace {

bool holds(Object *obj, LONG x, LONG y)
{
    const AreaData *d = areaData(obj);
    // The right and bottom edges are outside: a box at left 10 with width 5 holds x from 10 to 14,
    // so neighbours that touch never share a point.
    return d && x >= d->left && y >= d->top && x < d->left + d->width && y < d->top + d->height;
}

Object *deepest(Object *obj, LONG x, LONG y)
{
    // Later children are drawn over earlier ones; the last that holds the
    // point wins (pages share a box, but only the shown one is visible).
    const auto &children = childrenOf(obj);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Object *c = *it;
        if (areaData(c) && visible(c) && holds(c, x, y)) {
            // The first match settles the branch: siblings beneath it are not tried, even if
            // nothing deeper in it holds the point.
            return deepest(c, x, y);
        }
    }
    return obj;
}

LONG listTitleHeight(Object *list)
{
    return readAttr(list, MUIA_List_Title) ? MUIV_List_LineHeight : 0;
}

}  // namespace

Object *objectAt(Object *window, LONG x, LONG y)
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return nullptr;
    }
    // Must come before any box is read, as the tests below compare the point with the laid-out
    // positions.
    ensureLayout(window);
    auto *root = reinterpret_cast<Object *>(readAttr(window, MUIA_Window_RootObject));
    if (!root || !visible(root) || !holds(root, x, y)) {
        return nullptr;
    }
    return deepest(root, x, y);
}

LONG listRowAt(Object *list, LONG y)
{
    const ListData *d = listData(list);
    const AreaData *a = areaData(list);
    if (!d || !a) {
        return -1;
    }
    const Insets in = insetsOf(list);
    const LONG rowsTop = a->top + in.top + listTitleHeight(list);
    // A sideways scroll bar takes its height from the rows, so a point on it is no row.
    const LONG rowsBottom = a->top + a->height - in.bottom - (scrollsSideways(list) ? kScrollbarSize : 0);
    if (y < rowsTop || y >= rowsBottom) {
        return -1;
    }
    const LONG top = std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    // Converts the height in the window to one in the scrolled content: with rows starting at 40
    // and 30 pixels scrolled off, y 45 is content pixel 35.
    const LONG row = listRowAtPixel(list, y - rowsTop + top);
    return row < static_cast<LONG>(d->entries.size()) ? row : -1;
}

LONG textRowAt(Object *string, LONG y)
{
    const AreaData *a = areaData(string);
    if (!a || !isMultiLineString(string)) {
        return -1;
    }
    ensureLayout(string);
    const Insets in = insetsOf(string);
    const LONG rowsTop = a->top + in.top;
    // At least 1, because the row calculation divides by it.
    const LONG lineH = std::max(1, fontLineHeight(fontOf(string)));
    if (y < rowsTop || y >= a->top + a->height - in.bottom) {
        return -1;
    }
    const LONG row = (y - rowsTop) / lineH + static_cast<LONG>(textAreaTopRow(string));
    return row < rowCount(readText(string, MUIA_String_Contents)) ? row : -1;
}

PointerTarget pointerTarget(Object *window, LONG x, LONG y)
{
    // Climbs from the deepest object, so the innermost one that takes clicks wins. Class tests
    // come before the input mode test, so a gadget with a kind of its own is not reported as a
    // plain button.
    for (Object *o = objectAt(window, x, y); o && o != window; o = parentOf(o)) {
        if (!areaData(o)) {
            continue;
        }
        if (isA(o, MUIC_List)) {
            const AreaData *a = areaData(o);
            const Insets in = insetsOf(o);
            const LONG rowsLeft = a->left + in.left;
            const LONG bar = hasListScroller(o) ? kScrollbarSize : 0;
            const LONG rowsW = a->width - in.left - in.right - bar;
            // The x limit leaves the corner where both bars meet to the vertical bar, which is
            // tested next.
            if (scrollsSideways(o) && y >= a->top + a->height - in.bottom - kScrollbarSize && x < rowsLeft + rowsW) {
                return {TargetKind::ListSideBar, o, listSideBarPixelAt(o, x)};
            }
            if (bar > 0 && x >= a->left + a->width - in.right - bar) {
                return {TargetKind::ListScrollbar, o, listBarPixelAt(o, y)};
            }
            return {TargetKind::ListRow, o, listRowAt(o, y)};
        }
        if (isA(o, MUIC_PowerTerm)) {
            return {TargetKind::Terminal, o, -1};
        }
        if (isA(o, MUIC_String) || isA(o, MUIC_TextEditor)) {
            return {TargetKind::String, o, -1};
        }
        if (isA(o, MUIC_Cycle)) {
            return {TargetKind::Cycle, o, -1};
        }
        if (isA(o, MUIC_Balance)) {
            return {TargetKind::Balance, o, -1};
        }
        if (isA(o, MUIC_Radio)) {
            const AreaData *a = areaData(o);
            const LONG n = sim::detail::countEntries(readAttr(o, MUIA_Radio_Entries));
            // Shares the height equally among the entries: with 3 entries in 60 pixels, a press 25
            // pixels down gives 25 * 3 / 60 = 1.
            const LONG index = n > 0 && a->height > 0 ? (y - a->top) * n / a->height : -1;
            return {TargetKind::Radio, o, std::clamp(index, LONG {0}, std::max(LONG {0}, n - 1))};
        }
        if (isA(o, MUIC_Scrollbar)) {
            return {TargetKind::Scrollbar, o, scrollbarFirstAtPress(o, y)};
        }
        if (isA(o, MUIC_Slider)) {
            const AreaData *a = areaData(o);
            const LONG lo = low32(readAttr(o, MUIA_Numeric_Min));
            const LONG hi = low32(readAttr(o, MUIA_Numeric_Max));
            // Divides by the width less one so that the last pixel reaches the maximum. For values
            // 0 to 10 and a width of 101, a press at pixel 37 gives 3.7, which rounds to 4. A
            // width of 1 or less gives the minimum.
            const double share = a->width > 1 ? std::clamp(static_cast<double>(x - a->left) / (a->width - 1), 0.0, 1.0) : 0;
            return {TargetKind::Slider, o, lo + static_cast<LONG>(share * (hi - lo) + 0.5)};
        }
        Object *parent = parentOf(o);
        if (parent && isA(parent, MUIC_Title)) {
            // A tab: its index among the Title's shown texts.
            LONG index = 0;
            // With the second of three tabs hidden, the third gets index 1. The target's object is
            // the Title's parent, not the tab.
            for (Object *tab : childrenOf(parent)) {
                if (tab == o) {
                    return {TargetKind::Tab, parentOf(parent), index};
                }
                if (areaData(tab) && readAttr(tab, MUIA_ShowMe) == 1) {
                    ++index;
                }
            }
        }
        // An object with neither input mode passes the press on to its parent, which is how a
        // label inside a button reaches the button.
        switch (low32(readAttr(o, MUIA_InputMode))) {
        case MUIV_InputMode_RelVerify:
            return {TargetKind::Button, o, -1};
        case MUIV_InputMode_Toggle:
            return {TargetKind::Toggle, o, -1};
        default:
            break;
        }
    }
    return {};
}

Object *scrollTargetAt(Object *window, LONG x, LONG y)
{
    for (Object *o = objectAt(window, x, y); o && o != window; o = parentOf(o)) {
        if (isA(o, MUIC_List) || isA(o, MUIC_TextEditor) || isA(o, MUIC_Scrollgroup) || isA(o, MUIC_PowerTerm) ||
            isA(o, MUIC_Scrollbar) || isMultiLineString(o)) {
            return o;
        }
    }
    return nullptr;
}

std::string shortHelpAt(Object *window, LONG x, LONG y, Object *&owner)
{
    owner = nullptr;
    for (Object *o = objectAt(window, x, y); o && o != window; o = parentOf(o)) {
        // An empty help text does not end the search, so the help of an enclosing object can still
        // show.
        if (const auto *help = reinterpret_cast<const char *>(readAttr(o, MUIA_ShortHelp)); help && *help) {
            owner = o;
            return Inspector::plainText(help);
        }
    }
    return "";
}

namespace {

// The active row's box in the window while any of it is in view.
bool activeRowBox(Object *list, Box &row)
{
    const ListData *d = listData(list);
    const AreaData *a = areaData(list);
    const LONG active = low32(readAttr(list, MUIA_List_Active));
    if (!d || !a || active < 0 || active >= static_cast<LONG>(d->entries.size())) {
        return false;
    }
    const Insets in = insetsOf(list);
    const LONG rowsTop = a->top + in.top + listTitleHeight(list);
    const LONG rowsBottom = a->top + a->height - in.bottom - (scrollsSideways(list) ? kScrollbarSize : 0);
    // The row's place in the content, shifted by the title and the scroll position: rows starting
    // at 40, a row top of 64 and 50 pixels scrolled give 54.
    const LONG top = rowsTop + listRowTop(list, active) - std::max(LONG {0}, low32(readAttr(list, MUIA_List_TopPixel)));
    const LONG bottom = top + listRowHeight(list, active);
    if (bottom <= rowsTop || top >= rowsBottom) {
        return false;
    }
    row.left = a->left + in.left;
    row.width = std::max(LONG {1}, a->width - in.left - in.right - (hasListScroller(list) ? kScrollbarSize : 0));
    // Clips the row to the visible part: a row 16 high at 30, with rows starting at 40, becomes a
    // box at 40 with height 6.
    row.top = std::max(top, rowsTop);
    row.height = std::min(bottom, rowsBottom) - row.top;
    return true;
}

}  // namespace

Box popupAnchor(Object *window, Object *owner)
{
    LONG width = 0;
    LONG height = 0;
    if (!windowSize(window, width, height) || !owner || owner == window || !areaData(owner) || !visible(owner)) {
        // With no usable owner, the anchor is a single pixel in the window's corner.
        return Box {0, 0, 1, 1};
    }
    Box box;
    // A list anchors at its active row; when that is out of view or there is none, the whole
    // list's box serves instead.
    if (!isA(owner, MUIC_List) || !activeRowBox(owner, box)) {
        const AreaData *a = areaData(owner);
        box = Box {a->left, a->top, a->width, a->height};
    }
    // Within the picture, at least a pixel of it (an object scrolled out
    // of its group's view lies partly outside).
    const LONG left = std::clamp(box.left, LONG {0}, std::max(LONG {0}, width - 1));
    const LONG top = std::clamp(box.top, LONG {0}, std::max(LONG {0}, height - 1));
    // The upper bound is raised to left + 1 because std::clamp needs its bounds in order. In a
    // window 200 wide, a box from 190 to 220 becomes 190 to 200, and one that starts at 250
    // shrinks to the last pixel, 199 to 200.
    const LONG right = std::clamp(box.left + box.width, left + 1, std::max(left + 1, width));
    const LONG bottom = std::clamp(box.top + box.height, top + 1, std::max(top + 1, height));
    return Box {left, top, right - left, bottom - top};
}

Object *contextMenuAt(Object *window, LONG x, LONG y, Object *&owner)
{
    owner = nullptr;
    for (Object *o = objectAt(window, x, y); o && o != window; o = parentOf(o)) {
        if (auto *menu = reinterpret_cast<Object *>(readAttr(o, MUIA_ContextMenu))) {
            owner = o;
            return menu;
        }
    }
    return nullptr;
}

}  // namespace sim::desktop
