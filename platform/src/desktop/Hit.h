#pragma once

// Which object a point of a window's picture falls on, and what a press
// there means. Works on the layout alone, so it is tested without a display.
// Points are in the window's coordinates (those of the objects' boxes; the
// headless picture's menu bar is not part of them).

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::desktop {

// The deepest shown object whose box holds the point; NULL outside every
// object (the window's margin).
Object *objectAt(Object *window, LONG x, LONG y);

enum class TargetKind {
    None,
    Button,        // release-verify: pressed, then released (the click)
    Toggle,        // flips Selected on the press
    String,        // a string or text editor: focus and the cursor
    Cycle,         // steps to the next entry (previous with Shift)
    ListRow,       // index: the row (the active entry; a double click)
    ListScrollbar, // the list's scroll bar: index is the pixel asked for
    Tab,           // object: the page group; index: the page
    Balance,
    Radio,         // index: the entry
    Slider,        // index: the value
};

struct PointerTarget {
    TargetKind kind = TargetKind::None;
    Object *object = nullptr;
    LONG index = -1;
};

// What a press of the left button at the point acts on: the object under
// it, or the nearest enclosing one that takes clicks (a text inside a
// button clicks the button).
PointerTarget pointerTarget(Object *window, LONG x, LONG y);

// The list's entry at the window's y (-1 below the last entry, or outside
// the rows).
LONG listRowAt(Object *list, LONG y);

// The nearest object at or around the point that scrolls with the wheel (a
// list or floattext, a text editor, a scroll group); NULL for none.
Object *scrollTargetAt(Object *window, LONG x, LONG y);

// The context menu of the object at the point or of its nearest ancestor
// that has one (MUIA_ContextMenu); NULL for none. `owner` gets that object.
Object *contextMenuAt(Object *window, LONG x, LONG y, Object *&owner);

}  // namespace sim::desktop
