// A requester's body and a pop-up menu's items on the desktop show the
// toolkit's text escapes as any text does: a pen's red, and a body's lines
// where its alignment puts them (left, not centred, when it says so).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "support/ScreenPicture.hpp"

namespace {

using EscapedText = HostFixture;

// Checks by screen pixels that text escapes take effect in two places that hold the calling
// thread: a requester and a pop-up menu. Each test starts a helper thread before the blocking
// call; the helper polls screenshots until the expected pixels appear, then presses Escape so that
// the call returns. The results it leaves in shared variables are checked after the join. Colour
// tests on single pixels feed either a split of the requester into bands of text or a plain count
// of red over the whole screen.
bool red(uint32_t p)
{
    return ((p >> 16) & 0xff) > 180 && ((p >> 8) & 0xff) < 70 && (p & 0xff) < 70;
}

// Antialiased edges paler than 100 in some channel don't count, nor does a light window
// background: 0xd9 is 217. Red needs its own test, as its high channel fails the dark one.
bool ink(uint32_t p)
{
    return red(p) || (((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100);
}

// The bands of rows with text in the box, top down, each with its leftmost
// inked column and its count of red pixels.
struct Band {
    // The huge left is a start value for std::min, so the first inked column replaces it.
    int top = 0, bottom = 0, left = 1 << 30, reds = 0;
};

// Scans row by row, clipped to the screen. A single blank row ends a band: ink in rows 10 to 14
// and 16 to 18 gives two bands, with top and bottom inclusive.
std::vector<Band> bandsIn(const sim::Picture &screen, int left, int top, int width, int height)
{
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = std::max(0, top); y < std::min(screen.height, top + height); ++y) {
        bool any = false;
        Band row;
        for (int x = std::max(0, left); x < std::min(screen.width, left + width); ++x) {
            const uint32_t p = screen.at(x, y);
            if (ink(p)) {
                any = true;
                row.left = std::min(row.left, x);
                row.reds += red(p);
            }
        }
        if (any && !inBand) {
            bands.push_back(Band {y, y, row.left, row.reds});
        } else if (any) {
            bands.back().bottom = y;
            bands.back().left = std::min(bands.back().left, row.left);
            bands.back().reds += row.reds;
        }
        inBand = any;
    }
    return bands;
}

TEST_F(EscapedText, ARequesterBodyShowsItsPensAndItsAlignment)
{
    app = MUI_NewObject(MUIC_Application, TAG_DONE);
    ASSERT_NE(app, nullptr);
    std::atomic<bool> answered {false};
    std::vector<Band> bands;
    std::thread person([&] {
        unsigned long xid = 0;
        waitUntil(
            [&] {
                const auto found = wm.windowsNamed("Escapes");
                xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
                // Escape goes to whichever window has the focus, so being mapped is not enough.
                return xid != 0 && x.focusWithin(xid);
            },
            desktopwaits::StepMs);
        int left = 0, top = 0, width = 0, height = 0;
        if (xid != 0 && wm.caughtUp() && wm.position(xid, left, top) && wm.size(xid, width, height)) {
            // Once the body is drawn: three bands of text above the gadgets.
            waitUntil(
                [&] {
                    bands = bandsIn(screenPicture(x), left, top, width, height);
                    // The fourth band is the gadgets' own ink, which shows that drawing got past
                    // the body.
                    return bands.size() >= 4;
                },
                desktopwaits::StepMs);
        }
        // Sent even when a wait timed out, since the main thread is still inside the request.
        x.key("Escape");
    });
    IPTR params[] = {0};
    const LONG answer = MUI_RequestA(app, nullptr, 0, "Escapes", "_Yes|_No",
                                     "\033lGo\nand a much longer second line of the body\n\033P[F01010]WARNING\0332 end",
                                     params);
    answered = true;
    person.join();
    EXPECT_EQ(answer, 0);
    ASSERT_GE(bands.size(), 3u);
    // Centred, the short first line would start far to the right of the long second one; two
    // pixels allow for differing letter shapes.
    EXPECT_LE(std::abs(bands[0].left - bands[1].left), 2) << "the left-aligned lines do not start together";
    EXPECT_EQ(bands[0].reds + bands[1].reds, 0);
    EXPECT_GT(bands[2].reds, 20) << "the pen's red is not shown";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(EscapedText, APopupMenusItemsShowTheirPens)
{
    Object *win = window("Popup host");
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
    ASSERT_NE(app, nullptr);
    Object *strip = MUI_NewObject(
        MUIC_Menustrip, MUIA_Family_Child,
        MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Pop", MUIA_Family_Child,
                      MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Plain item", MUIA_UserData, 1), MUIA_Family_Child,
                      MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "\0338Red item", MUIA_UserData, 2)));
    ASSERT_NE(strip, nullptr);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    const unsigned long xid = shown("Popup host");
    ASSERT_NE(xid, 0u);
    // The pointer over the window, as when a person's click asks for the menu.
    int left = 0, top = 0;
    ASSERT_TRUE(wm.position(xid, left, top));
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(left + 20), std::to_string(top + 10)}));
    ASSERT_TRUE(wm.caughtUp());
    // The condition never holds, so this just runs the input loop for 200 ms.
    runUntil([] { return false; }, 200);
    std::atomic<int> reds {0};
    std::thread person([&] {
        waitUntil(
            [&] {
                const sim::Picture screen = screenPicture(x);
                int n = 0;
                for (int y = 0; y < screen.height; ++y) {
                    for (int xx = 0; xx < screen.width; ++xx) n += red(screen.at(xx, y));
                }
                // Stored on each poll, so a timeout still leaves the last count for the check
                // below.
                reds = n;
                return n > 20;
            },
            desktopwaits::StepMs);
        x.key("Escape");
    });
    const IPTR chosen = DoMethod(strip, MUIM_Menustrip_Popup, reinterpret_cast<IPTR>(win), 0, 10, 10);
    person.join();
    // The items carry 1 and 2, so 0 stands for neither.
    EXPECT_EQ(chosen, 0u);
    EXPECT_GT(reds.load(), 20) << "the item's red pen is not shown";
    // The strip was never attached to the application, so the test disposes of it itself.
    MUI_DisposeObject(strip);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
