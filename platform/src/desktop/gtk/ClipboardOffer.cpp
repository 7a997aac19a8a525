// Text written to clipboard.device's first unit is also offered on the
// desktop's clipboard, so that a copied commit hash can be pasted anywhere.
// The device may be written from any task; GTK is only touched on the GUI
// task, through GLib's default context (which that task owns).

#include <string>

#include "desktop/Dialogs.h"
#include "desktop/gtk/Dialogs.h"

namespace sim::desktop {

namespace {

gboolean offerNow(gpointer data)
{
    const auto *text = static_cast<const std::string *>(data);
    GdkDisplay *display = gdk_display_get_default();
    if (display && !displayLost()) {
        gdk_clipboard_set_text(gdk_display_get_clipboard(display), text->c_str());
    }
    return G_SOURCE_REMOVE;
}

void dropText(gpointer data)
{
    delete static_cast<std::string *>(data);
}

void offer(const std::string &text)
{
    // Runs at once on the GUI task; from another task, at its next wake-up.
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, offerNow, new std::string(text), dropText);
}

}  // namespace

void installClipboardOffer()
{
    standin::desktop::DialogHost host = standin::desktop::dialogHost();
    host.clipboardText = offer;
    standin::desktop::setDialogHost(host);
}

}  // namespace sim::desktop
