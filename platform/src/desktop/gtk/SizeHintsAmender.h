#pragma once

// Adds a maximum size to every WM_NORMAL_HINTS write on an Xlib connection,
// in the request itself, before it leaves: a window manager never reads
// the hints without it. GDK writes a window's size hints anew, without a
// maximum (GTK has none), whenever it lays the window out; written back
// afterwards, the maximum would come too late for a window manager that
// read them in between (XlibGlue.h).
//
// Each hints request is amended in Xlib's output buffer right after the
// call that made it (Xlib's after-function), while it waits there whole;
// one whose data Xlib had to send in part first (the buffer filled in the
// middle of it) is amended as it goes out, its words before the break in
// the buffer sent then, the rest at the start of the next. Nothing depends
// on what else the buffer holds or where it starts. Plain Xlib, no GDK.

struct _XDisplay;

namespace sim::desktop::xlib {

// The growth beyond its minimum size the window's maximum allows; false
// for a window the amender leaves alone.
using GrowthLookup = bool (*)(_XDisplay *display, unsigned long window, long &growWidth, long &growHeight);

// Amends the connection's hints writes from now on (once per connection;
// a call for a connection amended already only changes the lookup).
void amendSizeHints(_XDisplay *display, GrowthLookup lookup);

// The connection's amending ends (before it is closed).
void stopAmendingSizeHints(_XDisplay *display);

}  // namespace sim::desktop::xlib
