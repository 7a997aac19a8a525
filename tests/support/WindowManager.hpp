#pragma once

// A window manager (openbox) on a test's own X server, for tests of what a
// window manager does with the program's windows (maximising, placing,
// focus), and the requests a person makes through it. Stopped when the
// object ends.
//
//   XServer x;
//   WindowManager wm(x);
//   ASSERT_TRUE(wm.running()) << wm.failure();
//   wm.requestMaximised(window, true);

#include <string>
#include <vector>

#include <sys/types.h>

#include "DesktopWaits.hpp"

class XServer;

class WindowManager {
public:
    explicit WindowManager(const XServer& server);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return pid_ > 0 && failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // Asks the window manager to maximise the window (both ways), or to
    // bring it back, as its title bar's button does (_NET_WM_STATE).
    bool requestMaximised(unsigned long window, bool on) const;
    // Whether the window manager shows the window maximised either way.
    bool maximised(unsigned long window) const;
    // The window's size, as the window manager has made it.
    bool size(unsigned long window, int& width, int& height) const;
    // Where the window's top-left corner is on the screen.
    bool position(unsigned long window, int& x, int& y) const;
    // The window the given one is transient for (WM_TRANSIENT_FOR), or 0.
    unsigned long transientFor(unsigned long window) const;
    // The program's windows whose title is the text, wherever the window
    // manager's frames hold them.
    std::vector<unsigned long> windowsNamed(const std::string& title) const;

    // Waits until the window manager has dealt with everything the server
    // sent it before the call: a click on a window it frames reaches the
    // window only once the window manager has seen it (it holds the pointer
    // meanwhile, and keys typed then overtake the click). False when it did
    // not answer in time.
    bool caughtUp(int timeoutMs = desktopwaits::StepMs) const;

    // Holds the window manager still while it lives, as a machine too busy
    // to run it does: what the window manager intercepts waits until then.
    //
    //   std::optional<WindowManager::Stall> stall(std::in_place, wm);
    class Stall {
    public:
        explicit Stall(const WindowManager& wm);
        ~Stall();
        Stall(const Stall&) = delete;
        Stall& operator=(const Stall&) = delete;

    private:
        pid_t pid_;
    };

private:
    std::string display_;
    pid_t pid_ = -1;
    std::string failure_;
};
