// A display that goes away ends the program as a quit does. GDK's own Xlib
// I/O-error handler ends the process at once (status 1), so the host puts
// its own in place: the loss is noted, Xlib is let go on with a dead
// connection (its calls then do nothing), and after GLib's events the host
// stops using the display and queues the application's quit, so that the
// program saves what it saves on a quit.

#include <atomic>
#include <iostream>

#include <libraries/mui.h>
#include <proto/exec.h>

#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/Host.h"
#include "desktop/gtk/XlibGlue.h"
#include "exec/Tasks.h"
#include "mui/Toolkit.h"
#include "render/ScreenBoxes.h"

namespace sim::desktop {

namespace {

std::atomic<bool> lost {false};
bool handled = false;

void noteLoss()
{
    lost = true;
}

}  // namespace

void installDisplayLoss()
{
    // A host started again watches its new display from a clean start.
    lost = false;
    handled = false;
    xlib::catchConnectionLoss(gdk_display_get_default(), noteLoss);
}

bool displayLost()
{
    return lost;
}

void afterEvents(Object *app)
{
    if (!lost) {
        detail::refreshScreenBoxes();
        return;
    }
    if (handled) {
        return;
    }
    handled = true;
    std::cerr << "desktop: the display went away; the program quits" << std::endl;
    // Nothing reaches GTK any more: dialogs fall back to their queues, the
    // wait no longer watches GLib, open file choosers are gone.
    uninstallDialogs();
    standin::exec::setWaitSource(FindTask(nullptr), {});
    if (app && !detail::isDisposed(app)) {
        DoMethod(app, MUIM_Application_ReturnID, static_cast<IPTR>(MUIV_Application_ReturnID_Quit));
        wakeApplication(app);
    }
}

}  // namespace sim::desktop
