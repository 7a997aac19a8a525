// MUIM_Menustrip_Popup on the desktop: the strip's items in a pop-over at
// the pointer, over the window of the object the menu belongs to (at the
// object, a list's at its active row, when the pointer is elsewhere). The
// call waits in a nested loop until an item is chosen (its index) or the
// menu is dismissed (-1).

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <standin/desktop.h>
#include <standin/inspector.h>

#include "desktop/Dialogs.h"
#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/EscapedLabels.h"
#include "desktop/gtk/Host.h"
#include "desktop/gtk/XlibGlue.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

namespace {

struct PendingMenu {
    bool done = false;
    int chosen = -1;
    GtkWidget *popover = nullptr;
};

// The pointer's position over the widget, in its coordinates; false when
// it is elsewhere.
bool pointerOver(GtkWidget *widget, double &x, double &y)
{
    GtkNative *native = gtk_widget_get_native(widget);
    GdkSurface *surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface) {
        return false;
    }
    GdkSeat *seat = gdk_display_get_default_seat(gdk_surface_get_display(surface));
    GdkDevice *pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    double sx = 0, sy = 0;
    if (!pointer || !gdk_surface_get_device_position(surface, pointer, &sx, &sy, nullptr)) {
        return false;
    }
    double tx = 0, ty = 0;
    gtk_native_get_surface_transform(native, &tx, &ty);
    const graphene_point_t inNative = GRAPHENE_POINT_INIT(static_cast<float>(sx - tx), static_cast<float>(sy - ty));
    graphene_point_t inWidget;
    if (!gtk_widget_compute_point(GTK_WIDGET(native), widget, &inNative, &inWidget)) {
        return false;
    }
    x = inWidget.x;
    y = inWidget.y;
    return x >= 0 && y >= 0 && x < gtk_widget_get_width(widget) && y < gtk_widget_get_height(widget);
}

// How far the rectangle lies from the monitor's (0 when they meet).
long distance(const GdkRectangle &r, const GdkRectangle &m)
{
    const long dx = std::max({0L, static_cast<long>(m.x) - (r.x + r.width), static_cast<long>(r.x) - (m.x + m.width)});
    const long dy = std::max({0L, static_cast<long>(m.y) - (r.y + r.height), static_cast<long>(r.y) - (m.y + m.height)});
    return dx + dy;
}

// Moves the anchor (in the picture's coordinates) onto the nearest
// monitor: GTK lays a pop-over out on the monitor under its anchor, and
// with none there (an object below the screen's edge, a window partly off
// the screen) it gives the menu no size and never maps it. On the monitor
// it opens below the anchor, or above where there is no room below.
void keepOnScreen(GtkWidget *area, GdkRectangle &at)
{
    GtkNative *native = gtk_widget_get_native(area);
    GdkSurface *surface = native ? gtk_native_get_surface(native) : nullptr;
    unsigned long xid = 0;
    int sx = 0, sy = 0;
    if (!surface || !xlib::screenPosition(surface, xid, sx, sy)) {
        return;
    }
    double tx = 0, ty = 0;
    gtk_native_get_surface_transform(native, &tx, &ty);
    const graphene_point_t zero = GRAPHENE_POINT_INIT(0, 0);
    graphene_point_t origin;
    if (!gtk_widget_compute_point(area, GTK_WIDGET(native), &zero, &origin)) {
        return;
    }
    const int ox = sx + static_cast<int>(std::lround(tx + origin.x));
    const int oy = sy + static_cast<int>(std::lround(ty + origin.y));
    GdkRectangle onScreen = {ox + at.x, oy + at.y, at.width, at.height};
    GListModel *monitors = gdk_display_get_monitors(gdk_surface_get_display(surface));
    GdkRectangle best {};
    long nearest = LONG_MAX;
    for (guint i = 0; i < g_list_model_get_n_items(monitors); ++i) {
        auto *monitor = static_cast<GdkMonitor *>(g_list_model_get_item(monitors, i));
        GdkRectangle geometry {};
        gdk_monitor_get_geometry(monitor, &geometry);
        g_object_unref(monitor);
        if (geometry.width > 0 && geometry.height > 0 && distance(onScreen, geometry) < nearest) {
            nearest = distance(onScreen, geometry);
            best = geometry;
        }
    }
    if (nearest == LONG_MAX || nearest == 0) {
        return;
    }
    const int right = std::clamp(onScreen.x + onScreen.width, best.x + 1, best.x + best.width);
    const int bottom = std::clamp(onScreen.y + onScreen.height, best.y + 1, best.y + best.height);
    onScreen.x = std::clamp(onScreen.x, best.x, right - 1);
    onScreen.y = std::clamp(onScreen.y, best.y, bottom - 1);
    at = {onScreen.x - ox, onScreen.y - oy, right - onScreen.x, bottom - onScreen.y};
}

void itemClicked(GtkButton *button, gpointer data)
{
    auto *pending = static_cast<PendingMenu *>(data);
    if (!pending->done) {
        pending->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "quillmere-index"));
    }
    gtk_popover_popdown(GTK_POPOVER(pending->popover));
}

void closed(GtkPopover *, gpointer data)
{
    static_cast<PendingMenu *>(data)->done = true;
}

int popup(const PopupRecord &menu, Object *parent)
{
    Object *window = nullptr;
    GtkWindow *host = hostWindowFor(parent, &window);
    GtkWidget *area = host ? pictureOf(host) : nullptr;
    if (!area) {
        return -1;
    }
    double x = 0, y = 0;
    GdkRectangle at {};
    if (pointerOver(area, x, y)) {
        at = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 1, 1};
    } else {
        // A key opened it, or the pointer went elsewhere: at the object.
        const Box box = popupAnchor(window, parent);
        at = {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.width),
              static_cast<int>(box.height)};
    }
    keepOnScreen(area, at);

    PendingMenu pending;
    pending.popover = gtk_popover_new();
    gtk_popover_set_has_arrow(GTK_POPOVER(pending.popover), FALSE);
    gtk_popover_set_position(GTK_POPOVER(pending.popover), GTK_POS_BOTTOM);
    gtk_widget_set_halign(pending.popover, GTK_ALIGN_START);
    gtk_popover_set_pointing_to(GTK_POPOVER(pending.popover), &at);

    GtkWidget *items = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    std::vector<gpointer> connected {pending.popover};  // what calls back with &pending
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const PopupItem &item = menu.items[i];
        if (item.separator) {
            gtk_box_append(GTK_BOX(items), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
            continue;
        }
        // The title with its pens and styles, as the toolkit draws it; a
        // disabled item in the desktop's own grey.
        const std::string title = (item.checked ? "\u2713 " : "") + item.title;
        GtkWidget *label = gtk_label_new(nullptr);
        setEscapedText(GTK_LABEL(label), item.enabled ? title : Inspector::plainText(title));
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        GtkWidget *button = gtk_button_new();
        gtk_button_set_child(GTK_BUTTON(button), label);
        gtk_button_set_has_frame(GTK_BUTTON(button), FALSE);
        gtk_widget_set_sensitive(button, item.enabled);
        g_object_set_data(G_OBJECT(button), "quillmere-index", GINT_TO_POINTER(static_cast<int>(i)));
        g_signal_connect(button, "clicked", G_CALLBACK(itemClicked), &pending);
        connected.push_back(button);
        gtk_box_append(GTK_BOX(items), button);
    }
    gtk_popover_set_child(GTK_POPOVER(pending.popover), items);
    gtk_widget_set_parent(pending.popover, area);
    g_signal_connect(pending.popover, "closed", G_CALLBACK(closed), &pending);

    gtk_popover_popup(GTK_POPOVER(pending.popover));
    const bool shown = runNestedLoop([&pending] { return pending.done; });
    for (gpointer instance : connected) {
        g_signal_handlers_disconnect_by_data(instance, &pending);
    }
    if (!shown) {
        return -1;  // the pop-over stays: GTK cannot take it down on a display that is gone
    }
    gtk_widget_unparent(pending.popover);
    refocus(window);
    if (Object *app = detail::applicationOf(window)) {
        wakeApplication(app);
    }
    return pending.chosen;
}

}  // namespace

void installPopupMenus()
{
    standin::desktop::DialogHost host = standin::desktop::dialogHost();
    host.popup = popup;
    standin::desktop::setDialogHost(host);
}

}  // namespace sim::desktop
