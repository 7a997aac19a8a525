#pragma once

// Texts with the toolkit's escapes (pens, colours, bold, italic, underline,
// alignment) on the desktop's own widgets: a requester's body and a pop-up
// menu's items show them as the toolkit's own texts do. The labels' texts
// are the texts without the escapes.

#include <string>

#include <gtk/gtk.h>

namespace sim::desktop {

// A vertical box of labels, one a run of lines of one alignment, each
// aligned in the box's width; `align` is the alignment the text starts with.
GtkWidget *escapedText(const std::string &raw, char align);

// Gives the label the text, its lines' styles kept (their alignment is
// the label's own).
void setEscapedText(GtkLabel *label, const std::string &raw);

}  // namespace sim::desktop
