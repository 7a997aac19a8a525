// MUI_RequestA on the desktop: a modal dialog with the requester's title,
// body and gadgets, transient for the window that asked (without one, the
// application's window active last). The program's call waits in a
// nested loop on the GUI task, so that its other windows still redraw; the
// dialog's close button and Escape answer 0, as the rightmost gadget does.
// What the gadgets do with keys is RequesterGadgets'.

#include <string>
#include <vector>

#include <standin/inspector.h>

#include "desktop/Dialogs.h"
#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/EscapedLabels.h"
#include "desktop/gtk/Host.h"
#include "desktop/gtk/RequesterGadgets.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

namespace {

struct PendingRequester {
    bool done = false;
    LONG answer = 0;
    GtkWindow *dialog = nullptr;
    const RequesterGadgets *gadgets = nullptr;
};

void answered(PendingRequester &pending, LONG answer)
{
    if (!pending.done) {
        pending.done = true;
        pending.answer = answer;
    }
}

void gadgetClicked(GtkButton *button, gpointer data)
{
    answered(*static_cast<PendingRequester *>(data), static_cast<LONG>(RequesterGadgets::answerOf(GTK_WIDGET(button))));
}

gboolean closeRequested(GtkWindow *, gpointer data)
{
    answered(*static_cast<PendingRequester *>(data), 0);
    return TRUE;  // destroyed by the requester itself
}

gboolean keyPressed(GtkEventControllerKey *, guint keyval, guint, GdkModifierType modifiers, gpointer data)
{
    auto &pending = *static_cast<PendingRequester *>(data);
    if (keyval == GDK_KEY_Escape) {
        answered(pending, 0);
        return TRUE;
    }
    long answer = 0;
    switch (pending.gadgets->key(pending.dialog, keyval, modifiers, answer)) {
    case RequesterGadgets::KeyUse::Answer:
        answered(pending, static_cast<LONG>(answer));
        return TRUE;
    case RequesterGadgets::KeyUse::Swallow:
        return TRUE;
    case RequesterGadgets::KeyUse::Pass:
        break;
    }
    return FALSE;
}

LONG request(const RequesterRecord &requester)
{
    Object *parentWindow = nullptr;
    GtkWindow *parent = hostWindowFor(requester.window ? requester.window : requester.app, &parentWindow);
    PendingRequester pending;

    GtkWidget *dialog = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(dialog), Inspector::plainText(requester.title).c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    if (parent) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    }

    GtkWidget *content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
    gtk_widget_set_margin_start(content, 16);
    gtk_widget_set_margin_end(content, 16);
    gtk_widget_set_margin_top(content, 16);
    gtk_widget_set_margin_bottom(content, 12);
    // Centred, as the toolkit lays out a body, unless its escapes say
    // otherwise; pens and styles as in any text.
    gtk_box_append(GTK_BOX(content), escapedText(requester.body, 'c'));

    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_widget_set_halign(row, GTK_ALIGN_CENTER);
    RequesterGadgets gadgets(row, requester.gadgets);
    pending.dialog = GTK_WINDOW(dialog);
    pending.gadgets = &gadgets;
    std::vector<gpointer> connected;  // what calls back with &pending
    for (GtkWidget *gadget : gadgets.buttons()) {
        g_signal_connect(gadget, "clicked", G_CALLBACK(gadgetClicked), &pending);
        connected.push_back(gadget);
    }
    gtk_box_append(GTK_BOX(content), row);
    gtk_window_set_child(GTK_WINDOW(dialog), content);

    g_signal_connect(dialog, "close-request", G_CALLBACK(closeRequested), &pending);
    // Before the focused gadget's own keys: Return and Space with no gadget
    // focused must not reach GTK's activation.
    GtkEventController *keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(keyPressed), &pending);
    gtk_widget_add_controller(dialog, keys);
    connected.push_back(dialog);
    connected.push_back(keys);

    gadgets.beforeShown();
    gtk_window_present(GTK_WINDOW(dialog));
    gadgets.afterShown(GTK_WINDOW(dialog));
    const bool shown = runNestedLoop([&pending] { return pending.done; });
    for (gpointer instance : connected) {
        g_signal_handlers_disconnect_by_data(instance, &pending);
    }
    if (!shown) {
        // GTK cannot take a window down on a display that is gone; the
        // program quits meanwhile.
        return 0;
    }
    gtk_window_destroy(GTK_WINDOW(dialog));
    // Without a window manager the focus would fall to the root window.
    if (parentWindow) {
        refocus(parentWindow);
    }
    // Input that came in meanwhile must not wait for the next event.
    if (requester.app) {
        wakeApplication(requester.app);
    }
    return pending.answer;
}

}  // namespace

void installRequesters()
{
    standin::desktop::DialogHost host = standin::desktop::dialogHost();
    host.request = request;
    standin::desktop::setDialogHost(host);
}

}  // namespace sim::desktop
