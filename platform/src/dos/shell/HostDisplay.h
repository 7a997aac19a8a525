#ifndef STANDIN_DOS_SHELL_HOSTDISPLAY_H
#define STANDIN_DOS_SHELL_HOSTDISPLAY_H

// Whether the host programs the shell starts can show a window: the X
// display named by DISPLAY opens, or the Wayland compositor's socket named by
// WAYLAND_DISPLAY takes a connection. Without either variable there is none.

namespace standin::shell {

bool hostDisplayOpens();

}  // namespace standin::shell

#endif
