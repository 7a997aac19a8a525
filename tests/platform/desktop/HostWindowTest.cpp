// The desktop host on an X server of the test's own: a toolkit window
// becomes a desktop window with its title and size, a person's click and
// the window manager's close request reach the toolkit through the
// application's input call, a closed window goes away, and an exception
// from program code inside GTK's handler leaves the input call.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/desktop.h>
#include <standin/errors.h>
#include <standin/program.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "desktop/Desktop.h"
#include "dos/bridge/PseudoTerminal.h"
#include "render/ScreenBoxes.h"
#include "support/DesktopWaits.hpp"
#include "support/GivenGlSettings.hpp"
#include "support/ScreenPicture.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WindowManager.hpp"
#include "support/XServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *kPersonsGdkDebug = "gl-legacy";

// Wakes the task every 20 ms, so that a pump loop waiting on the
// application's signal checks its condition again.
class Waker {
public:
    explicit Waker(ULONG mask) : task(FindTask(nullptr))
    {
        thread = std::thread([this, mask] {
            while (running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Signal(task, mask);
            }
        });
    }
    ~Waker()
    {
        running = false;
        thread.join();
    }

private:
    struct Task *task;
    std::atomic<bool> running {true};
    std::thread thread;
};

IPTR throwingHook(struct Hook *, APTR, APTR)
{
    throw std::runtime_error("program code failed");
}

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.running()) << x.failure();
        setenv("DISPLAY", x.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        for (const auto &[name, value] : sim::desktopRunSettings()) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // A person's own GDK debug keys, which the process keeps (it adds
        // its own, as it does when it starts).
        given.emplace(kPersonsGdkDebug, sim::desktopRunSettings().at("GSK_RENDERER"));
        formerMode = standin::desktop::mode();
        standin::desktop::setMode(standin::desktop::Mode::Display);
        ASSERT_TRUE(standin::desktop::startIfWanted(false));
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        sim::clearErrors();
    }
    void TearDown() override
    {
        if (app) {
            MUI_DisposeObject(app);
        }
        CloseLibrary(muiBase);
        // The host leaves this test's server while it still runs; the next
        // test starts it on a server of its own.
        standin::desktop::stop();
        standin::desktop::setMode(formerMode);
    }

    // Runs the application's input loop as the program does, until the
    // condition holds; false when it did not within the time.
    bool runUntil(const std::function<bool()> &done, int ms = desktopwaits::StepMs)
    {
        Waker waker(SIGBREAKF_CTRL_F);
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            ULONG signals = 0;
            const ULONG id = DoMethod(app, MUIM_Application_NewInput, &signals);
            if (id != 0) {
                ids.push_back(id);
            }
            if (signals) {
                Wait(signals | SIGBREAKF_CTRL_F);
            }
        }
        return true;
    }

    // The X window of the title, once it is mapped.
    unsigned long windowNamed(const std::string &title) { return windowNamed(x, title); }
    unsigned long windowNamed(const XServer &server, const std::string &title)
    {
        unsigned long found = 0;
        runUntil([&] {
            const auto windows = server.windowsNamed(title);
            found = windows.empty() || !server.mapped(windows.front()) ? 0 : windows.front();
            return found != 0;
        });
        // A window takes a person's input once its first frame is drawn: its
        // margin shows the window's grey.
        runUntil([&] {
            const sim::Picture screen = screenPicture(server);
            return !screen.empty() && (screen.at(1, 1) & 0xffffff) == 0xd9d9d9;
        });
        return found;
    }

    // Whether the screen shows the window's body drawn: its grey and no
    // black (what the screen shows where nothing is drawn) at its size.
    bool drawn(const WindowManager &wm, unsigned long xid, int width, int height)
    {
        int left = 0, top = 0;
        if (!wm.position(xid, left, top)) {
            return false;
        }
        const sim::Picture screen = screenPicture(x);
        int black = 0, grey = 0;
        for (int yy = top; yy < top + height && yy < screen.height; ++yy) {
            for (int xx = left; xx < left + width && xx < screen.width; ++xx) {
                const unsigned pixel = screen.at(xx, yy) & 0xffffff;
                black += pixel == 0;
                grey += pixel == 0xd9d9d9;
            }
        }
        return black == 0 && grey * 2 > width * height;
    }

    XServer x {800, 600};
    standin::desktop::Mode formerMode = standin::desktop::Mode::Automatic;
    std::optional<GivenGlSettings> given;
    TemporaryDirectory dir;
    struct Library *muiBase = nullptr;
    Object *app = nullptr;
    std::vector<ULONG> ids;
};

TEST_F(HostWindowTest, AWindowShowsItsTitleTakesClicksAndCloses)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Press me");
    Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, button, MUIA_Group_Child,
                                 MUI_NewObject(MUIC_Rectangle), MUIA_FixHeight, 0);
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Host test", MUIA_Window_RootObject, root,
                                   MUIA_Window_Width, 320, MUIA_Window_Height, 200);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    ASSERT_NE(app, nullptr);
    DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, 1001);
    DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, app, 2, MUIM_Application_ReturnID, 1002);
    SetAttrs(window, MUIA_Window_Open, TRUE);

    const unsigned long xid = windowNamed("Host test");
    ASSERT_NE(xid, 0u);
    std::string geometry;
    ASSERT_TRUE(x.xdotool({"getwindowgeometry", std::to_string(xid)}, &geometry));
    EXPECT_NE(geometry.find("Geometry: 320x200"), std::string::npos) << geometry;

    // The button's box, on the screen: the window is at 0,0 (no window
    // manager) and has no menu bar.
    const sim::Box box = sim::Inspector().box(button);
    ASSERT_TRUE(x.click(box.left + box.width / 2, box.top + box.height / 2));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); })) << "the click reaches the toolkit";
    EXPECT_EQ(ids, std::vector<ULONG> {1001});

    ids.clear();
    ASSERT_TRUE(x.sendCloseRequest(xid));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); }));
    EXPECT_EQ(ids, std::vector<ULONG> {1002}) << "the close request is the program's to answer";
    EXPECT_TRUE(x.mapped(xid)) << "and does not close the window";

    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(runUntil([&] { return !x.mapped(xid); })) << "a window the program closes goes away";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// The centre of the first shown label of the text on the screen, from the
// boxes the host lists; false when none shows.
bool labelCentre(Object *app, const std::string &text, int &x, int &y)
{
    std::istringstream lines(sim::detail::screenBoxes(app));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        if (fields.size() == 8 && fields[0] == "widget" && fields[6] == "GtkLabel" && fields[7] == text) {
            x = std::stoi(fields[2]) + std::stoi(fields[4]) / 2;
            y = std::stoi(fields[3]) + std::stoi(fields[5]) / 2;
            return true;
        }
    }
    return false;
}

// A menu bar made ahead of its window's opening (as the program makes it
// while it waits for git) shows the menus as they are when the window
// opens: an item renamed meanwhile by its new title, an item disabled
// meanwhile not chosen; a choice reaches the toolkit. A bar made ahead for
// a window that never opens is given up with the host.
TEST_F(HostWindowTest, AMenuBarMadeAheadShowsTheMenusAsTheyAreWhenItsWindowOpens)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "an item renamed meanwhile" : "an item disabled meanwhile");
        Object *open = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Open", MUIA_UserData, 1101);
        Object *quit = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Quit", MUIA_UserData, 1102);
        Object *strip = MUI_NewObject(MUIC_Menustrip, MUIA_Family_Child,
                                      MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Project", MUIA_Family_Child, open,
                                                    MUIA_Family_Child, quit));
        Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Menus ahead", MUIA_Window_RootObject,
                                       MUI_NewObject(MUIC_Rectangle), MUIA_Window_Width, 320, MUIA_Window_Height, 200);
        Object *never = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Never opened", MUIA_Window_RootObject,
                                      MUI_NewObject(MUIC_Rectangle));
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Menustrip, strip, MUIA_Application_Window, window,
                            MUIA_Application_Window, never);
        ASSERT_NE(app, nullptr);
        standin::desktop::prepareWindow(window);
        standin::desktop::prepareWindow(never);
        if (renamed) {
            SetAttrs(open, MUIA_Menuitem_Title, "Open Again");
        } else {
            SetAttrs(quit, MUIA_Menuitem_Enabled, FALSE);
        }
        SetAttrs(window, MUIA_Window_Open, TRUE);
        // Shown once its body is drawn below the bar (the window's grey at
        // its bottom left; the screen is black where nothing is drawn).
        ASSERT_TRUE(runUntil([&] {
            const sim::Picture screen = screenPicture(x);
            return !screen.empty() && (screen.at(1, 195) & 0xffffff) == 0xd9d9d9;
        }));

        const std::string openTitle = renamed ? "Open Again" : "Open";
        int left = 0, top = 0;
        ASSERT_TRUE(runUntil([&] { return labelCentre(app, "Project", left, top); }));
        ASSERT_TRUE(x.click(left, top));
        ASSERT_TRUE(runUntil([&] { return labelCentre(app, openTitle, left, top); })) << sim::detail::screenBoxes(app);
        if (!renamed) {
            int quitX = 0, quitY = 0;
            ASSERT_TRUE(labelCentre(app, "Quit", quitX, quitY));
            ASSERT_TRUE(x.click(quitX, quitY));
            EXPECT_FALSE(runUntil([&] { return !ids.empty(); }, 500)) << "a disabled item was chosen";
        }
        ASSERT_TRUE(x.click(left, top));
        EXPECT_TRUE(runUntil([&] { return !ids.empty(); }));
        EXPECT_EQ(ids, std::vector<ULONG> {1101});
        ids.clear();

        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }
}

// The host draws with cairo and starts no GL: with a window open no GL
// driver is loaded into the process (GDK would set GL up as it opens the
// display, loading Mesa's DRI module, whose threads a leak check at exit
// cannot stop and whose blocks it then finds without an owner). The host
// writes nothing to the environment, and the programs the process starts
// get the person's own values.
TEST_F(HostWindowTest, TheHostStartsNoGlAndLeavesTheEnvironmentAsItWas)
{
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "No GL", MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle)),
                                   MUIA_Window_Width, 200, MUIA_Window_Height, 100);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    ASSERT_NE(app, nullptr);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    ASSERT_NE(windowNamed("No GL"), 0u);

    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    std::vector<std::string> gl;
    while (std::getline(maps, line)) {
        for (const char *module : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libGL.so", "libEGL.so"}) {
            if (line.find(module) != std::string::npos) {
                gl.push_back(line.substr(line.find('/') == std::string::npos ? 0 : line.find('/')));
            }
        }
    }
    EXPECT_TRUE(gl.empty()) << "GL loaded: " << gl.front();
    const char *debug = std::getenv("GDK_DEBUG");
    EXPECT_STREQ(debug ? debug : "(unset)", (std::string(kPersonsGdkDebug) + ",gl-disable").c_str());
    const char *renderer = std::getenv("GSK_RENDERER");
    EXPECT_STREQ(renderer ? renderer : "(unset)", "cairo");
    std::vector<std::string> handedOn;
    for (const std::string &entry : standin::bridge::shellCommand("").environment) {
        if (entry.starts_with("GDK_DEBUG=") || entry.starts_with("GSK_RENDERER=")) {
            handedOn.push_back(entry);
        }
    }
    EXPECT_EQ(handedOn, (std::vector<std::string> {std::string("GDK_DEBUG=") + kPersonsGdkDebug, "GSK_RENDERER=cairo"}));
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A window that cannot grow (or grow taller) tells the window manager its
// largest size, as far beyond its smallest as the toolkit window can grow,
// and keeps telling it as GTK writes the window's size hints anew.
TEST_F(HostWindowTest, AWindowThatCannotGrowHasAMaximumSize)
{
    Object *fixed = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Fixed", MUIA_Window_RootObject,
                                  MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                                MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 200, MUIA_FixHeight, 80)));
    Object *wide = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Wide only", MUIA_Window_RootObject,
                                 MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                               MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 60)));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, fixed, MUIA_Application_Window, wide);
    ASSERT_NE(app, nullptr);
    SetAttrs(fixed, MUIA_Window_Open, TRUE);
    SetAttrs(wide, MUIA_Window_Open, TRUE);

    for (const char *title : {"Fixed", "Wide only"}) {
        SCOPED_TRACE(title);
        const unsigned long xid = windowNamed(title);
        ASSERT_NE(xid, 0u);
        int minW = 0, minH = 0, maxW = 0, maxH = 0;
        ASSERT_TRUE(runUntil([&] { return x.maximumSize(xid, maxW, maxH); }));
        ASSERT_TRUE(x.minimumSize(xid, minW, minH));
        EXPECT_EQ(maxH, minH);
        if (std::string(title) == "Fixed") {
            EXPECT_EQ(maxW, minW);
        } else {
            EXPECT_GT(maxW, 2000);
        }
        // A size the window manager is asked for beyond it is the host's
        // to refuse; GTK's own hints, written anew, keep the maximum.
        ASSERT_TRUE(x.xdotool({"windowsize", std::to_string(xid), "700", "500"}));
        runUntil([] { return false; }, 300);
        ASSERT_TRUE(x.maximumSize(xid, maxW, maxH));
        EXPECT_EQ(maxH, minH);
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// Under a window manager a window that cannot grow is never maximised, nor
// made taller than it can grow, from its first map on and however often a
// person asks; the window keeps its size, drawn.
TEST_F(HostWindowTest, AWindowThatCannotGrowCannotBeMaximised)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    Object *fixed = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Fixed", MUIA_Window_RootObject,
                                  MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                                MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 200, MUIA_FixHeight, 80)));
    Object *wide = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Wide only", MUIA_Window_RootObject,
                                 MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                               MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 60)));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, fixed, MUIA_Application_Window, wide);
    ASSERT_NE(app, nullptr);
    for (Object *window : {fixed, wide}) {
        const std::string title = reinterpret_cast<const char *>(sim::Inspector().get(window, MUIA_Window_Title));
        SCOPED_TRACE(title);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        unsigned long xid = 0;
        ASSERT_TRUE(runUntil([&] {
            const auto found = wm.windowsNamed(title);
            xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
            return xid != 0;
        }));
        int width = 0, height = 0;
        ASSERT_TRUE(wm.size(xid, width, height));
        // The window manager has acted on the request (or refused it), the
        // toolkit has taken in what came of it, and the window manager has
        // acted on whatever the toolkit answered.
        const auto requestDealtWith = [&] {
            ASSERT_TRUE(wm.caughtUp());
            int turns = 0;
            runUntil([&] { return ++turns > 3; });
            ASSERT_TRUE(wm.caughtUp());
        };
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(wm.requestMaximised(xid, true));
            requestDealtWith();
            int w = 0, h = 0;
            if (window == fixed) {
                ASSERT_TRUE(wm.size(xid, w, h));
                EXPECT_EQ(h, height);
                EXPECT_EQ(w, width);
                EXPECT_FALSE(wm.maximised(xid));
            } else {
                // Wider it may grow; taller it does not stay.
                EXPECT_TRUE(runUntil([&] { return wm.size(xid, w, h) && h == height; }, 2000)) << h;
            }
            ASSERT_TRUE(wm.requestMaximised(xid, false));
            requestDealtWith();
        }
        SetAttrs(window, MUIA_Window_Open, FALSE);
        runUntil([&] { return !x.mapped(xid); });
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A multi-line string under a window manager, as a person sees and uses
// it: every row that fits is drawn, a click on a row and typing change that
// row, Return starts a new one, and a text longer than the box brings the
// scroll bar.
TEST_F(HostWindowTest, AMultiLineStringShowsItsRowsAndTakesClicksAndReturn)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    Object *field = MUI_NewObject(MUIC_String, 0x8042d18bUL, TRUE, MUIA_String_Contents, "build/\n*.o\n# comment\ntmp/");
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Rows", MUIA_Window_Width, 320, MUIA_Window_Height,
                                   240, MUIA_Window_RootObject, MUI_NewObject(MUIC_Group, MUIA_Group_Child, field));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    ASSERT_NE(app, nullptr);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    unsigned long xid = 0;
    ASSERT_TRUE(runUntil([&] {
        const auto found = wm.windowsNamed("Rows");
        xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
        return xid != 0;
    }));
    int wx = 0, wy = 0;
    ASSERT_TRUE(wm.position(xid, wx, wy));
    const sim::Box box = sim::Inspector().box(field);
    auto rowY = [&](LONG row) {
        LONG first = -1, last = -1;
        for (LONG y = box.top; y < box.top + box.height; ++y) {
            if (sim::desktop::textRowAt(field, y) == row) {
                last = y;
                first = first < 0 ? y : first;
            }
        }
        return (first + last) / 2;
    };
    // The screen as a person sees it: dark pixels in a row's band, and
    // whether the scroll bar's track is drawn right of the rows.
    auto inkInRow = [&](const sim::Picture &screen, LONG row) {
        int dark = 0;
        for (LONG y = rowY(row) - 3; y <= rowY(row) + 3; ++y) {
            for (LONG xx = box.left + 4; xx < box.left + 60; ++xx) {
                dark += (screen.at(wx + xx, wy + y) & 0xff) < 0x80;
            }
        }
        return dark;
    };
    auto barShown = [&](const sim::Picture &screen) {
        return (screen.at(wx + box.left + box.width - 9, wy + box.top + box.height / 2) & 0xffffff) != 0xffffff;
    };
    auto screenShows = [&](const std::function<bool(const sim::Picture &)> &holds) {
        return runUntil([&] {
            const sim::Picture screen = screenPicture(x);
            return !screen.empty() && holds(screen);
        });
    };
    EXPECT_TRUE(screenShows([&](const sim::Picture &screen) {
        for (LONG row = 0; row < 4; ++row) {
            if (inkInRow(screen, row) < 5) {
                return false;
            }
        }
        return !barShown(screen);
    })) << "every row drawn, no scroll bar";

    // A click at the end of the third row, typing, Return and a new row.
    ASSERT_TRUE(x.click(wx + box.left + box.width - 30, wy + rowY(2)));
    ASSERT_TRUE(runUntil([&] { return sim::Inspector().get(window, MUIA_Window_ActiveObject) == IPTR(field); }));
    ASSERT_TRUE(x.type(" kept"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(x.type("log/"));
    const std::string wanted = "build/\n*.o\n# comment kept\nlog/\ntmp/";
    EXPECT_TRUE(runUntil([&] { return sim::Inspector().text(field) == wanted; })) << sim::Inspector().text(field);

    std::string longer;
    for (int i = 0; i < 60; ++i) {
        longer += "line " + std::to_string(i) + "\n";
    }
    SetAttrs(field, MUIA_String_Contents, longer.c_str());
    EXPECT_TRUE(screenShows([&](const sim::Picture &screen) { return barShown(screen) && inkInRow(screen, 0) >= 5; }))
        << "a longer text brings the scroll bar";
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A window of a fixed height that can grow sideways maximises to the
// screen's width at its own height, and comes back, every time a person
// asks, its body drawn each time (the window manager never sees its size
// hints without their maximum, so it never lays it out taller first).
TEST_F(HostWindowTest, AWindowThatGrowsOnlySidewaysMaximisesDrawnEveryTime)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    Object *wide = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Wide only", MUIA_Window_Width, 300,
                                 MUIA_Window_RootObject,
                                 MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                               MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 60)));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, wide);
    ASSERT_NE(app, nullptr);
    SetAttrs(wide, MUIA_Window_Open, TRUE);
    unsigned long xid = 0;
    ASSERT_TRUE(runUntil([&] {
        const auto found = wm.windowsNamed("Wide only");
        xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
        return xid != 0;
    }));
    int width = 0, height = 0;
    ASSERT_TRUE(runUntil([&] { return wm.size(xid, width, height) && drawn(wm, xid, width, height); }));
    ASSERT_LT(width, x.width() - 100);

    // The window's size once the window manager shows it maximised (wider
    // than at first) or not (as wide as at first), its body drawn there,
    // and nothing the window manager still had to do with it changes it.
    auto settled = [&](bool maximised, int &w, int &h) {
        return runUntil([&] {
            if (!wm.size(xid, w, h) || wm.maximised(xid) != maximised || (w != width) != maximised) {
                return false;
            }
            int nowW = 0, nowH = 0;
            return drawn(wm, xid, w, h) && wm.caughtUp() && wm.size(xid, nowW, nowH) && nowW == w && nowH == h;
        });
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(wm.requestMaximised(xid, true));
        int w = 0, h = 0;
        EXPECT_TRUE(settled(true, w, h)) << "not drawn maximised at " << w << "x" << h;
        EXPECT_TRUE(wm.maximised(xid));
        EXPECT_GE(w, x.width() - 10) << "as wide as the screen";
        EXPECT_EQ(h, height);
        ASSERT_TRUE(wm.requestMaximised(xid, false));
        EXPECT_TRUE(settled(false, w, h)) << "not drawn back at " << w << "x" << h;
        EXPECT_FALSE(wm.maximised(xid));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        if (HasFailure()) {
            break;
        }
    }
    SetAttrs(wide, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A window opens over the window it came from (it is that window's
// transient), the first takes the keyboard focus, and a requester without
// a window goes over the window active last, not the application's first.
TEST_F(HostWindowTest, NewWindowsAndRequestersOpenOverTheWindowTheyCameFrom)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    auto windowOf = [](const char *title) {
        return MUI_NewObject(MUIC_Window, MUIA_Window_Title, title, MUIA_Window_Width, 300, MUIA_Window_Height, 200,
                             MUIA_Window_RootObject,
                             MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle)));
    };
    Object *main = windowOf("Main");
    Object *scan = windowOf("Scan");
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, main, MUIA_Application_Window, scan);
    ASSERT_NE(app, nullptr);
    auto mappedNamed = [&](const std::string &title) {
        unsigned long xid = 0;
        runUntil([&] {
            const auto found = wm.windowsNamed(title);
            xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
            return xid != 0;
        });
        return xid;
    };
    SetAttrs(main, MUIA_Window_Open, TRUE);
    const unsigned long mainXid = mappedNamed("Main");
    ASSERT_NE(mainXid, 0u);
    EXPECT_TRUE(runUntil([&] { return x.focused() == mainXid; })) << "the main window has the keyboard focus";
    EXPECT_EQ(wm.transientFor(mainXid), 0u);

    SetAttrs(scan, MUIA_Window_Open, TRUE);
    const unsigned long scanXid = mappedNamed("Scan");
    ASSERT_NE(scanXid, 0u);
    EXPECT_EQ(wm.transientFor(scanXid), mainXid);
    int mainX = 0, mainY = 0, scanX = 0, scanY = 0;
    ASSERT_TRUE(wm.position(mainXid, mainX, mainY));
    ASSERT_TRUE(wm.position(scanXid, scanX, scanY));
    EXPECT_LT(std::abs(scanX - mainX), 300) << "over the main window, not anywhere on the screen";
    EXPECT_LT(std::abs(scanY - mainY), 200);

    // The requester is modal: a helper reads where it went and closes it.
    std::atomic<unsigned long> parent {0};
    std::thread person([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            const auto found = wm.windowsNamed("Scan result");
            if (!found.empty() && x.mapped(found.front())) {
                parent = wm.transientFor(found.front());
                x.sendCloseRequest(found.front());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    IPTR params[] = {3, 0};
    MUI_RequestA(app, nullptr, 0, "Scan result", "_Ok", "Found %ld new repositories.", params);
    person.join();
    EXPECT_EQ(parent.load(), scanXid) << "the requester belongs to the Scan window";
    SetAttrs(scan, MUIA_Window_Open, FALSE);
    SetAttrs(main, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(HostWindowTest, ADoubleClickThatClosesItsWindowLeavesTheHostSound)
{
    Object *list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String);
    for (const char *row : {"first", "second"}) {
        DoMethod(list, MUIM_List_InsertSingle, row, MUIV_List_Insert_Bottom);
    }
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Picker", MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Group, MUIA_Group_Child, list));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    // As a picker window does: the double click chooses and closes.
    DoMethod(list, MUIM_Notify, MUIA_List_DoubleClick, TRUE, window, 3, MUIM_Set, MUIA_Window_Open, FALSE);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    const unsigned long xid = windowNamed("Picker");
    ASSERT_NE(xid, 0u);

    const sim::Box box = sim::Inspector().box(list);
    const int x0 = box.left + box.width / 3;
    const int y0 = box.top + 2 + MUIV_List_LineHeight + MUIV_List_LineHeight / 2;
    ASSERT_TRUE(x.xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "click", "--repeat", "2",
                           "--delay", "40", "1"}));
    EXPECT_TRUE(runUntil([&] { return !x.mapped(xid); }));
    EXPECT_EQ(sim::Inspector().get(list, MUIA_List_Active), 1u);
    // The host goes on: the window opens again and takes clicks.
    SetAttrs(window, MUIA_Window_Open, TRUE);
    EXPECT_NE(windowNamed("Picker"), 0u);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    SetAttrs(window, MUIA_Window_Open, FALSE);
}

// A process that runs several tests, each on an X server of its own: the
// host stopped on one display starts again on the display named then, and
// its windows show and take clicks there.
TEST_F(HostWindowTest, TheHostStartsAgainOnTheDisplayNamedThen)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Again");
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Restart", MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Group, MUIA_Group_Child, button), MUIA_Window_Width, 240,
                                   MUIA_Window_Height, 120);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    ASSERT_NE(app, nullptr);
    DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, 1001);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    ASSERT_NE(windowNamed("Restart"), 0u);

    standin::desktop::stop();
    EXPECT_FALSE(standin::desktop::running());
    EXPECT_TRUE(x.windowsNamed("Restart").empty()) << "the connection is closed, its windows gone";

    XServer other {640, 480};
    ASSERT_TRUE(other.running()) << other.failure();
    setenv("DISPLAY", other.display().c_str(), 1);
    ASSERT_TRUE(standin::desktop::startIfWanted(false));
    const unsigned long xid = windowNamed(other, "Restart");
    ASSERT_NE(xid, 0u) << "the open window shows on the new display";
    EXPECT_TRUE(x.windowsNamed("Restart").empty());

    const sim::Box box = sim::Inspector().box(button);
    ASSERT_TRUE(other.click(box.left + box.width / 2, box.top + box.height / 2));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); })) << "the click reaches the toolkit";
    EXPECT_EQ(ids, std::vector<ULONG> {1001});

    // A display that went away: the host quits the application, and stops
    // and starts again as well.
    other.stop();
    ids.clear();
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); }));
    EXPECT_EQ(ids, std::vector<ULONG> {static_cast<ULONG>(MUIV_Application_ReturnID_Quit)});
    standin::desktop::stop();
    setenv("DISPLAY", x.display().c_str(), 1);
    ASSERT_TRUE(standin::desktop::startIfWanted(false));
    EXPECT_NE(windowNamed("Restart"), 0u) << "the window shows on the first display again";
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A window manager holds a click on a window it frames until it has seen
// it, and keys typed meanwhile reach the window first (on a busy machine;
// the window manager is held still here): once the window manager has
// caught up, the click has reached the window and keys come after it.
TEST_F(HostWindowTest, KeysAfterAClickTheWindowManagerHeldComeAfterIt)
{
    WindowManager wm(x);
    ASSERT_TRUE(wm.running()) << wm.failure();
    Object *field = MUI_NewObject(MUIC_String, MUIA_String_Contents, "old");
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Held", MUIA_Window_Width, 320,
                                   MUIA_Window_RootObject, MUI_NewObject(MUIC_Group, MUIA_Group_Child, field));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    ASSERT_NE(app, nullptr);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    // The window once it is drawn where the window manager put it: its
    // margin shows the window's grey.
    unsigned long xid = 0;
    int wx = 0, wy = 0;
    ASSERT_TRUE(runUntil([&] {
        const auto found = wm.windowsNamed("Held");
        xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
        if (xid == 0 || !wm.position(xid, wx, wy)) {
            return false;
        }
        const sim::Picture screen = screenPicture(x);
        return !screen.empty() && (screen.at(wx + 1, wy + 1) & 0xffffff) == 0xd9d9d9;
    }));
    const sim::Box box = sim::Inspector().box(field);

    // The click lands after the text: it puts the cursor at its end, and
    // had it come after the keys, the selection they make would be gone and
    // the typing added to the old text.
    std::optional<WindowManager::Stall> stall(std::in_place, wm);
    ASSERT_TRUE(x.click(wx + box.left + box.width - 10, wy + box.top + box.height / 2));
    std::thread resume([&stall] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stall.reset();
    });
    const bool caughtUp = wm.caughtUp();
    const bool keys = x.xdotool({"key", "End", "shift+Home"});
    resume.join();
    ASSERT_TRUE(caughtUp);
    ASSERT_TRUE(keys);
    ASSERT_TRUE(x.type("new"));
    EXPECT_TRUE(runUntil([&] { return sim::Inspector().text(field) == "new"; })) << sim::Inspector().text(field);
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(HostWindowTest, AnExceptionInAHandlerLeavesTheInputCall)
{
    static struct Hook hook {};
    hook.h_Entry = throwingHook;
    Object *button = MUI_MakeObject(MUIO_Button, "Fail");
    Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Failing", MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Group, MUIA_Group_Child, button));
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
    DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, button, 2, MUIM_CallHook, &hook);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    ASSERT_NE(windowNamed("Failing"), 0u);

    const sim::Box box = sim::Inspector().box(button);
    ASSERT_TRUE(x.click(box.left + box.width / 2, box.top + box.height / 2));
    std::string message;
    try {
        runUntil([] { return false; }, 3000);
    } catch (const std::runtime_error &error) {
        message = error.what();
    }
    EXPECT_EQ(message, "program code failed");
    // The toolkit records what passed through it, as for any caller.
    sim::expectError("exception");
    SetAttrs(window, MUIA_Window_Open, FALSE);
}

}  // namespace
