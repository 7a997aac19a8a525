// MUI_RequestA on the desktop: a modal dialog with the requester's title,
// body and gadgets, transient for the window that asked (without one, the
// application's window active last). The program's call waits in a
// nested loop on the GUI task, so that its other windows still redraw; the
// dialog's close button and Escape answer 0, as the rightmost gadget does.

#include <string>
#include <vector>

#include <standin/inspector.h>

#include "desktop/Dialogs.h"
#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/Host.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

namespace {

struct PendingRequester {
    bool done = false;
    LONG answer = 0;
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
    const auto answer = static_cast<LONG>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "quillmere-answer")));
    answered(*static_cast<PendingRequester *>(data), answer);
}

gboolean closeRequested(GtkWindow *, gpointer data)
{
    answered(*static_cast<PendingRequester *>(data), 0);
    return TRUE;  // destroyed by the requester itself
}

gboolean keyPressed(GtkEventControllerKey *, guint keyval, guint, GdkModifierType, gpointer data)
{
    if (keyval != GDK_KEY_Escape) {
        return FALSE;
    }
    answered(*static_cast<PendingRequester *>(data), 0);
    return TRUE;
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
    GtkWidget *body = gtk_label_new(Inspector::plainText(requester.body).c_str());
    gtk_label_set_justify(GTK_LABEL(body), GTK_JUSTIFY_CENTER);
    gtk_label_set_selectable(GTK_LABEL(body), FALSE);
    gtk_box_append(GTK_BOX(content), body);

    GtkWidget *gadgets = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_set_homogeneous(GTK_BOX(gadgets), TRUE);
    gtk_widget_set_halign(gadgets, GTK_ALIGN_CENTER);
    const auto count = static_cast<LONG>(requester.gadgets.size());
    std::vector<gpointer> connected;  // what calls back with &pending
    for (LONG i = 0; i < count; ++i) {
        GtkWidget *gadget = gtk_button_new_with_mnemonic(requester.gadgets[i].c_str());
        // Numbered 1, 2 ... from the left; the rightmost is 0.
        const LONG answer = i == count - 1 ? 0 : i + 1;
        g_object_set_data(G_OBJECT(gadget), "quillmere-answer", GINT_TO_POINTER(answer));
        g_signal_connect(gadget, "clicked", G_CALLBACK(gadgetClicked), &pending);
        connected.push_back(gadget);
        gtk_box_append(GTK_BOX(gadgets), gadget);
    }
    gtk_box_append(GTK_BOX(content), gadgets);
    gtk_window_set_child(GTK_WINDOW(dialog), content);

    g_signal_connect(dialog, "close-request", G_CALLBACK(closeRequested), &pending);
    GtkEventController *keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(keyPressed), &pending);
    gtk_widget_add_controller(dialog, keys);
    connected.push_back(dialog);
    connected.push_back(keys);

    gtk_window_present(GTK_WINDOW(dialog));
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
