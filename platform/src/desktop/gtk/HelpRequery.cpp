#include "desktop/gtk/HelpRequery.h"

namespace sim::desktop {

namespace {

// After GTK's own wait before a tip (half a second) and its forgetting of
// the last one (half a second after it was hidden), with room to spare.
constexpr guint SettledMs = 600;

}  // namespace

HelpRequery::~HelpRequery()
{
    cancel();
}

void HelpRequery::moved(GtkWidget *onto, Object *helped, guint32 time)
{
    // X event times are milliseconds that wrap around.
    const bool beforeStop = stoppedAt != GDK_CURRENT_TIME && static_cast<gint32>(time - stoppedAt) <= 0;
    if (time == GDK_CURRENT_TIME || beforeStop) {
        return;
    }
    cancel();
    area = onto;
    const bool another = helped && helped != owner;
    owner = helped;
    if (!helped) {
        return;
    }
    // At once runs after GTK has taken this move itself, so that GTK holds
    // the new object's tip area when asked again.
    source = another ? g_idle_add(askNow, this) : g_timeout_add(SettledMs, askSettled, this);
}

void HelpRequery::stop(guint32 time)
{
    cancel();
    if (time != GDK_CURRENT_TIME) {
        stoppedAt = time;
    }
}

void HelpRequery::left()
{
    cancel();
    owner = nullptr;
    area = nullptr;
}

void HelpRequery::cancel()
{
    if (source) {
        g_source_remove(source);
        source = 0;
    }
}

gboolean HelpRequery::askNow(gpointer self)
{
    auto *r = static_cast<HelpRequery *>(self);
    r->ask();
    // GTK may forget the show it begins now as it may one begun by a move.
    r->source = g_timeout_add(SettledMs, askSettled, r);
    return G_SOURCE_REMOVE;
}

gboolean HelpRequery::askSettled(gpointer self)
{
    auto *r = static_cast<HelpRequery *>(self);
    r->source = 0;
    r->ask();
    return G_SOURCE_REMOVE;
}

void HelpRequery::ask() const
{
    // GTK takes it as a move to where the pointer is now, which it checks
    // is over this window's picture.
    if (area) {
        gtk_widget_trigger_tooltip_query(area);
    }
}

}  // namespace sim::desktop
