// Bubble help (MUIA_ShortHelp) on the desktop: once the pointer rests on an
// object with help (or inside one, on an object without its own), its text
// shows near it as a tooltip, and goes when the pointer moves off the
// object or a key is pressed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <standin/desktop.h>
#include <standin/inspector.h>

#include "HostFixture.h"
#include "support/ScreenPicture.hpp"

namespace {

class ShortHelp : public HostFixture {
protected:
    // A window of the title showing root, open; its place and size on the
    // screen kept.
    void open(const char *title, Object *root, LONG width, LONG height)
    {
        Object *win = MUI_NewObject(MUIC_Window, MUIA_Window_Title, title, MUIA_Window_RootObject, root,
                                    MUIA_Window_Width, width, MUIA_Window_Height, height);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
        ASSERT_NE(app, nullptr);
        SetAttrs(win, MUIA_Window_Open, TRUE);
        const unsigned long xid = shown(title);
        ASSERT_NE(xid, 0u);
        ASSERT_TRUE(wm.position(xid, windowLeft, windowTop));
        ASSERT_TRUE(wm.size(xid, windowWidth, windowHeight));
    }

    // The screen point in the middle of an object.
    std::pair<int, int> middle(Object *o) const
    {
        const sim::Box box = sim::Inspector().box(o);
        return {windowLeft + box.left + box.width / 2, windowTop + box.top + box.height / 2};
    }

    // The tooltip shows below the window's objects, over the bare screen
    // (black): its text's light pixels in the band below the window (and
    // its frame), between the screen columns from and to.
    bool tipShown(int from, int to) const
    {
        const sim::Picture screen = screenPicture(x);
        int light = 0;
        for (int y = windowTop + windowHeight + 8; y < std::min(screen.height, windowTop + windowHeight + 80); ++y) {
            for (int xx = std::max(0, from); xx < std::min(screen.width, to); ++xx) {
                light += (screen.at(xx, y) & 0xff) > 160;
            }
        }
        return light > 20;
    }
    bool tipShown() const { return tipShown(windowLeft - 40, windowLeft + windowWidth + 40); }

    void moveTo(int px, int py) { x.xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py)}); }
    // The pointer comes to rest there.
    void rest(int px, int py)
    {
        moveTo(px, py);
        moveTo(px + 1, py);
    }

    // A window of two buttons: "Top" without help above "Helped" with it.
    void openHelpedBelowPlain(Object *&above, Object *&helped)
    {
        above = MUI_MakeObject(MUIO_Button, "Top");
        helped = MUI_MakeObject(MUIO_Button, "Helped");
        SetAttrs(helped, MUIA_ShortHelp, "Some help for the button");
        open("Tooltip", MUI_NewObject(MUIC_Group, MUIA_Group_Child, above, MUIA_Group_Child, helped), 240, 80);
    }

    int windowLeft = 0, windowTop = 0, windowWidth = 0, windowHeight = 0;
};

TEST_F(ShortHelp, TheHelpOfTheObjectOrItsNearestAncestorWithOne)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Own help");
    SetAttrs(button, MUIA_ShortHelp, "The button's \033bhelp");
    Object *inner = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Inside");
    Object *group = MUI_NewObject(MUIC_Group, MUIA_ShortHelp, "The group's help", MUIA_Group_Child, inner);
    Object *plain = MUI_MakeObject(MUIO_Button, "No help");
    Object *win = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Helps", MUIA_Window_RootObject,
                                MUI_NewObject(MUIC_Group, MUIA_Group_Child, button, MUIA_Group_Child, group,
                                              MUIA_Group_Child, plain),
                                MUIA_Window_Width, 240, MUIA_Window_Height, 150);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
    ASSERT_NE(app, nullptr);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    ASSERT_NE(shown("Helps"), 0u);
    const auto at = [&](Object *o, Object *&owner) {
        const sim::Box box = sim::Inspector().box(o);
        return sim::desktop::shortHelpAt(win, box.left + box.width / 2, box.top + box.height / 2, owner);
    };
    Object *owner = nullptr;
    EXPECT_EQ(at(button, owner), "The button's help");
    EXPECT_EQ(owner, button);
    EXPECT_EQ(at(inner, owner), "The group's help");
    EXPECT_EQ(owner, group);
    EXPECT_EQ(at(plain, owner), "");
    EXPECT_EQ(owner, nullptr);
}

TEST_F(ShortHelp, TheTooltipShowsAfterTheRestAndGoesOnAKeyOrWhenThePointerMovesOff)
{
    Object *above = nullptr;
    Object *helped = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHelpedBelowPlain(above, helped));
    const auto [overX, overY] = middle(helped);
    ASSERT_FALSE(tipShown());
    rest(overX, overY);
    EXPECT_TRUE(runUntil([&] { return tipShown(); })) << "no tooltip after the pointer rested on the button";
    x.key("shift");
    EXPECT_TRUE(runUntil([&] { return !tipShown(); })) << "a key left the tooltip shown";
    // Nor does it come back while the pointer stays (GTK would take a
    // second at most to show it again).
    EXPECT_FALSE(runUntil([&] { return tipShown(); }, 1300)) << "the tooltip came back with the pointer still";

    // After a key the tip comes back once the pointer has left the object
    // and rests on it again, as desktop tooltips do; a move within it may
    // or may not bring it back, depending on when the key arrived.
    const auto [offX, offY] = middle(above);
    moveTo(offX, offY);
    rest(overX - 2, overY);
    EXPECT_TRUE(runUntil([&] { return tipShown(); })) << "no tooltip the second time";
    moveTo(offX, offY);
    EXPECT_TRUE(runUntil([&] { return !tipShown(); })) << "the tooltip stayed when the pointer moved off";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// Half a second after a key hid the tip GTK forgets its tooltip state, and
// with it the show (60 ms after a move) it began for a pointer that came
// to rest just before: the pointer comes back to rest on the object at
// moments in that last 60 ms, and the tip shows each time.
TEST_F(ShortHelp, TheTooltipComesBackWhenThePointerRestsAsTheKeysTipIsForgotten)
{
    Object *above = nullptr;
    Object *helped = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHelpedBelowPlain(above, helped));
    const auto [overX, overY] = middle(helped);
    const auto [offX, offY] = middle(above);
    const auto never = [] { return false; };
    for (const int ms : {455, 485}) {
        rest(overX, overY);
        ASSERT_TRUE(runUntil([&] { return tipShown(); })) << ms;
        x.key("shift");
        const auto keyed = std::chrono::steady_clock::now();
        // GTK takes the key at once (the tip goes then), not after a look
        // at the screen.
        runUntil(never, 50);
        ASSERT_TRUE(runUntil([&] { return !tipShown(); })) << ms;
        // GTK takes both moves together at the moment below.
        moveTo(offX, offY);
        moveTo(overX - 2, overY);
        std::this_thread::sleep_until(keyed + std::chrono::milliseconds(ms));
        int pumps = 0;
        runUntil([&] { return pumps++ > 0; });
        EXPECT_TRUE(runUntil([&] { return tipShown(); })) << "no tooltip after resting " << ms << " ms after the key";
        moveTo(offX, offY);
        ASSERT_TRUE(runUntil([&] { return !tipShown(); })) << ms;
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// From one object with help straight onto another in one move: the other's
// tip shows (below the pointer, so on that object's side).
TEST_F(ShortHelp, TheNextObjectsTooltipShowsAfterOneMoveOntoIt)
{
    Object *first = MUI_MakeObject(MUIO_Button, "First");
    SetAttrs(first, MUIA_ShortHelp, "The first button's help");
    Object *second = MUI_MakeObject(MUIO_Button, "Second");
    SetAttrs(second, MUIA_ShortHelp, "The second button's help");
    Object *row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, first, MUIA_Group_Child, second);
    ASSERT_NO_FATAL_FAILURE(open("Tooltips", row, 560, 80));
    const auto [firstX, firstY] = middle(first);
    const auto [secondX, secondY] = middle(second);
    const int half = windowLeft + windowWidth / 2;
    const int end = windowLeft + windowWidth + 40;
    moveTo(0, 0);
    rest(firstX, firstY);
    ASSERT_TRUE(runUntil([&] { return tipShown(windowLeft - 40, half); })) << "no tooltip on the first button";
    moveTo(secondX, secondY);
    EXPECT_TRUE(runUntil([&] { return !tipShown(windowLeft - 40, half) && tipShown(half, end); }))
        << "no tooltip on the second button after one move onto it";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
