#ifndef QUILLMERE_TESTS_SUPPORT_XCONNECTION_HPP
#define QUILLMERE_TESTS_SUPPORT_XCONNECTION_HPP

// What the desktop test helpers share when they talk to the test's own X
// server: a connection that closes itself, a window's title, a program on
// PATH. Only the helpers' sources include this (Xlib names its own Window
// and Screen).

#include <memory>
#include <string>

#include <X11/Xlib.h>

namespace xtest {

struct DisplayCloser {
    void operator()(Display* d) const
    {
        if (d) XCloseDisplay(d);
    }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A connection whose Xlib errors (a window that went away) are answers, not
// reasons to end the test process.
DisplayHandle openDisplay(const std::string& name);

// The window's title as a person reads it (_NET_WM_NAME, else WM_NAME).
std::string windowName(Display* d, Window w);

// The full path of a program on PATH ("" when there is none), found before
// a fork so that the child only calls execve.
std::string onPath(const std::string& name);

}  // namespace xtest

#endif
