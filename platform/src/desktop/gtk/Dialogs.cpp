#include "desktop/gtk/Dialogs.h"

#include <standin/inspector.h>

#include "desktop/gtk/Host.h"
#include "mui/Toolkit.h"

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
    Object *app = detail::isA(obj, MUIC_Application) ? obj : detail::applicationOf(obj);
    if (!app) {
        return nullptr;
    }
    for (Object *other : Inspector().windows(app)) {
        if (GtkWindow *shown = hostWindowOf(other)) {
            if (toolkitWindow) {
                *toolkitWindow = other;
            }
            return shown;
        }
    }
    return nullptr;
}

}  // namespace sim::desktop
