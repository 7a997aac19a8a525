#pragma once

// A person's keys in a string gadget or a text editor: the cursor, the
// selection and the text, as the desktop and the driver's raw keys share
// them. A one-line string takes characters, the cursor keys along its line
// and the clipboard's keys; a multi-line one and a text editor also take
// Return (a line feed), the rows' keys and Page Up/Down.

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/desktop.h>

namespace sim::desktop {

// A string or text editor a person can type into now.
bool isEditableField(Object *obj);
// A text editor, or a string in its multi-line mode.
bool isMultiLineField(Object *obj);
// Whether the field takes the key (else it goes on to the window).
bool fieldTakesKey(Object *field, const KeyEvent &key);
// Applies a key the field takes; copy and paste are left to the caller.
KeyResult editField(Object *field, const KeyEvent &key);
// Inserts text at the cursor, over the selection: a one-line string takes
// the first line only, a multi-line field every line (CR LF and CR read as
// line feeds).
void pasteIntoField(Object *field, const std::string &text);

// The key event of a raw key (the up bit ignored) and its qualifiers;
// false for a key that is none of those a field takes.
bool keyEventOfRaw(UWORD code, UWORD qualifier, KeyEvent &key);
// A raw key sent to the window (the driver's key and keys): the window's
// active field takes it when a person's key would go there, with the
// clipboard's unit 0 for copy and paste; true when it did, a release
// included. Other keys go on to the window's event handlers.
bool rawKeyToField(Object *window, UWORD code, UWORD qualifier);

}  // namespace sim::desktop
