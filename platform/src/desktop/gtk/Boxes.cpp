// The `boxes` step on the desktop: where each toolkit window's picture is on
// the X screen, and the host's own widgets that show a text (menu bar
// titles, menu items, dialog gadgets and labels), so that a test can point
// at them.

#include "desktop/gtk/Dialogs.h"

#include <cmath>
#include <string>

#include "desktop/gtk/Host.h"
#include "desktop/gtk/XlibGlue.h"
#include "render/ScreenBoxes.h"

namespace sim::desktop {

namespace {

// The X window of the widget's surface and the screen point of the
// widget's top-left corner; false when it is not shown on an X surface.
bool screenPoint(GtkWidget *widget, unsigned long &xid, double &x, double &y)
{
    if (!gtk_widget_get_mapped(widget)) {
        return false;
    }
    GtkNative *native = gtk_widget_get_native(widget);
    GdkSurface *surface = native ? gtk_native_get_surface(native) : nullptr;
    int rootX = 0, rootY = 0;
    if (!surface || !xlib::screenPosition(surface, xid, rootX, rootY)) {
        return false;
    }
    graphene_point_t origin = GRAPHENE_POINT_INIT(0, 0);
    graphene_point_t inNative;
    if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &origin, &inNative)) {
        return false;
    }
    double surfaceX = 0, surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    x = rootX + surfaceX + inNative.x;
    y = rootY + surfaceY + inNative.y;
    return true;
}

bool place(Object *window, detail::ScreenPlace &p)
{
    GtkWindow *host = hostWindowOf(window);
    GtkWidget *area = host ? pictureOf(host) : nullptr;
    double x = 0, y = 0;
    if (!area || !screenPoint(area, p.xid, x, y)) {
        return false;
    }
    p.x = static_cast<LONG>(std::lround(x));
    p.y = static_cast<LONG>(std::lround(y));
    return true;
}

std::string oneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

void putWidget(std::string &out, GtkWidget *widget, const std::string &text)
{
    unsigned long xid = 0;
    double x = 0, y = 0;
    if (!screenPoint(widget, xid, x, y)) {
        return;
    }
    const int width = gtk_widget_get_width(widget);
    const int height = gtk_widget_get_height(widget);
    if (width <= 0 || height <= 0) {
        return;
    }
    out += "widget\t" + std::to_string(xid) + '\t' + std::to_string(std::lround(x)) + '\t' +
           std::to_string(std::lround(y)) + '\t' + std::to_string(width) + '\t' + std::to_string(height) + '\t' +
           G_OBJECT_TYPE_NAME(widget) + '\t' + oneLine(text) + '\n';
}

// Labels, inscriptions (the file chooser's rows) and text entries of a widget tree (popovers included:
// they are children of the widget they belong to).
void putTree(std::string &out, GtkWidget *widget)
{
    if (!gtk_widget_get_mapped(widget)) {
        return;
    }
    if (GTK_IS_LABEL(widget)) {
        putWidget(out, widget, gtk_label_get_text(GTK_LABEL(widget)));
    } else if (GTK_IS_INSCRIPTION(widget)) {
        const char *text = gtk_inscription_get_text(GTK_INSCRIPTION(widget));
        putWidget(out, widget, text ? text : "");
    } else if (GTK_IS_EDITABLE(widget) && GTK_IS_TEXT(widget)) {
        putWidget(out, widget, gtk_editable_get_text(GTK_EDITABLE(widget)));
    }
    for (GtkWidget *child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        putTree(out, child);
    }
}

void widgets(std::string &out)
{
    GListModel *toplevels = gtk_window_get_toplevels();
    const guint count = g_list_model_get_n_items(toplevels);
    for (guint i = 0; i < count; ++i) {
        auto *window = static_cast<GtkWidget *>(g_list_model_get_item(toplevels, i));
        if (gtk_widget_get_mapped(window)) {
            const char *title = gtk_window_get_title(GTK_WINDOW(window));
            putWidget(out, window, title ? title : "");
            putTree(out, window);
        }
        g_object_unref(window);
    }
}

}  // namespace

void installScreenBoxes()
{
    detail::setScreenHost({place, widgets});
}

}  // namespace sim::desktop
