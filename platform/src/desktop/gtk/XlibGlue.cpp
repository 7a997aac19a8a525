#include "desktop/gtk/XlibGlue.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

namespace sim::desktop::xlib {

namespace {

void (*lostCallback)() = nullptr;

int ioError(Display *)
{
    if (lostCallback) {
        lostCallback();
    }
    return 0;  // Xlib goes on to the exit handler below
}

void ioErrorExit(Display *, void *)
{
    // Returning, instead of exiting, leaves the connection dead.
}

}  // namespace

bool screenPosition(GdkSurface *surface, unsigned long &xid, int &x, int &y)
{
    if (!surface || !GDK_IS_X11_SURFACE(surface)) {
        return false;
    }
    xid = gdk_x11_surface_get_xid(surface);
    Display *display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    Window child = 0;
    return XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

void catchConnectionLoss(GdkDisplay *display, void (*onLost)())
{
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    lostCallback = onLost;
    XSetIOErrorHandler(ioError);
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), ioErrorExit, nullptr);
}

}  // namespace sim::desktop::xlib
