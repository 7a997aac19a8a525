#pragma once

// The desktop host's dialogs: requesters as modal dialogs, pop-up menus at
// the pointer, the file chooser for the file pop-ups, the toolkit's
// clipboard offered to the desktop, the `boxes` step's screen places, and a
// display that goes away ending the program as a quit does. All on the GUI
// task.

#include <gtk/gtk.h>

#include <intuition/classusr.h>

namespace sim::desktop {

// Installs all of them; called once the host has started.
void installDialogs();
// Takes them away again; called when the host stops.
void uninstallDialogs();

void installScreenBoxes();    // Boxes.cpp
void installRequesters();     // Requesters.cpp
void installPopupMenus();     // PopupMenus.cpp
void installFileChooser();    // FileChooser.cpp
void installClipboardOffer(); // ClipboardOffer.cpp
void installDisplayLoss();    // DisplayLoss.cpp

// Called by the input pump after GLib's events: a display that went away
// meanwhile closes the host and asks the application to quit.
void afterEvents(Object *app);

// Whether the X display went away.
bool displayLost();
// The display went away: open file choosers are dropped and their
// requesters closed as a cancel would.
void forgetFileChoosers();

// The open toolkit window of the object (or, for an application or an
// object in no shown window, the application's window active last) and its
// GTK window; NULL when none is shown.
GtkWindow *hostWindowFor(Object *obj, Object **toolkitWindow = nullptr);
// The widget that shows a host window's picture (its top-left is the
// toolkit window's box origin); NULL when there is none.
GtkWidget *pictureOf(GtkWindow *window);

}  // namespace sim::desktop
