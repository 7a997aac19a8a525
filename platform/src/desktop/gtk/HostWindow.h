#pragma once

// One desktop window showing one toolkit window.

#include <map>
#include <string>

#include <gtk/gtk.h>

#include <intuition/classusr.h>

#include <standin/desktop.h>

#include "desktop/ClickCounter.h"
#include "desktop/gtk/HelpRequery.h"

namespace sim::desktop {

class HostWindow {
public:
    explicit HostWindow(Object *win) : object(win), pointer(win) {}
    ~HostWindow();
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // Hides and destroys the GTK window (the toolkit window closed).
    void close();
    // A menu, item or the strip changed: the bar's states follow.
    void menuChanged(Object *obj);

    Object *object;
    GtkWindow *window = nullptr;
    GtkWidget *scroller = nullptr;
    GtkWidget *area = nullptr;
    GtkWidget *menuBar = nullptr;
    GSimpleActionGroup *actions = nullptr;
    // The actions of the menu items, by item.
    std::map<Object *, GSimpleAction *> itemActions;
    std::string menuSignature;
    // The bar was made ahead of the window, which has not taken it yet.
    bool menuBarPrepared = false;
    PointerInput pointer;
    ClickCounter clicks;
    HelpRequery help;
    double pointerX = 0, pointerY = 0;
    LONG minWidth = 0, minHeight = 0;  // the picture's size request
    LONG maxWidth = 0, maxHeight = 0;  // the toolkit window's largest size
};

}  // namespace sim::desktop
