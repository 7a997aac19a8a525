#pragma once

// The application's menu strip as a window's menu bar: one GMenu model built
// from the strip, one action per item; disabled items (or menus, or the
// strip) are insensitive, check items show their state, and a choice goes
// to the toolkit exactly as the driver's chooseMenu does.

#include <gtk/gtk.h>

namespace sim::desktop {

class HostWindow;

// Builds the bar for the window's application ahead of the window's
// opening (GTK makes every menu's popover as the bar is made, the dearest
// part of opening a window with a menu): the window holds it until then.
void prepareMenuBar(HostWindow *window);
// The bar for the window's application, or NULL when it has no menu: the
// one prepared, brought up to date with the menus.
GtkWidget *createMenuBar(HostWindow *window);
// Gives up a prepared bar that no window took.
void dropPreparedMenuBar(HostWindow *window);
// Brings the actions' enabled and checked states up to date.
void updateMenuStates(HostWindow *window);

}  // namespace sim::desktop
