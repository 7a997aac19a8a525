#pragma once

// The desktop host: one GTK 4 window per open toolkit window, showing the
// window's picture, with the application's menu strip as its menu bar, and
// a person's mouse and keyboard turned into the toolkit's input.
//
// Threads: GTK runs on the GUI task only (the program's own thread), which
// holds GLib's default main context for the whole run. The application's
// input call (MUIM_Application_NewInput) pumps GLib without blocking, so a
// person's input runs inside GTK's handlers on that task; an exception that
// program code throws there is kept and rethrown from the input call. Before
// the program waits, exec's Wait is handed GLib's descriptors and next
// time-out, so nothing polls. Timers run on real time.
//
// The API below is for the other parts of the host (dialogs, pop-up menus,
// the file chooser, the clipboard); all of it runs on the GUI task.

#include <functional>

#include <gtk/gtk.h>

#include <intuition/classusr.h>

namespace sim::desktop {

// Starts the host (GTK initialised, the main context acquired, the
// toolkit's hooks installed); false when no display can be opened.
bool startHost();
bool hostRunning();

// The GTK window that shows a toolkit window; NULL when it has none.
GtkWindow *hostWindowOf(Object *window);
// The toolkit window a GTK window shows; NULL for other windows.
Object *toolkitWindowOf(GtkWindow *window);
// The application's open window that was active last (the desktop's focus,
// else the one opened last); NULL when it shows none.
Object *lastActiveWindow(Object *app);

// Runs code that may call into the program (notifications, hooks) from a
// GTK handler: an exception is kept and rethrown from the next input call,
// never unwound through GLib.
void guarded(const std::function<void()> &fn);

// Runs GLib's loop on the GUI task until `done` holds (a modal dialog) or
// the display goes away; false in the latter case. The program's windows
// keep redrawing and the screen boxes stay current meanwhile. Input to
// toolkit windows is taken as usual; a modal GTK window keeps it from the
// others.
bool runNestedLoop(const std::function<bool()> &done);

// Gives a toolkit window's GTK window the keyboard focus again (without a
// window manager, focus otherwise falls to the root window).
void refocus(Object *window);

// Raises the application's signal, so that its next Wait returns at once.
void wakeApplication(Object *app);

// Closes every host window and the display connection, and releases
// GLib's context; startHost starts the host again on the display named
// then.
void stopHost();

}  // namespace sim::desktop
