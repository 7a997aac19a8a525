#pragma once

// The renderer hook: called for every visible change of the tree.

#include <functional>

#include <intuition/classusr.h>

namespace sim {

enum class Invalidation {
    Attribute,     // an attribute changed
    ChildAdded,
    ChildRemoved,
    WindowOpened,
    WindowClosed,
    ListRedrawn,
    Update,        // the object asked for relayout and redraw
    CheckRefresh,
};

// Empty by default; a renderer (or a test) installs its own.
extern std::function<void(Object *, Invalidation)> onInvalidate;

}  // namespace sim
