#include "desktop/gtk/XlibGlue.h"

#include "desktop/gtk/SizeHintsAmender.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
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

// The host's own requests on its windows, made inside this scope: their X
// errors are ignored rather than ending the program. A window can go away
// between an event about it and the request that follows (a dialog closed
// while its event waited), and the server then answers BadWindow; GDK's
// handler would end the process for an error nobody trapped. A lost
// connection is no X error: it goes to the I/O-error handler below.
class HostRequests {
public:
    explicit HostRequests(GdkDisplay *display) : gdkDisplay(display) { gdk_x11_display_error_trap_push(display); }
    ~HostRequests() { gdk_x11_display_error_trap_pop_ignored(gdkDisplay); }
    HostRequests(const HostRequests &) = delete;
    HostRequests &operator=(const HostRequests &) = delete;

    Display *display() const { return gdk_x11_display_get_xdisplay(gdkDisplay); }

private:
    GdkDisplay *gdkDisplay;
};

constexpr const char *kGrowthKey = "quillmere-growth";
constexpr const char *kWatchKey = "quillmere-growth-watch";

struct Growth {
    long width, height;
};

long maximumOf(long minimum, long growth)
{
    return std::min(minimum + growth, 32767L);
}

void addMaximum(GdkDisplay *gdkDisplay, Window xid, const Growth &growth)
{
    const HostRequests requests(gdkDisplay);
    Display *display = requests.display();
    XSizeHints hints {};
    long supplied = 0;
    if (!XGetWMNormalHints(display, xid, &hints, &supplied) || !(hints.flags & PMinSize)) {
        return;
    }
    const int width = static_cast<int>(maximumOf(hints.min_width, growth.width));
    const int height = static_cast<int>(maximumOf(hints.min_height, growth.height));
    if ((hints.flags & PMaxSize) && hints.max_width == width && hints.max_height == height) {
        return;
    }
    hints.flags |= PMaxSize;
    hints.max_width = width;
    hints.max_height = height;
    XSetWMNormalHints(display, xid, &hints);
    XFlush(display);
}

// GDK writes a window's size hints anew, without a maximum, whenever it
// lays the window out. A window manager that reads them before the host
// adds the maximum again lays a maximised window out as high as the screen;
// the host takes it back, GDK writes the hints anew, and the two undo each
// other until the window is left unmaximised or unpainted. So the maximum
// goes out with GDK's own write (SizeHintsAmender): each WM_NORMAL_HINTS
// change of a window with a growth gets it.
bool growthOf(Display *xdisplay, unsigned long xid, long &growWidth, long &growHeight)
{
    GdkDisplay *display = gdk_x11_lookup_xdisplay(xdisplay);
    GdkSurface *surface = display ? gdk_x11_surface_lookup_for_display(display, xid) : nullptr;
    const auto *growth = surface ? static_cast<const Growth *>(g_object_get_data(G_OBJECT(surface), kGrowthKey))
                                 : nullptr;
    if (!growth) {
        return false;
    }
    growWidth = growth->width;
    growHeight = growth->height;
    return true;
}

void onDisplayClosed(GdkDisplay *display, gboolean, gpointer)
{
    stopAmendingSizeHints(gdk_x11_display_get_xdisplay(display));
}

// The maximum is added again whenever the hints change without it.
gboolean onXEvent(GdkX11Display *display, gpointer event, gpointer)
{
    const auto *e = static_cast<const XEvent *>(event);
    if (e->type != PropertyNotify || e->xproperty.atom != XA_WM_NORMAL_HINTS || e->xproperty.state != PropertyNewValue) {
        return FALSE;
    }
    GdkSurface *surface = gdk_x11_surface_lookup_for_display(GDK_DISPLAY(display), e->xproperty.window);
    if (!surface || gdk_surface_is_destroyed(surface)) {
        return FALSE;
    }
    if (const auto *growth = static_cast<const Growth *>(g_object_get_data(G_OBJECT(surface), kGrowthKey))) {
        addMaximum(GDK_DISPLAY(display), e->xproperty.window, *growth);
    }
    return FALSE;
}

// A surface the host may still ask about: once GDK has closed its display
// (the server went away), the Xlib display it held is freed.
bool usable(GdkSurface *surface)
{
    return surface && GDK_IS_X11_SURFACE(surface) && !gdk_surface_is_destroyed(surface) &&
           !gdk_display_is_closed(gdk_surface_get_display(surface));
}

}  // namespace

bool screenPosition(GdkSurface *surface, unsigned long &xid, int &x, int &y)
{
    if (!usable(surface)) {
        return false;
    }
    xid = gdk_x11_surface_get_xid(surface);
    const HostRequests requests(gdk_surface_get_display(surface));
    Display *display = requests.display();
    Window child = 0;
    return XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

void limitGrowth(GdkSurface *surface, long growWidth, long growHeight)
{
    if (!usable(surface)) {
        return;
    }
    GdkDisplay *display = gdk_surface_get_display(surface);
    if (!g_object_get_data(G_OBJECT(display), kWatchKey)) {
        g_signal_connect(display, "xevent", G_CALLBACK(onXEvent), nullptr);
        g_signal_connect(display, "closed", G_CALLBACK(onDisplayClosed), nullptr);
        amendSizeHints(gdk_x11_display_get_xdisplay(display), growthOf);
        g_object_set_data(G_OBJECT(display), kWatchKey, GINT_TO_POINTER(1));
    }
    // Kept with the surface, and freed with it.
    auto *growth = g_new(Growth, 1);
    *growth = Growth {std::max(0L, growWidth), std::max(0L, growHeight)};
    g_object_set_data_full(G_OBJECT(surface), kGrowthKey, growth, g_free);
    addMaximum(display, gdk_x11_surface_get_xid(surface), *growth);
}

void takeFocus(GdkSurface *surface)
{
    if (!usable(surface)) {
        return;
    }
    // A window unmapped meanwhile answers BadMatch: nothing to do then.
    const HostRequests requests(gdk_surface_get_display(surface));
    XSetInputFocus(requests.display(), gdk_x11_surface_get_xid(surface), RevertToParent, CurrentTime);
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
