#ifndef QUILLMERE_TESTS_SUPPORT_XCONNECTION_HPP
#define QUILLMERE_TESTS_SUPPORT_XCONNECTION_HPP

// What the desktop test helpers share when they talk to the test's own X
// server: a connection that closes itself, a window's title, and a program
// on PATH (OnPath.hpp). Only the helpers' sources include this (Xlib names
// its own Window and Screen).

#include <memory>
#include <string>

#include <X11/Xlib.h>

#include "OnPath.hpp"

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

}  // namespace xtest

#endif
