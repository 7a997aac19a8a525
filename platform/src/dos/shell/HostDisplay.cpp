/*
 * Finds out whether a window could be shown by really connecting, since a variable may name a
 * display that is gone. The Wayland socket is tried first, and X when that fails; either
 * connection is closed at once. The variables are read anew at each call.
 */
#include "dos/shell/HostDisplay.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace standin::shell {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Xlib is loaded for the check alone, not with the program: most runs
// never start a host program.
bool xDisplayOpens(const std::string& name)
{
    // Loaded at the first call and kept; a failed load is remembered too, and not tried again.
    static void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    const auto openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(library, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(library, "XCloseDisplay"));
    if (openDisplay == nullptr || closeDisplay == nullptr) {
        return false;
    }
    Display* display = openDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    closeDisplay(display);
    return true;
}

// WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR, or a path of its own.
bool waylandSocketAccepts(const std::string& name)
{
    // With XDG_RUNTIME_DIR "/run/user/1000", the name "wayland-0" gives
    // "/run/user/1000/wayland-0".
    const std::string path = name.starts_with("/") ? name : variable("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be absolute and leave room for its closing zero, which the copy below takes
    // along. It holds at least a "/", so front() has a character to read.
    if (path.size() >= sizeof address.sun_path || path.front() != '/') {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

bool hostDisplayOpens()
{
    const std::string x = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    return (!wayland.empty() && waylandSocketAccepts(wayland)) || (!x.empty() && xDisplayOpens(x));
}

}  // namespace standin::shell
