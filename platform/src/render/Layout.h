#pragma once

// The toolkit's layout: each object's minimum, default and maximum size
// from its class, and the boxes a window gives its objects. Boxes are kept
// in the Area data (what Left/Top/Width/Height report); a window lays out
// again lazily, when a box is read or drawn after a change that moves
// things (a child added or removed, ShowMe, a new text, a resize).

#include <cstddef>
#include <functional>

#include <exec/types.h>
#include <intuition/classusr.h>

#include "mui/Toolkit.h"

namespace sim::detail {

constexpr LONG kMaxMax = 10000;    // "grows without limit"
constexpr LONG kWindowMargin = 4;  // between the window's edge and its root
constexpr LONG kScrollbarSize = 12;
// A list cell's text keeps this far from the cell's sides.
constexpr LONG kListCellPadding = 4;
constexpr LONG kBalanceSize = 6;
constexpr LONG kListDefaultRows = 10;  // a list's default height in rows

struct Sizes {
    LONG minW = 0, minH = 0;
    LONG defW = 0, defH = 0;
    LONG maxW = kMaxMax, maxH = kMaxMax;
};

struct Insets {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

// The frame value an object draws (its own, or its class's usual frame).
LONG frameOf(Object *obj);
// The frame the object draws: none for a phantom frame, which only gives
// its room (a label lined up with the field beside it).
LONG drawnFrameOf(Object *obj);
// Frame and inner spacing around the object's contents.
Insets insetsOf(Object *obj);
// The font value in force (inherit resolved through the parents).
LONG fontOf(Object *obj);
// The group's direction (Popstring is horizontal).
bool isHorizontal(Object *group);
// The object's sizes, frame included.
Sizes sizesOf(Object *obj);

// Measures what the window's first layout will measure (its shown texts
// and pictures) without laying it out, so that the layout at its opening
// finds them measured.
void measureAhead(Object *win);
// Lays the open window out now, or when it is stale only.
void layoutWindow(Object *win);
void ensureLayout(Object *obj);
// The window's inner size after its layout; false when it is closed.
bool windowSize(Object *win, LONG &width, LONG &height);
// The window's smallest and largest size as its last layout found them (no
// new layout); false when it has none.
bool windowLimits(Object *win, LONG &minWidth, LONG &minHeight, LONG &maxWidth, LONG &maxHeight);
// Gives the window a new size, clamped to its limits, and lays it out.
bool resizeWindow(Object *win, LONG width, LONG height);
// Moves the boundary between a Balance's neighbours by delta pixels,
// within both neighbours' limits, by changing their weights.
bool dragBalance(Object *balance, LONG delta);

// The bars a scroll group shows as last laid out: both, or with
// MUIA_Scrollgroup_AutoBars those whose way the contents are larger than
// the view.
void scrollBarsOf(Object *group, bool &vertical, bool &horizontal);
// A scroll group's view offset into its contents (0, 0 until scrolled).
void scrollOffset(Object *group, LONG &x, LONG &y);
// Moves the view by pixels, within the contents, and lays the window out
// again; false when nothing moved.
bool scrollGroupBy(Object *group, LONG dx, LONG dy);

// Marks the window stale after a change that moves its objects.
void layoutInvalidated(Object *obj, Change what, ULONG attr);
// Drops what the layout keeps of a window being disposed (its size, limits
// and its objects' sizes): a window made later at its address starts anew.
void forgetWindowLayout(Object *win);
// Drops what the layout keeps of an object being disposed (a scroll
// group's offset and bars, a pane's dragged size, its sizes in its
// window's pass): a later object at its address starts anew.
void forgetObjectLayout(Object *obj);
// How many windows the layout keeps anything of (for tests).
std::size_t windowsKeptByLayout();
// How many objects the layout keeps a scroll offset, scroll bars or a
// dragged size of (for tests).
std::size_t objectsKeptByLayout();

// Called after a layout of a window that gave an object another box (the
// renderer redraws it whole).
void onLayout(std::function<void(Object *)> fn);

}  // namespace sim::detail
