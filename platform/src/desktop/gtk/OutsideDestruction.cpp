// Top-level windows destroyed by something outside the program. GDK takes
// such a surface down itself when it reads the DestroyNotify, and GTK 4
// then fails an assertion (the surface still names its window as the
// renderer's) and aborts; a request GTK makes on the window's id after the
// destruction ends the process with an X error. So the host reads the
// event first, and GDK never sees it; and the host drops, before GDK's
// error handler sees them, the errors about a window destroyed from
// outside: one GDK still takes for alive (its DestroyNotify waits unread
// in the queue, or was taken from GDK) or one the host was told of, and
// what was made on it. The
// host is told from an idle call of GLib's loop, where it may take the GTK
// window down.

#include "desktop/gtk/XlibGlue.h"

#include <iterator>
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

// Whether an error is about a window destroyed from outside. No Xlib call
// may be made here: Xlib holds the display.
bool aboutGoneWindow(XID id, int errorCode)
{
    // Set once an error showed a window gone before its DestroyNotify was
    // read.
    static bool seenGone = false;
    if (goneWindows().count(id) != 0) {
        return true;
    }
    if (watched && (errorCode == BadWindow || errorCode == BadDrawable)) {
        GdkSurface *surface = gdk_x11_surface_lookup_for_display(watched, id);
        if (surface && !gdk_surface_is_destroyed(surface)) {
            seenGone = true;
            return true;
        }
    }
    // What was made on a gone window (cairo's shared-memory pixmap, say)
    // was never made: its later uses name a drawable that is not there.
    return (seenGone || !goneWindows().empty()) && (errorCode == BadDrawable || errorCode == BadPixmap);
}

// Xlib hands every error, read with the events or while it waits for a
// reply, GDK's traps included, to the converter named for its code before
// any error handler; one that answers False drops the error. A handler
// alone would miss the errors read while a GDK trap has put GDK's own in
// place.
using WireToError = Bool (*)(Display *, XErrorEvent *, xError *);
constexpr int droppedCodes[] = {BadWindow, BadPixmap, BadDrawable};
WireToError convertBefore[std::size(droppedCodes)] = {};

Bool dropGoneWindowErrors(Display *display, XErrorEvent *event, xError *wire)
{
    if (aboutGoneWindow(wire->resourceID, wire->errorCode)) {
        return False;
    }
    for (size_t i = 0; i < std::size(droppedCodes); ++i) {
        if (droppedCodes[i] == wire->errorCode && convertBefore[i]) {
            return convertBefore[i](display, event, wire);
        }
    }
    return True;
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
    for (size_t i = 0; i < std::size(droppedCodes); ++i) {
        const WireToError before = XESetWireToError(xdisplay, droppedCodes[i], dropGoneWindowErrors);
        if (before != dropGoneWindowErrors) {
            convertBefore[i] = before;
        }
    }
    g_signal_connect(display, "xevent", G_CALLBACK(onXEvent), nullptr);
}

}  // namespace sim::desktop::xlib
