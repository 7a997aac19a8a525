#pragma once

// The few Xlib calls the host makes, apart from the platform's headers
// (Xlib's Window and Screen types clash with the platform's own). Each is
// made with its X errors trapped: a window that went away meanwhile is no
// reason to end the program.

#include <gtk/gtk.h>

namespace sim::desktop::xlib {

// The X window of the surface and the screen position of its top-left
// corner; false when it is not an X surface.
bool screenPosition(GdkSurface *surface, unsigned long &xid, int &x, int &y);

// Keeps a maximum size in the window's size hints, growWidth and
// growHeight beyond the minimum size they hold (none while they hold none).
void limitGrowth(GdkSurface *surface, long growWidth, long growHeight);

// Gives the mapped window the keyboard focus (nothing when it is not an X
// surface or no longer viewable).
void takeFocus(GdkSurface *surface);

// Replaces GDK's Xlib I/O-error handling (which ends the process): a lost
// connection calls onLost and leaves Xlib's later calls doing nothing.
void catchConnectionLoss(GdkDisplay *display, void (*onLost)());

// Watches the display for GDK's top-level windows that something outside
// the program destroys (`xdotool windowclose`, a client killing them).
// GDK never hears of it (it would abort taking the surface down), X errors
// about such a window are ignored from then on, and onDestroyed gets the
// surface from GLib's loop, outside GDK's event handling. OutsideDestruction.cpp.
void watchOutsideDestruction(GdkDisplay *display, void (*onDestroyed)(GdkSurface *));

}  // namespace sim::desktop::xlib
