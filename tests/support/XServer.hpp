#pragma once

// A virtual X server of the test's own (Xvfb), for tests that look at the
// program's windows as a person would: it picks a free display itself
// (-displayfd), has one 24-bit screen (exact colours) and no window manager,
// and is stopped when the object ends. Windows open at 0,0 without
// decorations and nobody moves the focus: a test does what a window manager
// would (close requests, focus) through the helpers below.
//
//   XServer x;
//   ASSERT_TRUE(x.running()) << x.failure();
//   x.xdotool({"mousemove", "100", "40", "click", "1"});
//   x.sendCloseRequest(window);

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

class XServer {
public:
    explicit XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Why the server did not start (empty when it runs).
    const std::string& failure() const { return failure_; }
    // The display name, ":N".
    const std::string& display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Ends the server now (a display that goes away under a program).
    void stop();

    // Runs xdotool on this display; true when it ended with status 0.
    // Its standard output goes to *output when given.
    bool xdotool(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Moves the pointer to the screen point and clicks the button there.
    bool click(int x, int y, int button = 1) const;
    // True when the pointer is at the screen point.
    bool pointerAt(int x, int y) const;
    // A checksum of the pointer's picture as the screen shows it now (the
    // arrow, a busy pointer ...); 0 when it cannot be read.
    unsigned long pointerPicture() const;
    // Types the text into the window that has the keyboard focus.
    bool type(const std::string& text) const;
    // Presses keys by their X names ("Return", "ctrl+l").
    bool key(const std::string& keys) const;
    // Gives the window the keyboard focus, as a window manager would.
    bool focus(unsigned long window) const;
    // The window that has the keyboard focus (0 for none or the root).
    unsigned long focused() const;
    // Whether the keyboard focus is on the window or a window inside it
    // (GTK gives the focus to a child of its toplevel).
    bool focusWithin(unsigned long window) const;

    // Sends the window the close request a window manager sends when its
    // close button is clicked (WM_PROTOCOLS / WM_DELETE_WINDOW).
    bool sendCloseRequest(unsigned long window) const;
    // The smallest size the window asks the window manager to keep it at
    // (its WM_NORMAL_HINTS); false when it names none.
    bool minimumSize(unsigned long window, int& width, int& height) const;
    // The largest size it asks to be kept at; false when it names none.
    bool maximumSize(unsigned long window, int& width, int& height) const;
    // Sends the window the close request, holds the server for this
    // connection alone for holdMs (the owner acts on the request, but what
    // it asks of the server waits), then rewrites the window's size hints
    // as they are and lets the server go: the owner is told of a change to
    // a window it has closed, as when an event waits while a window closes.
    // False when the window was not there.
    bool closeThenChangeHints(unsigned long window, int holdMs) const;
    // Whether the window exists and is mapped.
    bool mapped(unsigned long window) const;
    // The top-level window the screen shows at the point (0 for the bare
    // screen): where a click there goes, whatever the program believes.
    unsigned long windowAt(int x, int y) const;
    // A mapped top-level window the window manager leaves alone (a
    // pop-up menu, a tooltip): its place and size on the screen.
    struct Placed {
        unsigned long window = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Placed> overrideRedirectWindows() const;
    // Top-level windows whose name (title) is the text exactly.
    std::vector<unsigned long> windowsNamed(const std::string& title) const;
    // A screenshot of the whole screen, or of one window when given, as
    // PNG; true when written.
    bool screenshot(const std::string& pngPath, unsigned long window = 0) const;
    // The same picture as 0xAARRGGBB words, row by row (ScreenPicture.hpp
    // makes a sim::Picture of it); false when it could not be read.
    bool pixels(std::vector<uint32_t>& out, int& width, int& height, unsigned long window = 0) const;
    // The text the desktop's clipboard (the CLIPBOARD selection) offers,
    // or "" when nobody owns it or it has no text.
    std::string clipboardText(int timeoutMs = 2000) const;

private:
    // One try at starting Xvfb; sets failure_ when it does not come up.
    void start(const std::string& xvfb);
    bool runTool(std::vector<std::string> argv, std::string* output) const;

    int width_;
    int height_;
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};
