#pragma once

// The window's picture as the desktop host paints it: the cairo surface the
// picture store keeps, brought up to date. Its first rows hold the headless
// menu bar (menuBarHeight), which a host with a menu bar of its own skips.

#include <cairo.h>

#include <intuition/classusr.h>

namespace sim::detail {

// NULL when the window is closed. The surface stays owned by the store and
// lives until the window's next update or its closing.
cairo_surface_t *windowSurface(Object *win);

}  // namespace sim::detail
