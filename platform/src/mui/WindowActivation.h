#pragma once

// Which of an application's open windows is active: the one opened or
// activated last. A window takes the keyboard when it opens; on the
// desktop, the window manager's focus moves it too. Scripts look for the
// objects they name in the active window first.

#include <intuition/classusr.h>

namespace sim::detail {

void windowActivated(Object *win);
// A window that closes or is disposed leaves the order.
void windowGone(Object *win);
// The application's open window active last, or null.
Object *activeWindow(Object *app);

}  // namespace sim::detail
