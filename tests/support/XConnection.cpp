#include "XConnection.hpp"

#include <cstdlib>

#include <unistd.h>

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
    if (XGetWindowProperty(d, w, netName, 0, 1 << 16, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    if (!name.empty()) return name;
    char* plain = nullptr;
    if (XFetchName(d, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

std::string onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        const std::size_t colon = dirs.find(':', at);
        const std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return "";
}

}  // namespace xtest
