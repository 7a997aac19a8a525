#pragma once

// Whether a run's boxes show a window where the window manager has it now:
// the window is on the screen (the window manager maps it once it has
// framed and placed it) and the box of its GtkWindow, a menu bar included,
// is the X window's place and size. Boxes written before the window
// manager placed, moved or resized the window show it elsewhere, and a
// click where they say misses.
//
// A window that changed and changed back between two writes (maximised
// and brought back before the program caught up) looks settled in the
// older boxes, laid out for what it was before: a test waits for the
// program to show each change before it makes the next.
//
//   run.waitForBoxes(file, [&](const ScreenBoxes& b) { return shownWhereManaged(b, x, wm, xid); });

#include "ScreenBoxes.hpp"
#include "WindowManager.hpp"
#include "XServer.hpp"

inline bool shownWhereManaged(const ScreenBoxes& boxes, const XServer& x, const WindowManager& wm, unsigned long xid)
{
    int width = 0, height = 0, left = 0, top = 0;
    if (!x.mapped(xid) || !wm.size(xid, width, height) || !wm.position(xid, left, top)) return false;
    for (const ScreenBox& w : boxes.all) {
        if (w.kind == "widget" && w.xid == xid && !w.fields.empty() && w.fields.front() == "GtkWindow")
            return w.width == width && w.height == height && w.x == left && w.y == top;
    }
    return false;
}
