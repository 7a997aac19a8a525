#pragma once

// A requester's row of gadgets on the desktop and what keys do with it.
// Each gadget's label shows its key (the character after the label's
// underscore) underlined at all times. The dialog opens with no gadget
// focused, so that Return and Space answer nothing until Tab, Shift+Tab or
// a click picks one; the focused gadget is always drawn with the toolkit's
// one-pixel highlight frame. A gadget's key (case ignored, with or without
// Alt) answers with that gadget; a key that marks several gadgets moves
// the focus on among them instead, so that none is answered by chance.

#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace sim::desktop {

class RequesterGadgets {
public:
    // Fills the box with one button a label; `answerOf(i)` is what gadget i
    // answers with.
    RequesterGadgets(GtkWidget *box, const std::vector<std::string> &labels);

    const std::vector<GtkWidget *> &buttons() const { return gadgets; }
    // The answer of a button made here.
    static long answerOf(GtkWidget *button);

    // Called before the dialog is shown and after: the dialog opens with no
    // gadget focused.
    void beforeShown();
    void afterShown(GtkWindow *dialog);

    enum class KeyUse {
        Pass,     // GTK's own handling (Tab moves the focus, Return and
                  // Space press a focused gadget)
        Swallow,  // nothing happens
        Answer,   // `answer` is the requester's answer
    };
    KeyUse key(GtkWindow *dialog, guint keyval, GdkModifierType modifiers, long &answer) const;

private:
    std::vector<GtkWidget *> gadgets;
    std::vector<gunichar> keys;  // lower case; 0 where the label marks none
};

}  // namespace sim::desktop
