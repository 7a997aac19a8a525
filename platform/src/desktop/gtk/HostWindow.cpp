/*
 * Tears down the record that ties a GTK window to a toolkit window, and forwards menu changes to
 * the bar while that window is open. A null window marks the record as closed, so a repeated close
 * or a late menu change does nothing.
 */
#include "desktop/gtk/HostWindow.h"

#include "desktop/gtk/MenuBar.h"

namespace sim::desktop {

HostWindow::~HostWindow()
{
    // With no GTK window yet, close returns at once, so a bar prepared ahead must be given up
    // here.
    dropPreparedMenuBar(this);
    close();
}

void HostWindow::close()
{
    if (!window) {
        return;
    }
    GtkWindow *w = window;
    window = nullptr;
    help.left();
    // Handlers still connected must not reach this record any more.
    g_signal_handlers_disconnect_by_data(w, this);
    if (area) {
        g_signal_handlers_disconnect_by_data(area, this);
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), nullptr, nullptr, nullptr);
        GListModel *controllers = gtk_widget_observe_controllers(area);
        for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
            gpointer c = g_list_model_get_item(controllers, i);
            g_signal_handlers_disconnect_by_data(c, this);
            g_object_unref(c);
        }
        g_object_unref(controllers);
    }
    GListModel *controllers = gtk_widget_observe_controllers(GTK_WIDGET(w));
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        gpointer c = g_list_model_get_item(controllers, i);
        g_signal_handlers_disconnect_by_data(c, this);
        g_object_unref(c);
    }
    g_object_unref(controllers);
    // This comes before the group is released, because the map holds no references of its own to
    // the actions.
    for (auto &[item, action] : itemActions) {
        g_signal_handlers_disconnect_by_data(action, this);
    }
    itemActions.clear();
    if (actions) {
        g_object_unref(actions);
        actions = nullptr;
    }
    area = nullptr;
    gtk_window_destroy(w);
    g_object_unref(w);
}

void HostWindow::menuChanged(Object *)
{
    if (window) {
        updateMenuStates(this);
    }
}

}  // namespace sim::desktop
