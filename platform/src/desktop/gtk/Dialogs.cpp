#include "desktop/gtk/Dialogs.h"

#include <vector>

#include "desktop/Dialogs.h"
#include "desktop/gtk/Host.h"
#include "mui/Toolkit.h"
#include "render/ScreenBoxes.h"

namespace sim::desktop {

void installDialogs()
{
    installScreenBoxes();
    installRequesters();
    installPopupMenus();
    installFileChooser();
    installClipboardOffer();
    installDisplayLoss();
}

void uninstallDialogs()
{
    // Dialogs fall back to the driver's queues, the screen boxes to the
    // headless picture; open file choosers go with the display.
    standin::desktop::setDialogHost({});
    detail::setScreenHost({});
    forgetFileChoosers();
}

GtkWindow *hostWindowFor(Object *obj, Object **toolkitWindow)
{
    if (!obj) {
        return nullptr;
    }
    Object *win = detail::isA(obj, MUIC_Window) ? obj : detail::windowObjectOf(obj);
    if (GtkWindow *shown = win ? hostWindowOf(win) : nullptr) {
        if (toolkitWindow) {
            *toolkitWindow = win;
        }
        return shown;
    }
    // Without a window of its own, the application's window active last:
    // where the person is (a requester the Scan window asks for goes over
    // the Scan window, not over the application's first window).
    Object *app = detail::isA(obj, MUIC_Application) ? obj : detail::applicationOf(obj);
    Object *active = app ? lastActiveWindow(app) : nullptr;
    if (GtkWindow *shown = active ? hostWindowOf(active) : nullptr) {
        if (toolkitWindow) {
            *toolkitWindow = active;
        }
        return shown;
    }
    return nullptr;
}

GtkWidget *pictureOf(GtkWindow *window)
{
    if (!window) {
        return nullptr;
    }
    // Depth first: the window's only drawing area.
    std::vector<GtkWidget *> pending {GTK_WIDGET(window)};
    while (!pending.empty()) {
        GtkWidget *widget = pending.back();
        pending.pop_back();
        if (GTK_IS_DRAWING_AREA(widget)) {
            return widget;
        }
        for (GtkWidget *child = gtk_widget_get_last_child(widget); child; child = gtk_widget_get_prev_sibling(child)) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace sim::desktop
