#pragma once

// A window's keyed objects: a letter or digit that the active object does
// not take as typing, and that an enabled, visible button or check mark
// has as its ControlChar (the character after the underscore of its label;
// case ignored, with or without Alt), presses and releases that object as
// a click does. Where several such objects share the key, it makes the
// next of them active instead, so that a person sees which one Return or
// Space will press and none is pressed by chance.

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/desktop.h>

namespace sim::desktop {

// Whether the key is a keyed object's key in the window.
bool takesControlChar(Object *window, const KeyEvent &key);
// Presses the object the key marks (or moves the active object on among
// several).
void applyControlChar(Object *window, const KeyEvent &key);
// The key as its character without Alt (the keymap gives Alt with a
// letter another character); unchanged for other keys.
KeyEvent withoutAlt(const KeyEvent &key, UWORD code, UWORD qualifier);

}  // namespace sim::desktop
