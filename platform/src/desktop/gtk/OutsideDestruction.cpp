// Top-level windows destroyed by something outside the program. GDK takes
// such a surface down itself when it reads the DestroyNotify, and GTK 4
// then fails an assertion (the surface still names its window as the
// renderer's) and aborts; a request GTK makes on the window's id after the
// destruction ends the process with an X error. So the host reads the
// event first, and GDK never sees it; and the host drops, before GDK's
// error handler sees them, the errors about a window destroyed from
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

// Called by Xlib for an error that arrives while it waits for a reply,
// before the error handler: true drops the error.
int dropGoneWindowErrors(Display *, xError *error, XExtCodes *, int *result)
{
    const bool gone = aboutGoneWindow(error->resourceID, error->errorCode);
    if (gone) {
        *result = 0;
    }
    return gone ? 1 : 0;
}

// Xlib offers an error to the hook above only while it waits for a reply;
// one read with the events (a drawing request's, say) goes straight to the
// error handler. So the handler in place when the host starts (GDK's) is
// wrapped too; GDK's traps put theirs in place and this one back.
XErrorHandler handlerBefore = nullptr;

int dropOrPassOn(Display *display, XErrorEvent *error)
{
    if (aboutGoneWindow(error->resourceid, error->error_code)) {
        return 0;
    }
    return handlerBefore ? handlerBefore(display, error) : 0;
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
    if (XErrorHandler before = XSetErrorHandler(dropOrPassOn); before != dropOrPassOn) {
        handlerBefore = before;
    }
    g_signal_connect(display, "xevent", G_CALLBACK(onXEvent), nullptr);
}

}  // namespace sim::desktop::xlib
