/*
 * Runs openbox as a child process on a test's X display and talks to it through X properties and
 * client messages. The constructor forks it, waits until the root window carries the window
 * manager's check property, then proves with a probe window that new windows are managed; a step
 * that fails leaves its reason in failure_. Each query or request opens its own connection from
 * display_, so no Xlib state is kept between calls. The destructor ends and reaps the child by
 * pid_, and a Stall halts and continues it by a copy of that pid.
 */
#include "WindowManager.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "XConnection.hpp"
#include "XServer.hpp"

extern char** environ;

namespace {

using xtest::DisplayHandle;
using xtest::onPath;
using xtest::openDisplay;
using xtest::windowName;

// Searches the tree below w depth first. A window that matches is not searched further, so an
// equally titled window inside it is not reported a second time. depth is the number of further
// levels to enter: with 3, the children of w and three levels below them are looked at.
void collectNamed(Display* d, Window w, const std::string& title, int depth, std::vector<unsigned long>& found)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails when the window went away after its parent listed it; that branch then adds nothing.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        if (windowName(d, children[i]) == title) {
            found.push_back(children[i]);
        } else if (depth > 0) {
            collectNamed(d, children[i], title, depth - 1, found);
        }
    }
    if (children) XFree(children);
}

// Whether a window manager has taken the screen (its check window is set).
bool managed(const std::string& display)
{
    DisplayHandle d = openDisplay(display);
    if (!d) return false;
    const Atom check = XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading a property that is not there succeeds too, with no items, so the count decides and
    // not the return value alone.
    const bool set = XGetWindowProperty(d.get(), DefaultRootWindow(d.get()), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     data && count == 1;
    if (data) XFree(data);
    return set;
}

// Whether the window manager's list of clients holds the window.
bool listed(Display* d, Window w)
{
    const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length is in units of 32 bits, one window each: the first 1024 clients are looked at.
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 1024, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands out 32-bit items as an array of longs, also where a long has 64 bits, so the
        // data must not be read as uint32_t.
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) found = found || windows[i] == w;
    }
    if (data) XFree(data);
    return found;
}

// openbox names itself the window manager before its start-up is done, and
// a window mapped meanwhile may never be managed (it stays unmapped): a
// probe window is mapped until openbox takes it into its frame, then
// destroyed again, and the screen is the tests' once openbox let it go.
bool takesWindows(const std::string& display)
{
    DisplayHandle d = openDisplay(display);
    if (!d) return false;
    const Window probe = XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 10, 10, 0, 0, 0);
    // It takes no keyboard focus: the focus stays as the tests find it.
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(d.get(), probe, &hints);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool managed = false;
    // The probe is mapped again every 250 ms, since a request made too early may have had no
    // effect; in between, the client list is read every 5 ms. Twenty seconds allow about 80 tries.
    while (!managed && std::chrono::steady_clock::now() < end) {
        XMapWindow(d.get(), probe);
        XSync(d.get(), False);
        const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (!managed && std::chrono::steady_clock::now() < retry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            managed = listed(d.get(), probe);
        }
    }
    XDestroyWindow(d.get(), probe);
    XSync(d.get(), False);
    // A test that lists windows should not find the probe, so this waits until it has left the
    // client list. The deadline is the one from above: when the probe was never taken, the wait
    // ends at once.
    while (listed(d.get(), probe) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return managed;
}

}  // namespace

WindowManager::WindowManager(const XServer& server) : display_(server.display())
{
    // Both checks come before the fork: when one fails, pid_ stays -1 and the destructor has
    // nothing to end.
    const std::string openbox = onPath("openbox");
    if (openbox.empty()) {
        failure_ = "openbox is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    if (!server.running()) {
        failure_ = "no X server";
        return;
    }
    // The child gets this process's environment with DISPLAY replaced; an inherited entry is left
    // out so that two do not stand side by side. envp and argv point into the strings of env and
    // words, which must not change once the pointers are taken. All of it is built before the fork
    // because it allocates memory.
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display_);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {openbox, "--sm-disable"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Taken before the fork so that the child can compare it with its own parent.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here: the test may have threads.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers a parent that ends after prctl; one that ended between fork and
        // prctl is noticed here, as the child then has another parent.
        if (::getppid() != parent) ::_exit(127);
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::setpgid(0, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) {
        failure_ = std::string("fork: ") + std::strerror(errno);
        return;
    }
    pid_ = pid;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!managed(display_)) {
        int status = 0;
        // The child has ended and is reaped by this call. Its pid may be given to another process
        // from now on, so pid_ is reset before the destructor could signal it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            failure_ = "openbox ended at start";
            return;
        }
        if (std::chrono::steady_clock::now() > end) {
            // pid_ is kept here: running() is false because of the failure text, and the
            // destructor still ends the process.
            failure_ = "openbox did not take the screen";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!takesWindows(display_)) {
        failure_ = "openbox does not manage windows";
    }
}

WindowManager::~WindowManager()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Asks with SIGTERM first and looks every 5 ms whether the child is reaped; after five seconds
    // SIGKILL follows, and the last waitpid may block because that signal cannot be held off. A
    // child still halted by a Stall does not act on SIGTERM, so it goes the long way.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool WindowManager::requestMaximised(unsigned long window, bool on) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d.get(), "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(d.get(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(d.get(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 2;  // from a pager: a person's request
    // Goes to the root window with the substructure masks, which is where a window manager listens
    // for such requests. The result says that the event was sent, not that the window changed:
    // maximised() tells that.
    const Status sent = XSendEvent(d.get(), DefaultRootWindow(d.get()), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(d.get(), False);
    return sent != 0;
}

bool WindowManager::maximised(unsigned long window) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    const Atom stateAtom = XInternAtom(d.get(), "_NET_WM_STATE", False);
    const Atom vert = XInternAtom(d.get(), "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horz = XInternAtom(d.get(), "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d.get(), window, stateAtom, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            // One direction is enough. A window without the property has no atoms and counts as
            // not maximised.
            found = found || atoms[i] == vert || atoms[i] == horz;
        }
    }
    if (data) XFree(data);
    return found;
}

bool WindowManager::size(unsigned long window, int& width, int& height) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    XWindowAttributes attributes{};
    // When the window is gone, width and height keep the caller's values.
    if (!XGetWindowAttributes(d.get(), window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool WindowManager::position(unsigned long window, int& x, int& y) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    Window child = 0;
    // Translates the window's own corner to root coordinates. The position in its attributes would
    // be relative to the frame that holds it: a window at 1,20 inside a borderless frame at 100,50
    // is at 101,70 on the screen.
    return XTranslateCoordinates(d.get(), window, DefaultRootWindow(d.get()), 0, 0, &x, &y, &child) != 0;
}

unsigned long WindowManager::transientFor(unsigned long window) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return 0;
    Window parent = 0;
    // A window without the hint and a failed connection both give 0.
    return XGetTransientForHint(d.get(), window, &parent) ? parent : 0;
}

std::vector<unsigned long> WindowManager::windowsNamed(const std::string& title) const
{
    std::vector<unsigned long> found;
    DisplayHandle d = openDisplay(display_);
    if (d) collectNamed(d.get(), DefaultRootWindow(d.get()), title, 3, found);
    return found;
}

bool WindowManager::caughtUp(int timeoutMs) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    // An EWMH window manager answers a request for a window's frame extents
    // by setting them on the window, in the order of its other events: the
    // answer comes once it has handled what came before the request. The
    // window is never mapped, so nothing on the screen changes.
    const Window root = DefaultRootWindow(d.get());
    const Window probe = XCreateSimpleWindow(d.get(), root, 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False);
    // Selected before the request goes out, or the answer could come unnoticed.
    XSelectInput(d.get(), probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(d.get(), "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(d.get(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(d.get());
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!answered) {
        // Events Xlib has already read no longer make the socket readable, so its queue is emptied
        // before each poll; polling first could sleep on an answer that is already here.
        while (!answered && XPending(d.get()) > 0) {
            XEvent event{};
            XNextEvent(d.get(), &event);
            answered = event.type == PropertyNotify && event.xproperty.atom == extents;
        }
        // Worked out anew each round, so other events on the connection do not lengthen the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (answered || left.count() <= 0) break;
        pollfd connection{ConnectionNumber(d.get()), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
    XDestroyWindow(d.get(), probe);
    XSync(d.get(), False);
    return answered;
}

// The pid is copied, so a Stall has to end before its WindowManager does: later the number may
// belong to another process.
WindowManager::Stall::Stall(const WindowManager& wm) : pid_(wm.pid_)
{
    // SIGSTOP cannot be caught or ignored. The test for a positive pid matters, since kill with -1
    // signals every process this user may signal.
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

WindowManager::Stall::~Stall()
{
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}
