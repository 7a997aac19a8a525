#pragma once

// A window's keyboard control: what becomes of a key that neither the
// active field nor any event handler took, headless (the driver's raw keys)
// and on the desktop alike. Tab and Shift+Tab walk the cycle chain; the
// active object takes its own keys (a list its cursor keys, Return its
// double click; Return or Space press a button, flip a check mark, step a
// cycle gadget; Up and Down move a radio's choice; Left and Right show a
// page group's other tabs; Left and Right move a slider, Shift by larger
// steps); a letter or digit that the active object does not take as typing
// presses the object whose key it is (ControlChars.h); Return that nothing
// else takes clicks the window's default object; other keys are dropped.

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/desktop.h>

namespace sim::desktop {

// The route of a key with the window's keyboard control; None when it
// drops the key.
KeyRoute controlRouteOf(Object *window, const KeyEvent &key);
// Applies a route of controlRouteOf to the window.
void applyControl(Object *window, const KeyEvent &key, KeyRoute route);
// A raw key no handler ate (a release is ignored); true when the control
// took it.
bool rawKeyToControl(Object *window, UWORD code, UWORD qualifier);

}  // namespace sim::desktop
