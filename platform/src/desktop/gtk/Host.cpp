#include "desktop/gtk/Host.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include <poll.h>

#include <proto/exec.h>
#include <standin/desktop.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/HostWindow.h"
#include "desktop/gtk/MenuBar.h"
#include "desktop/gtk/SolidMenus.h"
#include "desktop/gtk/XlibGlue.h"
#include "exec/Tasks.h"
#include "exec/WorkWhileWaiting.h"
#include "mui/Toolkit.h"
#include "mui/WindowActivation.h"
#include "render/Layout.h"
#include "render/Paint.h"
#include "render/ScreenBoxes.h"
#include "render/WindowSurface.h"

namespace sim::desktop {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

struct HostState {
    bool running = false;
    std::map<Object *, std::unique_ptr<HostWindow>> windows;
    // Windows not open yet whose menu bar was made ahead (while the program
    // waited for git), taken by their opening.
    std::map<Object *, std::unique_ptr<HostWindow>> prepared;
    // The open windows, the one active last at the end.
    std::vector<Object *> activation;
    // Windows closed while one of their handlers may still run (a double
    // click that closes its window): freed by the next pump, outside GTK.
    std::vector<std::unique_ptr<HostWindow>> closed;
    std::exception_ptr pending;
    Object *waitingApp = nullptr;  // the application whose Wait sees GLib
    Clock::time_point lastTick;
    bool clockStarted = false;
    // GLib's descriptors between a wait's prepare and its check.
    std::vector<GPollFD> pollFds;
    gint maxPriority = 0;
    bool pumping = false;
    // GLib's events taken while the GUI task is blocked on a command's
    // output (the application asleep): a person's input is dropped.
    bool paintingOnly = false;
    GdkCursor *busy = nullptr;
};

HostState &state()
{
    static auto *s = new HostState;
    return *s;
}

void activated(Object *win)
{
    std::vector<Object *> &order = state().activation;
    order.erase(std::remove(order.begin(), order.end(), win), order.end());
    order.push_back(win);
    // The toolkit's own record: scripts look into the active window first.
    windowActivated(win);
}

// ---- GTK's events, each run guarded

KeyEvent keyEventOf(guint keyval, GdkModifierType modifiers)
{
    KeyEvent key;
    key.shift = (modifiers & GDK_SHIFT_MASK) != 0;
    key.control = (modifiers & GDK_CONTROL_MASK) != 0;
    key.alt = (modifiers & GDK_ALT_MASK) != 0;
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        key.name = KeyName::Return;
        return key;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
        key.name = KeyName::Tab;
        key.shift = key.shift || keyval == GDK_KEY_ISO_Left_Tab;
        return key;
    case GDK_KEY_BackSpace: key.name = KeyName::Backspace; return key;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: key.name = KeyName::Delete; return key;
    case GDK_KEY_Escape: key.name = KeyName::Escape; return key;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: key.name = KeyName::Left; return key;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: key.name = KeyName::Right; return key;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: key.name = KeyName::Up; return key;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: key.name = KeyName::Down; return key;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: key.name = KeyName::Home; return key;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: key.name = KeyName::End; return key;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: key.name = KeyName::PageUp; return key;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: key.name = KeyName::PageDown; return key;
    default:
        break;
    }
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c >= 0x20 && c != 0x7f) {
        char utf8[8] = {};
        const int n = g_unichar_to_utf8(c, utf8);
        key.name = KeyName::Character;
        key.text.assign(utf8, static_cast<size_t>(n));
    }
    return key;
}

void pasteReceived(GObject *source, GAsyncResult *result, gpointer data)
{
    // The window may have closed meanwhile: it is looked up again.
    auto *win = static_cast<Object *>(data);
    gchar *text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
    if (text) {
        const std::string pasted = text;
        g_free(text);
        if (state().windows.count(win)) {
            guarded([&] { pasteText(win, pasted); });
        }
    }
}

gboolean onKeyPressed(GtkEventControllerKey *controller, guint keyval, guint, GdkModifierType modifiers,
                      gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    // GTK hides the bubble help on any key, even one refused here.
    hw->help.stop(gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(controller)));
    if (state().paintingOnly) {
        return TRUE;
    }
    const KeyEvent key = keyEventOf(keyval, modifiers);
    if (key.name == KeyName::Other) {
        return FALSE;
    }
    // Menu accelerators (F10 ...) stay GTK's; everything else is the toolkit's.
    bool handled = false;
    Object *win = hw->object;
    guarded([&] {
        const KeyResult r = keyPressed(win, key);
        handled = r.handled;
        GdkClipboard *clipboard = gdk_display_get_clipboard(gdk_display_get_default());
        if (r.copy) {
            gdk_clipboard_set_text(clipboard, r.text.c_str());
        }
        if (r.paste) {
            gdk_clipboard_read_text_async(clipboard, nullptr, pasteReceived, win);
        }
    });
    return handled ? TRUE : FALSE;
}

void onKeyReleased(GtkEventControllerKey *, guint keyval, guint, GdkModifierType modifiers, gpointer data)
{
    if (state().paintingOnly) {
        return;
    }
    auto *hw = static_cast<HostWindow *>(data);
    const KeyEvent key = keyEventOf(keyval, modifiers);
    if (key.name != KeyName::Other) {
        guarded([&] { keyReleased(hw->object, key); });
    }
}

void onPressed(GtkGestureClick *gesture, int clicks, double x, double y, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    const guint32 time = gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(gesture));
    hw->help.stop(time);
    if (state().paintingOnly) {
        return;
    }
    const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
    const GdkModifierType mods = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(gesture));
    // The gesture counts a double click by a timer in the main loop, which
    // runs out while the program works through the first click (a slow
    // diff); the count by the events' own times holds whatever the pace.
    int presses = clicks;
    if (time != GDK_CURRENT_TIME) {
        int interval = 400, distance = 5;
        g_object_get(gtk_widget_get_settings(hw->area), "gtk-double-click-time", &interval,
                     "gtk-double-click-distance", &distance, nullptr);
        presses = hw->clicks.press(time, x, y, button, interval, distance);
    }
    gtk_widget_grab_focus(hw->area);
    guarded([&] {
        if (button == GDK_BUTTON_PRIMARY) {
            hw->pointer.press(static_cast<LONG>(x), static_cast<LONG>(y), presses, (mods & GDK_SHIFT_MASK) != 0,
                              (mods & GDK_CONTROL_MASK) != 0);
        } else if (button == GDK_BUTTON_SECONDARY) {
            Object *owner = nullptr;
            if (Object *menu = contextMenuAt(hw->object, static_cast<LONG>(x), static_cast<LONG>(y), owner)) {
                if (Inspector().reachable(owner)) {
                    DoMethod(menu, MUIM_Menustrip_Popup, reinterpret_cast<IPTR>(owner), 0, static_cast<IPTR>(x),
                             static_cast<IPTR>(y));
                }
            }
        }
    });
}

void onReleased(GtkGestureClick *gesture, int, double x, double y, gpointer data)
{
    if (state().paintingOnly) {
        return;
    }
    auto *hw = static_cast<HostWindow *>(data);
    if (gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture)) != GDK_BUTTON_PRIMARY) {
        return;
    }
    guarded([&] { hw->pointer.release(static_cast<LONG>(x), static_cast<LONG>(y)); });
}

void onClickCancelled(GtkGesture *, GdkEventSequence *, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    guarded([&] { hw->pointer.cancel(); });
}

// Bubble help: GTK asks once the pointer has rested on the picture (about
// half a second) and hides the tip when the pointer leaves the object's box
// or a key is pressed; the window's HelpRequery asks GTK again where its
// own handling of the moves would not (HelpRequery.h).
gboolean onQueryTooltip(GtkWidget *, int x, int y, gboolean keyboard, GtkTooltip *tooltip, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    if (keyboard) {
        return FALSE;
    }
    std::string help;
    Object *owner = nullptr;
    guarded([&] { help = shortHelpAt(hw->object, x, y, owner); });
    if (help.empty() || !owner) {
        return FALSE;
    }
    const Box box = Inspector().box(owner);
    const GdkRectangle area = {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.width),
                               static_cast<int>(box.height)};
    gtk_tooltip_set_text(tooltip, help.c_str());
    gtk_tooltip_set_tip_area(tooltip, &area);
    return TRUE;
}

void onMotion(GtkEventControllerMotion *motion, double x, double y, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    hw->pointerX = x;
    hw->pointerY = y;
    auto *controller = GTK_EVENT_CONTROLLER(motion);
    const guint32 time = gtk_event_controller_get_current_event_time(controller);
    // GTK shows no bubble help while a button is held.
    const guint buttons = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;
    if ((gtk_event_controller_get_current_event_state(controller) & buttons) != 0) {
        hw->help.stop(time);
    } else {
        Object *owner = nullptr;
        guarded([&] { shortHelpAt(hw->object, static_cast<LONG>(x), static_cast<LONG>(y), owner); });
        hw->help.moved(hw->area, owner, time);
    }
    if (hw->pointer.holding() && !state().paintingOnly) {
        guarded([&] { hw->pointer.motion(static_cast<LONG>(x), static_cast<LONG>(y)); });
    }
}

void onLeave(GtkEventControllerMotion *, gpointer data)
{
    static_cast<HostWindow *>(data)->help.left();
}

gboolean onScroll(GtkEventControllerScroll *controller, double dx, double dy, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    hw->help.stop(gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(controller)));
    // Shift turns the wheel sideways, as a horizontal wheel scrolls.
    const bool shift = (gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller)) &
                        GDK_SHIFT_MASK) != 0;
    if (state().paintingOnly) {
        return TRUE;
    }
    const double sideways = shift ? dx + dy : dx;
    const double down = shift ? 0 : dy;
    guarded([&] {
        const auto x = static_cast<LONG>(hw->pointerX);
        const auto y = static_cast<LONG>(hw->pointerY);
        if (down != 0) {
            hw->pointer.wheel(x, y, down);
        }
        if (sideways != 0) {
            hw->pointer.wheelSideways(x, y, sideways);
        }
    });
    return TRUE;
}

gboolean onCloseRequest(GtkWindow *, gpointer data)
{
    if (state().paintingOnly) {
        return TRUE;  // refused, as while the application sleeps
    }
    auto *hw = static_cast<HostWindow *>(data);
    // The toolkit's close request: the program decides what follows.
    guarded([&] { Driver().closeWindow(hw->object); });
    return TRUE;
}

void onResize(GtkDrawingArea *, int width, int height, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    guarded([&] { Renderer().resize(hw->object, width, height); });
    // The new size is drawn in this frame, not when the toolkit next
    // reports a change.
    gtk_widget_queue_draw(hw->area);
    // The maximum goes out with GDK's own size hints (XlibGlue); a window
    // manager that still makes a maximised window larger than the toolkit
    // window can grow (hints it read without the maximum) has the
    // maximising undone.
    const bool tooWide = hw->maxWidth > 0 && width > hw->maxWidth;
    const bool tooTall = hw->maxHeight > 0 && height > hw->maxHeight;
    if ((tooWide || tooTall) && gtk_window_is_maximized(hw->window)) {
        gtk_window_unmaximize(hw->window);
    }
}

void onActiveChanged(GtkWindow *window, GParamSpec *, gpointer data)
{
    if (gtk_window_is_active(window)) {
        activated(static_cast<HostWindow *>(data)->object);
    }
}

// A window that opens takes the keyboard focus once it is on the screen:
// a window manager does not always give it to a new window, and without
// one it would stay with the root window.
void onMapped(GdkSurface *surface, GParamSpec *, gpointer)
{
    if (gdk_surface_get_mapped(surface)) {
        xlib::takeFocus(surface);
    }
}

void draw(GtkDrawingArea *, cairo_t *cr, int width, int height, gpointer data)
{
    auto *hw = static_cast<HostWindow *>(data);
    cairo_set_source_rgb(cr, colours::window.r, colours::window.g, colours::window.b);
    cairo_paint(cr);
    guarded([&] {
        cairo_surface_t *surface = windowSurface(hw->object);
        if (!surface) {
            return;
        }
        // The headless picture's menu bar is left out: GTK shows the menus.
        const LONG bar = Renderer().menuBarHeight(hw->object);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, surface, 0, -bar);
        cairo_paint(cr);
    });
}

// ---- windows

std::string windowTitle(Object *win)
{
    const std::string title = readText(win, MUIA_Window_Title);
    return Inspector::plainText(title);
}

// The desktop window is never smaller than the toolkit window's minimum
// (plus the menu bar): the size request becomes the window's minimum size,
// which the window manager holds to. Nor is it larger than the toolkit
// window's maximum: GTK has no maximum of its own, so the window's size
// hints get one, as far beyond the minimum GTK writes there (menu bar and
// frame included) as the toolkit window can grow. The limits follow the
// last layout.
void addMaximum(HostWindow *w)
{
    if (!w->window) {
        return;
    }
    if (GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(w->window))) {
        xlib::limitGrowth(surface, w->maxWidth - w->minWidth, w->maxHeight - w->minHeight);
    }
}

void followLimits(HostWindow *w)
{
    LONG minW = 0;
    LONG minH = 0;
    LONG maxW = 0;
    LONG maxH = 0;
    if (!windowLimits(w->object, minW, minH, maxW, maxH)) {
        return;
    }
    if (minW != w->minWidth || minH != w->minHeight) {
        w->minWidth = minW;
        w->minHeight = minH;
        gtk_widget_set_size_request(w->scroller, minW, minH);
    }
    if (maxW != w->maxWidth || maxH != w->maxHeight) {
        w->maxWidth = maxW;
        w->maxHeight = maxH;
        // A window that cannot grow at all is not resizable for GTK: GDK's
        // own size hints then hold the maximum from the first map on, and
        // the window manager offers no maximising.
        gtk_window_set_resizable(w->window, maxW > minW || maxH > minH);
        addMaximum(w);
    }
}

// The busy pointer over the window while its application sleeps. Set on
// the GTK window, which every widget inside inherits, and sent at once:
// the GUI task goes on to wait for a command.
void showSleep(HostWindow *w)
{
    HostState &s = state();
    Object *app = applicationOf(w->object);
    const bool asleep = app && appSleeping(app);
    if (asleep && !s.busy) {
        s.busy = gdk_cursor_new_from_name("wait", nullptr);
    }
    gtk_widget_set_cursor(GTK_WIDGET(w->window), asleep ? s.busy : nullptr);
}

void sleepChanged(Object *app)
{
    for (auto &[win, hw] : state().windows) {
        if (hw->window && applicationOf(win) == app) {
            showSleep(hw.get());
        }
    }
    if (GdkDisplay *display = gdk_display_get_default()) {
        gdk_display_flush(display);
    }
}

void openHostWindow(Object *win)
{
    HostState &s = state();
    if (s.windows.count(win)) {
        return;
    }
    // The window it came from: the application's window active last.
    Object *from = lastActiveWindow(applicationOf(win));
    std::unique_ptr<HostWindow> hw;
    if (auto made = s.prepared.find(win); made != s.prepared.end()) {
        hw = std::move(made->second);
        s.prepared.erase(made);
    } else {
        hw = std::make_unique<HostWindow>(win);
    }
    HostWindow *w = hw.get();
    s.windows[win] = std::move(hw);
    activated(win);

    w->window = GTK_WINDOW(gtk_window_new());
    g_object_ref_sink(w->window);
    gtk_window_set_title(w->window, windowTitle(win).c_str());
    // A new window opens over the window it came from, where the window
    // manager places it (transient windows go over their parent).
    if (GtkWindow *parent = from ? hostWindowOf(from) : nullptr) {
        gtk_window_set_transient_for(w->window, parent);
    }

    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (GtkWidget *bar = createMenuBar(w)) {
        gtk_box_append(GTK_BOX(box), bar);
    }
    w->scroller = gtk_scrolled_window_new();
    gtk_widget_set_vexpand(w->scroller, TRUE);
    gtk_widget_set_hexpand(w->scroller, TRUE);
    w->area = gtk_drawing_area_new();
    gtk_widget_set_focusable(w->area, TRUE);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(w->area), draw, w, nullptr);
    gtk_widget_set_has_tooltip(w->area, TRUE);
    g_signal_connect(w->area, "query-tooltip", G_CALLBACK(onQueryTooltip), w);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(w->scroller), w->area);
    gtk_box_append(GTK_BOX(box), w->scroller);
    gtk_window_set_child(w->window, box);

    // The window opens at the toolkit window's size, within the screen.
    const Box size = Renderer().windowBox(win);
    followLimits(w);
    int screenW = size.width;
    int screenH = size.height;
    if (GdkDisplay *display = gdk_display_get_default()) {
        GListModel *monitors = gdk_display_get_monitors(display);
        if (g_list_model_get_n_items(monitors) > 0) {
            auto *monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
            GdkRectangle geometry {};
            gdk_monitor_get_geometry(monitor, &geometry);
            screenW = geometry.width;
            screenH = geometry.height;
            g_object_unref(monitor);
        }
    }
    int menuH = 0;
    if (w->menuBar) {
        gtk_widget_measure(w->menuBar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &menuH, nullptr, nullptr);
    }
    gtk_window_set_default_size(w->window, std::min<int>(size.width, screenW),
                                std::min<int>(size.height + menuH, screenH));

    g_signal_connect(w->window, "close-request", G_CALLBACK(onCloseRequest), w);
    g_signal_connect(w->window, "notify::is-active", G_CALLBACK(onActiveChanged), w);
    g_signal_connect(w->area, "resize", G_CALLBACK(onResize), w);

    GtkGesture *click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
    g_signal_connect(click, "pressed", G_CALLBACK(onPressed), w);
    g_signal_connect(click, "released", G_CALLBACK(onReleased), w);
    g_signal_connect(click, "cancel", G_CALLBACK(onClickCancelled), w);
    gtk_widget_add_controller(w->area, GTK_EVENT_CONTROLLER(click));

    GtkEventController *motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "motion", G_CALLBACK(onMotion), w);
    g_signal_connect(motion, "leave", G_CALLBACK(onLeave), w);
    gtk_widget_add_controller(w->area, motion);

    GtkEventController *scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(scroll, "scroll", G_CALLBACK(onScroll), w);
    gtk_widget_add_controller(w->area, scroll);

    GtkEventController *keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), w);
    g_signal_connect(keys, "key-released", G_CALLBACK(onKeyReleased), w);
    gtk_widget_add_controller(GTK_WIDGET(w->window), keys);

    gtk_widget_realize(GTK_WIDGET(w->window));
    if (GdkSurface *surface = gtk_native_get_surface(GTK_NATIVE(w->window))) {
        g_signal_connect(surface, "notify::mapped", G_CALLBACK(onMapped), nullptr);
    }
    addMaximum(w);
    showSleep(w);
    gtk_window_present(w->window);
    gtk_widget_grab_focus(w->area);
    addMaximum(w);
}

void prepareHostWindow(Object *win)
{
    HostState &s = state();
    if (!s.running || s.windows.count(win) || s.prepared.count(win)) {
        return;
    }
    auto hw = std::make_unique<HostWindow>(win);
    prepareMenuBar(hw.get());
    s.prepared[win] = std::move(hw);
}

void closeHostWindow(Object *win)
{
    HostState &s = state();
    auto it = s.windows.find(win);
    if (it == s.windows.end()) {
        return;
    }
    std::unique_ptr<HostWindow> hw = std::move(it->second);
    s.windows.erase(it);
    s.activation.erase(std::remove(s.activation.begin(), s.activation.end(), win), s.activation.end());
    hw->close();
    s.closed.push_back(std::move(hw));
}

// A window destroyed from outside (`xdotool windowclose`) is taken as its
// close gadget: the GTK window goes (its X window is gone) and the toolkit
// window gets its close request. One the program keeps open (the request
// refused while the application sleeps, or a window that asks first) is
// shown again in a new GTK window by the next pump.
void destroyedOutside(GdkSurface *surface)
{
    HostState &s = state();
    for (auto &[win, hw] : s.windows) {
        if (hw->window && gtk_native_get_surface(GTK_NATIVE(hw->window)) == surface) {
            Object *object = win;
            closeHostWindow(object);
            guarded([object] { Driver().closeWindow(object); });
            if (s.waitingApp) {
                wakeApplication(s.waitingApp);
            }
            return;
        }
    }
    // One of the host's dialogs (a requester, the file chooser): its close
    // button, which answers as the dialog's own does.
    GListModel *toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto *window = static_cast<GtkWindow *>(g_list_model_get_item(toplevels, i));
        const bool destroyed = gtk_native_get_surface(GTK_NATIVE(window)) == surface;
        if (destroyed) {
            gtk_window_close(window);
        }
        g_object_unref(window);
        if (destroyed) {
            return;
        }
    }
}

HostWindow *hostOf(Object *obj)
{
    HostState &s = state();
    if (s.windows.empty() || !obj) {
        return nullptr;
    }
    Object *win = isA(obj, MUIC_Window) ? obj : windowObjectOf(obj);
    const auto it = win ? s.windows.find(win) : s.windows.end();
    return it == s.windows.end() ? nullptr : it->second.get();
}

void invalidated(Object *obj, Change what, ULONG detail)
{
    if (!obj || !state().running || displayLost()) {
        return;
    }
    if (what == Change::WindowOpened && isA(obj, MUIC_Window)) {
        openHostWindow(obj);
        return;
    }
    if (what == Change::WindowClosed && isA(obj, MUIC_Window)) {
        closeHostWindow(obj);
        return;
    }
    if (what == Change::Attribute && detail == MUIA_Application_Sleep && isA(obj, MUIC_Application)) {
        sleepChanged(obj);
        return;
    }
    if (isA(obj, MUIC_Menustrip) || isA(obj, MUIC_Menu) || isA(obj, MUIC_Menuitem)) {
        for (auto &[win, hw] : state().windows) {
            hw->menuChanged(obj);
        }
        return;
    }
    if (HostWindow *hw = hostOf(obj)) {
        if (obj == hw->object && what == Change::Attribute && detail == MUIA_Window_Title) {
            gtk_window_set_title(hw->window, windowTitle(obj).c_str());
        }
        gtk_widget_queue_draw(hw->area);
    }
}

// ---- the pump and the wait

void advanceRealTime()
{
    HostState &s = state();
    const Clock::time_point now = Clock::now();
    if (!s.clockStarted) {
        s.clockStarted = true;
        s.lastTick = now;
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - s.lastTick).count();
    if (ms > 0) {
        s.lastTick += std::chrono::milliseconds(ms);
        advanceClocks(static_cast<ULONG>(ms));
    }
}

void installWaitSource(Object *app);

void pump(Object *app)
{
    HostState &s = state();
    if (!s.running || s.pumping) {
        return;
    }
    if (displayLost()) {
        afterEvents(app);  // GLib is not run again
        return;
    }
    s.pumping = true;
    s.closed.clear();
    if (s.waitingApp != app) {
        installWaitSource(app);
    }
    // Windows opened before the host started.
    for (Object *win : Inspector().windows(app)) {
        if (windowOpen(win) && !s.windows.count(win)) {
            openHostWindow(win);
        }
    }
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    for (auto &[win, hw] : s.windows) {
        followLimits(hw.get());
    }
    s.pumping = false;
    afterEvents(app);
    advanceRealTime();
    if (s.pending) {
        std::exception_ptr e = s.pending;
        s.pending = nullptr;
        std::rethrow_exception(e);
    }
}

// While the application sleeps, the GUI task is mostly blocked reading a
// command's output: GLib's events are taken meanwhile (exec's work while
// blocked), so that its windows are repainted when uncovered or resized
// and the busy pointer shows; a person's input is dropped, as the toolkit
// refuses it while the application sleeps.
void paintWhileBlocked()
{
    HostState &s = state();
    if (!s.running || s.paintingOnly || displayLost()) {
        return;
    }
    const bool asleep = std::any_of(s.windows.begin(), s.windows.end(), [](const auto &shown) {
        Object *app = applicationOf(shown.first);
        return app && appSleeping(app);
    });
    if (!asleep) {
        return;
    }
    s.paintingOnly = true;
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    s.paintingOnly = false;
}

void installWaitSource(Object *app)
{
    HostState &s = state();
    s.waitingApp = app;
    const BYTE bit = appSignalBit(app);
    if (bit < 0) {
        return;
    }
    const ULONG mask = 1UL << bit;
    standin::exec::WaitSource source;
    source.signals = mask;
    source.prepare = [](std::vector<struct pollfd> &fds, int &timeoutMs) {
        HostState &st = state();
        GMainContext *context = g_main_context_default();
        if (g_main_context_prepare(context, &st.maxPriority)) {
            timeoutMs = 0;
        }
        gint glibTimeout = -1;
        st.pollFds.resize(std::max<size_t>(st.pollFds.size(), 16));
        for (;;) {
            const gint n = g_main_context_query(context, st.maxPriority, &glibTimeout, st.pollFds.data(),
                                                static_cast<gint>(st.pollFds.size()));
            if (n <= static_cast<gint>(st.pollFds.size())) {
                st.pollFds.resize(static_cast<size_t>(n));
                break;
            }
            st.pollFds.resize(static_cast<size_t>(n));
        }
        for (const GPollFD &p : st.pollFds) {
            fds.push_back({p.fd, static_cast<short>(p.events), 0});
        }
        auto shorter = [&](int ms) {
            if (ms >= 0 && (timeoutMs < 0 || ms < timeoutMs)) {
                timeoutMs = ms;
            }
        };
        shorter(glibTimeout);
        if (st.waitingApp) {
            // The next timer tick, on real time.
            const LONG tick = msUntilNextTick(st.waitingApp);
            if (tick >= 0) {
                const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - st.lastTick);
                shorter(static_cast<int>(std::max<long long>(0, tick - since.count())));
            }
        }
    };
    source.check = [mask](const struct pollfd *fds, std::size_t count, bool timedOut) -> ULONG {
        HostState &st = state();
        for (std::size_t i = 0; i < count && i < st.pollFds.size(); ++i) {
            st.pollFds[i].revents = static_cast<gushort>(fds[i].revents);
        }
        const gboolean ready = g_main_context_check(g_main_context_default(), st.maxPriority, st.pollFds.data(),
                                                    static_cast<gint>(st.pollFds.size()));
        return ready || timedOut ? mask : 0;
    };
    standin::exec::setWaitSource(FindTask(nullptr), std::move(source));
}

// Makes GSK choose its renderer now, as the environment names it (GSK
// reads the name once, for the first renderer it makes).
void chooseRenderer(GdkDisplay *display)
{
    GdkSurface *probe = gdk_surface_new_toplevel(display);
    if (GskRenderer *renderer = gsk_renderer_new_for_surface(probe)) {
        gsk_renderer_unrealize(renderer);
        g_object_unref(renderer);
    }
    gdk_surface_destroy(probe);
    g_object_unref(probe);
}

// GTK is initialised once a process, on the display named then; a host
// started again after a stop opens the display named at that time and
// makes it GDK's default, which the host's windows and dialogs use.
bool openDisplay()
{
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        // GDK keeps the flags it reads here (no GL: set when the process
        // was loaded, launch/GlOffEnvironment.h) for the displays it opens
        // later, GSK the renderer it chose for its first.
        if (!gtk_init_check() || !gdk_display_get_default()) {
            return false;
        }
        chooseRenderer(gdk_display_get_default());
        return true;
    }
    GdkDisplayManager *manager = gdk_display_manager_get();
    GdkDisplay *display = gdk_display_manager_open_display(manager, nullptr);
    if (!display) {
        return false;
    }
    gdk_display_manager_set_default_display(manager, display);
    return true;
}

}  // namespace

bool startHost()
{
    HostState &s = state();
    if (s.running) {
        return true;
    }
    if (!openDisplay()) {
        return false;
    }
    // The GUI task owns GLib's default context for the whole run, so that
    // wake-ups from other threads reach its Wait.
    if (!g_main_context_acquire(g_main_context_default())) {
        return false;
    }
    s.running = true;
    // The toolkit keeps its observers for the process: added once, they
    // pass nothing on while the host is stopped.
    static const bool observing = [] {
        addInvalidationObserver(invalidated);
        return true;
    }();
    (void)observing;
    setInputPump(pump);
    installDialogs();
    xlib::watchOutsideDestruction(gdk_display_get_default(), destroyedOutside);
    standin::exec::setWorkWhileBlocked(paintWhileBlocked);
    keepMenusSolid(gdk_display_get_default());
    return true;
}

bool hostRunning()
{
    return state().running;
}

GtkWindow *hostWindowOf(Object *window)
{
    const auto it = state().windows.find(window);
    return it == state().windows.end() ? nullptr : it->second->window;
}

Object *toolkitWindowOf(GtkWindow *window)
{
    for (auto &[win, hw] : state().windows) {
        if (hw->window == window) {
            return win;
        }
    }
    return nullptr;
}

Object *lastActiveWindow(Object *app)
{
    const std::vector<Object *> &order = state().activation;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Only windows still shown are looked into.
        if (hostWindowOf(*it) && (!app || applicationOf(*it) == app)) {
            return *it;
        }
    }
    return nullptr;
}

void guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        HostState &s = state();
        if (!s.pending) {
            s.pending = std::current_exception();
        }
        // The application's next input call rethrows it at once.
        if (s.waitingApp) {
            wakeApplication(s.waitingApp);
        }
    }
}

bool runNestedLoop(const std::function<bool()> &done)
{
    while (true) {
        // The boxes are not asked of a display that went away meanwhile.
        if (displayLost()) {
            return false;
        }
        detail::refreshScreenBoxes();
        if (done()) {
            return true;
        }
        g_main_context_iteration(nullptr, TRUE);
    }
}

void refocus(Object *window)
{
    if (GtkWindow *w = hostWindowOf(window)) {
        gtk_window_present(w);
        if (HostWindow *hw = hostOf(window)) {
            gtk_widget_grab_focus(hw->area);
        }
    }
}

void wakeApplication(Object *app)
{
    const BYTE bit = appSignalBit(app);
    if (bit >= 0) {
        SetSignal(1UL << bit, 1UL << bit);
    }
}

void stopHost()
{
    HostState &s = state();
    if (!s.running) {
        return;
    }
    while (!s.windows.empty()) {
        closeHostWindow(s.windows.begin()->first);
    }
    s.closed.clear();
    s.prepared.clear();
    setInputPump({});
    standin::exec::setWorkWhileBlocked({});
    standin::exec::setWaitSource(FindTask(nullptr), {});
    uninstallDialogs();
    s.activation.clear();
    s.waitingApp = nullptr;
    s.pending = nullptr;
    s.clockStarted = false;
    s.pollFds.clear();
    if (s.busy) {
        g_object_unref(s.busy);
        s.busy = nullptr;
    }
    s.running = false;
    // The windows' destruction runs in GLib's loop; the connection closes
    // once nothing of it is left.
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    if (GdkDisplay *display = gdk_display_get_default()) {
        gdk_display_close(display);
    }
    g_main_context_release(g_main_context_default());
}

}  // namespace sim::desktop

extern "C" __attribute__((visibility("default"))) bool quillmere_desktop_start()
{
    return sim::desktop::startHost();
}

extern "C" __attribute__((visibility("default"))) void quillmere_desktop_prepare_window(Object *win)
{
    sim::desktop::prepareHostWindow(win);
}

extern "C" __attribute__((visibility("default"))) void quillmere_desktop_stop()
{
    sim::desktop::stopHost();
}
