#pragma once

// Where the toolkit's objects are on the screen, for tests that drive the
// desktop windows with a pointer of their own (the scripted runs' `boxes`
// step). Headless, a window's "screen" is its picture (the menu bar above
// the contents, X id 0); the desktop host says where its windows are.

#include <functional>
#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::detail {

// An open window on the screen: its X window and the screen point where
// its box origin (0, 0) is.
struct ScreenPlace {
    unsigned long xid = 0;
    LONG x = 0;
    LONG y = 0;
};

// What the desktop host answers while it shows the windows.
struct ScreenHost {
    // The place of an open toolkit window; false when it is not shown.
    std::function<bool(Object *window, ScreenPlace &place)> place;
    // Lines for the host's own widgets (menu bar titles, menu items, dialog
    // gadgets), in the file's "widget" form.
    std::function<void(std::string &out)> widgets;
};

void setScreenHost(ScreenHost host);

// The file's text: one line a record, fields separated by tabs, the text
// last (tabs and line breaks in it made blanks):
//   process <pid>
//   window  <xid> <x> <y> <width> <height> <title>
//   object  <xid> <x> <y> <width> <height> <class> <user data, hex> <text>
//   row     <xid> <x> <y> <width> <height> <index> <columns joined by " | ">
//   widget  <xid> <x> <y> <width> <height> <kind> <text>
// Objects are the visible ones in tree order; rows the list rows in view.
std::string screenBoxes(Object *app);

// Replaces the file with the application's boxes (written beside it and
// renamed, so that a reader never sees half of it); false when it cannot.
// On the desktop the file is then kept up to date (refreshScreenBoxes).
bool writeScreenBoxes(Object *app, const std::string &file);

// Called by the desktop host after each batch of events (and while a
// dialog waits): the file of the last `boxes` step is written again when
// what it would hold has changed.
void refreshScreenBoxes();

}  // namespace sim::detail
