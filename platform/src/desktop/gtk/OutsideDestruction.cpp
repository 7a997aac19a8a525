// Top-level windows destroyed by something outside the program. GDK takes
// such a surface down itself when it reads the DestroyNotify, and GTK 4
// then fails an assertion (the surface still names its window as the
// renderer's) and aborts; a request GTK makes on the window's id after the
// destruction ends the process with an X error. So the host reads the
// event first, and GDK never sees it; and before any error handler (GDK's
// own is in place whenever one of its traps is pushed) Xlib offers each
// error to the host, which drops those about a window destroyed from
// outside: one GDK still takes for alive (its DestroyNotify waits unread
// in the queue, or was taken from GDK) or one the host was told of. The
// host is told from an idle call of GLib's loop, where it may take the GTK
// window down.

#include "desktop/gtk/XlibGlue.h"

#include <set>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <gdk/x11/gdkx.h>

namespace sim::desktop::xlib {

namespace {

void (*destroyedCallback)(GdkSurface *) = nullptr;
GdkX11Display *watched = nullptr;

// Ids of windows destroyed from outside, for the display watched (X ids
// are not handed out again while a client has ids left).
std::set<XID> &goneWindows()
{
    static auto *gone = new std::set<XID>;
    return *gone;
}

// Called by Xlib, with the display locked, for every error before its
// error handler: true drops the error. No Xlib call may be made here.
int dropGoneWindowErrors(Display *, xError *error, XExtCodes *, int *result)
{
    const XID id = error->resourceID;
    bool gone = goneWindows().count(id) != 0;
    if (!gone && watched && (error->errorCode == BadWindow || error->errorCode == BadDrawable)) {
        GdkSurface *surface = gdk_x11_surface_lookup_for_display(watched, id);
        gone = surface && !gdk_surface_is_destroyed(surface);
    }
    if (gone) {
        *result = 0;
    }
    return gone ? 1 : 0;
}

gboolean tellHost(gpointer data)
{
    auto *surface = static_cast<GdkSurface *>(data);
    if (destroyedCallback) {
        destroyedCallback(surface);
    }
    g_object_unref(surface);
    return G_SOURCE_REMOVE;
}

gboolean onXEvent(GdkX11Display *display, gpointer event, gpointer)
{
    const auto *xevent = static_cast<const XEvent *>(event);
    if (xevent->type != DestroyNotify || xevent->xdestroywindow.event != xevent->xdestroywindow.window) {
        return FALSE;
    }
    const XID id = xevent->xdestroywindow.window;
    GdkSurface *surface = gdk_x11_surface_lookup_for_display(display, id);
    if (!surface || gdk_surface_is_destroyed(surface) || goneWindows().count(id)) {
        return FALSE;
    }
    goneWindows().insert(id);
    // Before the frame clock's next paint.
    g_idle_add_full(G_PRIORITY_HIGH, tellHost, g_object_ref(surface), nullptr);
    return TRUE;
}

}  // namespace

void watchOutsideDestruction(GdkDisplay *display, void (*onDestroyed)(GdkSurface *))
{
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    destroyedCallback = onDestroyed;
    watched = GDK_X11_DISPLAY(display);
    goneWindows().clear();
    Display *xdisplay = gdk_x11_display_get_xdisplay(display);
    if (XExtCodes *codes = XAddExtension(xdisplay)) {
        XESetError(xdisplay, codes->extension, dropGoneWindowErrors);
    }
    g_signal_connect(display, "xevent", G_CALLBACK(onXEvent), nullptr);
}

}  // namespace sim::desktop::xlib
