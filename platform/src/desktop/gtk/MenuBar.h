#pragma once

// The application's menu strip as a window's menu bar: one GMenu model built
// from the strip, one action per item; disabled items (or menus, or the
// strip) are insensitive, check items show their state, and a choice goes
// to the toolkit exactly as the driver's chooseMenu does.

#include <gtk/gtk.h>

namespace sim::desktop {

class HostWindow;

// The bar for the window's application, or NULL when it has no menu.
GtkWidget *createMenuBar(HostWindow *window);
// Brings the actions' enabled and checked states up to date.
void updateMenuStates(HostWindow *window);

}  // namespace sim::desktop
