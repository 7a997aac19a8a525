/*
 * Decides whether this process shows real windows and, if so, loads the desktop host library and
 * calls it through entry points looked up by name. startIfWanted sets the started flag that
 * running, prepareWindow and stop depend on. stop clears the flag but keeps the library handle, so
 * a later start goes straight to the host's start function.
 */
#include "desktop/Desktop.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <dlfcn.h>

#include "render/Measure.h"

namespace standin::desktop {

namespace {

Mode currentMode = Mode::Automatic;
bool started = false;
bool headless = false;
void *hostLibrary = nullptr;

bool displayNamed()
{
    // A variable that is set but empty counts as no display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

// The host library lies beside this one.
std::string hostLibraryPath()
{
    Dl_info info {};
    // Looking up this function's own address yields the path of the binary that contains it; if
    // that fails, the bare name leaves the search to dlopen.
    if (dladdr(reinterpret_cast<void *>(&hostLibraryPath), &info) == 0 || !info.dli_fname) {
        return "libplatform_desktop.so";
    }
    std::string path = info.dli_fname;
    const size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "libplatform_desktop.so";
}

}  // namespace

void setMode(Mode mode)
{
    currentMode = mode;
}

Mode mode()
{
    return currentMode;
}

bool startIfWanted(bool scriptGiven)
{
    if (started) {
        return true;
    }
    // Mode::Display starts the host even when a script is given; Automatic gives way to the
    // script.
    const bool wanted = currentMode == Mode::Display || (currentMode == Mode::Automatic && !scriptGiven);
    if (!wanted || !displayNamed()) {
        return false;
    }
    sim::detail::finishRenderModulePreload();
    if (!hostLibrary) {
        hostLibrary = dlopen(hostLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!hostLibrary) {
            std::cerr << "desktop: " << dlerror() << "; running without windows" << std::endl;
            return false;
        }
    }
    auto start = reinterpret_cast<bool (*)()>(dlsym(hostLibrary, "quillmere_desktop_start"));
    // A missing start symbol or a start that fails both leave started false, so a later call can
    // try again.
    started = start && start();
    // The library stays loaded: GTK is initialised once a process.
    return started;
}

bool running()
{
    return started;
}

void prepareWindow(Object *win)
{
    if (!started) {
        return;
    }
    if (auto prepare = reinterpret_cast<void (*)(Object *)>(dlsym(hostLibrary, "quillmere_desktop_prepare_window"))) {
        prepare(win);
    }
}

void stayHeadless()
{
    headless = true;
}

bool headlessForGood()
{
    return headless && !started;
}

void stop()
{
    if (!started) {
        return;
    }
    if (auto stopHost = reinterpret_cast<void (*)()>(dlsym(hostLibrary, "quillmere_desktop_stop"))) {
        stopHost();
    }
    started = false;
}

}  // namespace standin::desktop
