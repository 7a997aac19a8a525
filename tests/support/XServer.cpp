/*
 * Runs Xvfb as a child process and drives it for a test: input, window queries, pictures of the
 * screen and the clipboard. The constructor calls start(), which learns the display number over a
 * pipe and keeps the name in display_, with which the later calls connect. Clicks, queries and
 * pictures use an Xlib connection opened for the one call; typing, key presses and setting the
 * focus go through runTool() to xdotool. stop() ends and reaps the server, both for the destructor
 * and for a start that brought no display.
 */
#include "XServer.hpp"

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <standin/children.h>

#include <cairo.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include "XConnection.hpp"

extern char** environ;

namespace {

using xtest::DisplayHandle;
using xtest::onPath;
using xtest::openDisplay;
using xtest::windowName;

// Reads one byte at a time up to the newline, which is not stored. On a timeout, an error or the
// end of the stream it returns false, and line keeps what came before.
bool readLine(int fd, std::string& line, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The time left is worked out anew each round, so neither interrupted calls nor slow
        // single bytes stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

struct ImageDestroyer {
    // Frees the pixel data along with the structure, so the data must not be used after the handle
    // ends.
    void operator()(XImage* image) const { XDestroyImage(image); }
};

struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// One colour channel of a pixel in the server's format, as eight bits.
class Channel {
public:
    explicit Channel(unsigned long mask) : mask_(mask)
    {
        // Counts the zero bits below the mask, then the ones in it: 0xf800 gives a shift of 11 and
        // 5 bits. The test of mask itself ends the loop for an empty mask, which would otherwise
        // shift for ever.
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift_;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits_;
        }
    }
    uint32_t of(unsigned long pixel) const
    {
        if (bits_ == 0) return 0;
        const unsigned long value = (pixel & mask_) >> shift_;
        // Wider channels lose their low bits, narrower ones are stretched so that their highest
        // value becomes 255. With 10 bits, 1023 >> 2 is 255; with 5 bits, 31 gives 255 and 16
        // gives 16 * 255 / 31 = 131.
        return static_cast<uint32_t>(bits_ >= 8 ? value >> (bits_ - 8) : value * 255 / ((1ul << bits_) - 1));
    }

private:
    unsigned long mask_;
    int shift_ = 0;
    int bits_ = 0;
};

}  // namespace

XServer::XServer(int width, int height) : width_(width), height_(height)
{
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) {
        failure_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    // A server that does not come up on a crowded machine (it runs xkbcomp
    // before it reports) gets one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The reason of a failed first try must not stay behind when the second one succeeds.
        failure_.clear();
        start(xvfb);
        if (running()) break;
    }
}

void XServer::start(const std::string& xvfb)
{
    int ready[2];
    // Close-on-exec keeps both ends out of programs that other threads may start meanwhile; a
    // stray copy of the write end would hold the pipe open.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        failure_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    // The descriptor the server reports its display on: the pipe's end moved
    // to a number that survives exec.
    constexpr int ReportFd = 3;
    // No auto-repeat: on a loaded machine a key's release sent by xdotool
    // can come later than the repeat delay, and "seq" would arrive as
    // "sseq"; a person's key press is one press.
    std::vector<std::string> words = {xvfb, "-displayfd", std::to_string(ReportFd), "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset", "-r"};
    // Built before the fork because it allocates memory. The pointers lead into words, which must
    // not change from here on.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here: the test may have threads.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that ended before prctl took effect sends no signal; the child sees it by its
        // changed parent and leaves.
        if (::getppid() != parent) ::_exit(127);
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::dup2(ready[1], ReportFd);  // dup2 clears close-on-exec
        ::setpgid(0, 0);             // a terminal's Ctrl-C goes to the test only
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    ::close(ready[1]);
    if (pid < 0) {
        ::close(ready[0]);
        failure_ = std::string("fork: ") + std::strerror(errno);
        return;
    }
    pid_ = pid;
    std::string number;
    // The test's own copy of the write end is closed by now, so a server that dies before it
    // reports can end the read early instead of using up the thirty seconds.
    const bool reported = readLine(ready[0], number, 30000);
    ::close(ready[0]);
    if (!reported || number.empty()) {
        failure_ = "Xvfb did not report a display";
        // Reaps the server and resets pid_, so that a second attempt does not leave the first
        // process behind.
        stop();
        return;
    }
    // A reported 99 makes the display name ":99".
    display_ = ":" + number;
}

XServer::~XServer()
{
    stop();
}

void XServer::stop()
{
    // Makes a repeated call harmless, as when the destructor follows a failed start.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // waitpid gives 0 while the server still runs. It has five seconds to act on SIGTERM before
    // SIGKILL, after which the blocking waitpid reaps it.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The pid may be reused once the child is reaped, so it must not be signalled again.
    pid_ = -1;
}

// Runs a program with DISPLAY set to this server and waits for it. The result is true when it
// exits with status 0; output, if given, gets what was read even when the program failed, but
// stays untouched when it could not be started.
bool XServer::runTool(std::vector<std::string> argv, std::string* output) const
{
    if (!running()) return false;
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        // An inherited DISPLAY is left out, or the tool could find the desktop's own display
        // beside the test's.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display_);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 does not carry close-on-exec, so the tool keeps it while the pipe's
    // original ends close at its start.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Looks the program up on PATH. Errors come back as the return value, not as -1 with errno.
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    std::string text;
    const sim::Deadline deadline = sim::testDeadline();
    // The output is read before the wait: a tool that fills the pipe blocks until someone reads,
    // and would not end if it were waited for first.
    const bool read = sim::readToEnd(out[0], text, deadline);
    ::close(out[0]);
    // When the read did not reach the end, the deadline passed on is the present moment, so the
    // child gets no further time.
    const std::optional<int> status = sim::waitForChild(pid, read ? deadline : std::chrono::steady_clock::now(), argv[0]);
    if (output) *output = text;
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool XServer::xdotool(const std::vector<std::string>& args, std::string* output) const
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runTool(std::move(argv), output);
}

namespace {

// One size of the window's WM_NORMAL_HINTS (PMinSize or PMaxSize).
bool sizeHint(const std::string& display, unsigned long window, long which, int& width, int& height)
{
    DisplayHandle d = openDisplay(display);
    if (!d) return false;
    XSizeHints hints{};
    long supplied = 0;
    // A window can have hints without this size; the flag tells. In that case width and height
    // keep the caller's values.
    if (!XGetWMNormalHints(d.get(), window, &hints, &supplied) || !(hints.flags & which)) return false;
    width = which == PMinSize ? hints.min_width : hints.max_width;
    height = which == PMinSize ? hints.min_height : hints.max_height;
    return true;
}

}  // namespace

bool XServer::minimumSize(unsigned long window, int& width, int& height) const
{
    return sizeHint(display_, window, PMinSize, width, height);
}

bool XServer::maximumSize(unsigned long window, int& width, int& height) const
{
    return sizeHint(display_, window, PMaxSize, width, height);
}

bool XServer::click(int x, int y, int button) const
{
    // The server's own input (XTest), as xdotool makes it, from this
    // process: a tool started per click cost some 100 ms on a loaded
    // machine. Each step is done by the server before the next (XSync):
    // the button goes down where the pointer now is.
    if (!running()) return false;
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d.get(), &event, &error, &major, &minor)) return false;
    // Screen -1 stands for the screen the pointer is on, so x and y count from that screen's
    // corner.
    if (!XTestFakeMotionEvent(d.get(), -1, x, y, CurrentTime)) return false;
    XSync(d.get(), False);
    const unsigned int which = static_cast<unsigned int>(button);
    if (!XTestFakeButtonEvent(d.get(), which, True, CurrentTime) ||
        !XTestFakeButtonEvent(d.get(), which, False, CurrentTime))
        return false;
    XSync(d.get(), False);
    return true;
}

bool XServer::pointerAt(int x, int y) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    Window root = 0, child = 0;
    // The start values of -1 keep a failed query from matching a place on the screen.
    int rootX = -1, rootY = -1, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(d.get(), DefaultRootWindow(d.get()), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    return rootX == x && rootY == y;
}

// Sums the cursor's pixels and size up to one number, so that a test can tell whether the picture
// changed without keeping it. A 1 by 1 cursor with pixel value 7 gives 5381 * 33 + 7 = 177580,
// then 177580 * 33 + 1001 = 5861141. Overflow wraps, which is defined for unsigned numbers. The
// cursor's place and hot spot do not count.
unsigned long XServer::pointerPicture() const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return 0;
    XFixesCursorImage* image = XFixesGetCursorImage(d.get());
    if (!image) return 0;
    unsigned long sum = 5381;
    for (int i = 0; i < image->width * image->height; ++i) sum = sum * 33 + image->pixels[i];
    sum = sum * 33 + image->width * 1000 + image->height;
    XFree(image);
    // 0 is kept for a picture that could not be read.
    return sum == 0 ? 1 : sum;
}

bool XServer::type(const std::string& text) const
{
    // The text is one argument and passes through no shell, so spaces and quotes need no escaping.
    return xdotool({"type", "--delay", "20", text});
}

bool XServer::key(const std::string& keys) const
{
    return xdotool({"key", keys});
}

bool XServer::focus(unsigned long window) const
{
    return xdotool({"windowfocus", std::to_string(window)});
}

unsigned long XServer::focused() const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return 0;
    Window window = 0;
    int revert = 0;
    XGetInputFocus(d.get(), &window, &revert);
    // No focus at all is 0 already; focus that follows the pointer or rests on the root belongs to
    // no window and is reported as 0 too.
    return window == PointerRoot || window == DefaultRootWindow(d.get()) ? 0 : window;
}

bool XServer::focusWithin(unsigned long window) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    Window at = 0;
    int revert = 0;
    XGetInputFocus(d.get(), &at, &revert);
    const Window root = DefaultRootWindow(d.get());
    // Climbs from the focused window through its parents, as the focus may sit on a window nested
    // in the one asked about. The climb ends at the root, so asking about the root itself gives
    // false.
    while (at != 0 && at != PointerRoot && at != root) {
        if (at == window) return true;
        Window rootOfTree = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d.get(), at, &rootOfTree, &parent, &children, &count)) return false;
        // The list is not used here, but XQueryTree allocates it and the caller has to free it.
        if (children) XFree(children);
        at = parent;
    }
    return false;
}

bool XServer::sendCloseRequest(unsigned long window) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The result says that it was sent, not that the program closed anything.
    const Status sent = XSendEvent(d.get(), window, False, NoEventMask, &event);
    XSync(d.get(), False);
    return sent != 0;
}

bool XServer::closeThenChangeHints(unsigned long window, int holdMs) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    XSizeHints hints{};
    long supplied = 0;
    // A window without hints ends the call here, before the close request is sent.
    if (!XGetWMNormalHints(d.get(), window, &hints, &supplied)) return false;
    // While the server is grabbed it handles requests from this connection alone. The program can
    // receive the close request, but what it then asks of the server waits until the hints are
    // written.
    XGrabServer(d.get());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d.get(), window, False, NoEventMask, &event);
    XSync(d.get(), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    // Writes back the values read above. The server announces a written property even when its
    // value is the same, so the listeners see a change.
    XSetWMNormalHints(d.get(), window, &hints);
    // Ends the hold; the sync after it makes sure the server has released the others before this
    // returns.
    XUngrabServer(d.get());
    XSync(d.get(), False);
    return true;
}

bool XServer::mapped(unsigned long window) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d.get(), window, &attributes)) return false;
    // Viewable means that the window and all its ancestors are mapped: a mapped window inside an
    // unmapped frame gives false.
    return attributes.map_state == IsViewable;
}

namespace {

// The root window's children, bottom-most first; none when the tree
// cannot be read.
std::vector<Window> topLevelWindows(Display* d)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return {};
    std::vector<Window> windows(children, children + count);
    if (children) XFree(children);
    return windows;
}

}  // namespace

// Gives the direct child of the root that covers the point, so a window inside a window manager's
// frame is reported as that frame. 0 means that just the root is there.
unsigned long XServer::windowAt(int x, int y) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return 0;
    const std::vector<Window> windows = topLevelWindows(d.get());
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {  // topmost first
        XWindowAttributes a{};
        // Also passes over a window that went away since the list was read.
        if (!XGetWindowAttributes(d.get(), *w, &a) || a.map_state != IsViewable) continue;
        const int border = a.border_width;
        // A window's position is the outer corner of its border, while its width leaves the border
        // out. At x 10 with width 100 and border 2 it covers 10 to 113, as 10 + 100 + 4 = 114 is
        // the first column outside.
        if (x >= a.x && y >= a.y && x < a.x + a.width + 2 * border && y < a.y + a.height + 2 * border) return *w;
    }
    return 0;
}

std::vector<XServer::Placed> XServer::overrideRedirectWindows() const
{
    std::vector<Placed> found;
    DisplayHandle d = openDisplay(display_);
    if (!d) return found;
    for (const Window w : topLevelWindows(d.get())) {
        XWindowAttributes a{};
        // Such windows place themselves without the window manager, as menus and tooltips do. They
        // come in stacking order, bottom-most first, and their sizes leave out the border.
        if (XGetWindowAttributes(d.get(), w, &a) && a.map_state == IsViewable && a.override_redirect)
            found.push_back({w, a.x, a.y, a.width, a.height});
    }
    return found;
}

std::vector<unsigned long> XServer::windowsNamed(const std::string& title) const
{
    std::vector<unsigned long> found;
    DisplayHandle d = openDisplay(display_);
    if (!d) return found;
    // Looks at the root's children and no deeper. Once a window manager has put windows into
    // frames, WindowManager::windowsNamed finds them, since it searches further down.
    for (const Window w : topLevelWindows(d.get())) {
        if (windowName(d.get(), w) == title) found.push_back(w);
    }
    return found;
}

bool XServer::pixels(std::vector<uint32_t>& out, int& width, int& height, unsigned long window) const
{
    // Read from the server in this process: a program started per picture
    // (imagemagick's import) took half a second to two on a loaded machine,
    // and tests that wait for a picture take one per look.
    if (!running()) return false;
    DisplayHandle d = openDisplay(display_);
    if (!d) return false;
    const Window drawable = window ? window : DefaultRootWindow(d.get());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d.get(), drawable, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return false;
    const std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(d.get(), drawable, 0, 0, attributes.width,
                                                                  attributes.height, AllPlanes, ZPixmap));
    // The server refuses a window that is not viewable or reaches beyond the screen; with errors
    // ignored, that shows as a null image. Up to here nothing was written to out, width or height.
    if (!image) return false;
    width = attributes.width;
    height = attributes.height;
    out.resize(static_cast<size_t>(width) * height);
    // Pixels that are 32-bit words of the form 0xRRGGBB already have the layout of the result and
    // are copied a row at a time; other formats go through Channel pixel by pixel.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(y) * width;
        if (direct) {
            // Rows in the image may end in padding, so the source advances by bytes_per_line while
            // the result is packed.
            std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(width) * 4);
            // The top byte carries no colour and is set to a fixed value, so that equal colours
            // compare equal: 0x00336699 becomes 0xff336699.
            for (int x = 0; x < width; ++x) row[x] |= 0xff000000u;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            // In a 5-6-5 format, pixel 0xf800 has red 31 and nothing else, which gives 0xffff0000.
            row[x] = 0xff000000u | red.of(pixel) << 16 | green.of(pixel) << 8 | blue.of(pixel);
        }
    }
    return true;
}

bool XServer::screenshot(const std::string& pngPath, unsigned long window) const
{
    std::vector<uint32_t> screen;
    int width = 0, height = 0;
    if (!pixels(screen, width, height, window)) return false;
    const std::unique_ptr<cairo_surface_t, SurfaceDestroyer> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // cairo returns an error surface rather than null, so the status has to be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    // cairo wants a flush before its memory is written directly and mark_dirty afterwards, or it
    // may work from an older state of the surface.
    cairo_surface_flush(surface.get());
    unsigned char* const data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // The surface's rows are stride bytes apart, a distance cairo chooses; those of screen
        // follow each other directly.
        std::memcpy(data + static_cast<size_t>(y) * stride, screen.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string XServer::clipboardText(int timeoutMs) const
{
    DisplayHandle d = openDisplay(display_);
    if (!d) return "";
    Display* display = d.get();
    // The answer is stored as a property on a window of the asker, so one is made for it; it is
    // not mapped and does not show on the screen.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom into = XInternAtom(display, "QUILLMERE_TEST_CLIP", False);
    XConvertSelection(display, clipboard, utf8, into, window, CurrentTime);
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Empties Xlib's own queue before the poll, because events already read no longer make the
        // socket readable.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != SelectionNotify || event.xselection.selection != clipboard) continue;
            // The clipboard has no owner, or the owner cannot give it as UTF-8: the answer is
            // final, so the rest of the time is not waited out.
            if (event.xselection.property == None) return "";
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::string text;
            // Reads up to 1 << 20 units of 32 bits, which is 4 MiB, and deletes the property once
            // it has been read whole.
            if (XGetWindowProperty(display, window, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success &&
                data && format == 8) {
                text.assign(reinterpret_cast<char*>(data), count);
            }
            if (data) XFree(data);
            return text;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // A timeout looks the same to the caller as an empty clipboard.
        if (left.count() <= 0) return "";
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}
