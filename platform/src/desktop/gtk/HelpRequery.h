#pragma once

// GTK asks a widget for its tooltip only as the pointer moves, and each
// window's picture is one widget holding every object, whose help differs
// from object to object. Two ways a tip a person waits for never comes:
// - the pointer comes onto another object with help in one move: GTK hides
//   the tip of the object it left and begins no new one until the pointer
//   moves again;
// - half a second after a tip was hidden (by a key) GTK forgets its tooltip
//   state, and with it a show it had begun for a pointer that came to rest
//   just then.
// This record asks GTK again for the window's picture: at once when the
// pointer comes onto another object with help, and once more a while after
// the pointer came to rest on one (a tip already shown stays as it is).
// A key, a click or the wheel, which hide the tip, and the pointer leaving
// the picture end the asking until the pointer moves again. Only a
// person's moves count: not those GTK makes up itself (no time), as it
// does after a key when the window opened under the pointer, nor one from
// before the key.

#include <gtk/gtk.h>

#include <intuition/classusr.h>

namespace sim::desktop {

class HelpRequery {
public:
    HelpRequery() = default;
    ~HelpRequery();
    HelpRequery(const HelpRequery &) = delete;
    HelpRequery &operator=(const HelpRequery &) = delete;

    // The pointer moved over the picture `area` at the event time `time`,
    // onto an object whose help shows there (`owner`; NULL when none does).
    void moved(GtkWidget *area, Object *owner, guint32 time);
    // A key, a click or the wheel at the event time `time`.
    void stop(guint32 time);
    // The pointer left the picture (or the window closes).
    void left();

private:
    static gboolean askNow(gpointer self);
    static gboolean askSettled(gpointer self);
    void cancel();
    void ask() const;

    GtkWidget *area = nullptr;
    Object *owner = nullptr;
    guint source = 0;
    guint32 stoppedAt = GDK_CURRENT_TIME;
};

}  // namespace sim::desktop
