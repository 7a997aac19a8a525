/*
 * Opens X connections for the desktop test helpers and reads window titles over them. Opening one
 * also sets Xlib's error handler for the whole process, so a call on a vanished window returns a
 * failure value instead of ending the test.
 */
#include "XConnection.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace xtest {

namespace {

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

DisplayHandle openDisplay(const std::string& name)
{
    XSetErrorHandler(ignoreXError);
    return DisplayHandle(XOpenDisplay(name.c_str()));
}

std::string windowName(Display* d, Window w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // A property of another type succeeds without data.
    if (XGetWindowProperty(d, w, netName, 0, 1 << 16, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    if (!name.empty()) return name;
    // Reached when the UTF-8 title is missing or empty.
    char* plain = nullptr;
    if (XFetchName(d, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

}  // namespace xtest
