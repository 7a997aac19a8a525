#pragma once

// GTK draws a menu (a pop-over, the menu bar's and the pop-up menus) with
// a shadow around it and rounded corners, which need an alpha channel
// that a compositing manager blends: on a display without one the shadow's
// margin and the corners show black. There the host's style gives menus
// no shadow, square corners and an opaque border, so that a menu's window
// is its drawing; where the display composites, GTK's own look stays. The
// style follows the display as a compositing manager comes or goes.

#include <gtk/gtk.h>

namespace sim::desktop {

void keepMenusSolid(GdkDisplay *display);

}  // namespace sim::desktop
