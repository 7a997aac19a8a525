// Bubble help (MUIA_ShortHelp) on the desktop: once the pointer rests on an
// object with help (or inside one, on an object without its own), its text
// shows near it as a tooltip, and goes when the pointer moves off the
// object or a key is pressed.

#include <gtest/gtest.h>

#include <string>

#include <standin/desktop.h>
#include <standin/inspector.h>

#include "HostFixture.h"
#include "support/ScreenPicture.hpp"

namespace {

using ShortHelp = HostFixture;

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

// The tooltip shows below the window's last object, over the bare screen
// (black): its text's light pixels there.
TEST_F(ShortHelp, TheTooltipShowsAfterTheRestAndGoesOnAKeyOrWhenThePointerMovesOff)
{
    Object *top = MUI_MakeObject(MUIO_Button, "Top");
    Object *helped = MUI_MakeObject(MUIO_Button, "Helped");
    SetAttrs(helped, MUIA_ShortHelp, "Some help for the button");
    Object *win = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Tooltip", MUIA_Window_RootObject,
                                MUI_NewObject(MUIC_Group, MUIA_Group_Child, top, MUIA_Group_Child, helped),
                                MUIA_Window_Width, 240, MUIA_Window_Height, 80);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
    ASSERT_NE(app, nullptr);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    const unsigned long xid = shown("Tooltip");
    ASSERT_NE(xid, 0u);
    int left = 0, windowTop = 0, width = 0, height = 0;
    ASSERT_TRUE(wm.position(xid, left, windowTop));
    ASSERT_TRUE(wm.size(xid, width, height));
    const sim::Box box = sim::Inspector().box(helped);
    const int overX = left + box.left + box.width / 2;
    const int overY = windowTop + box.top + box.height / 2;
    // Light pixels in the band below the window (and its frame).
    const auto tipShown = [&] {
        const sim::Picture screen = screenPicture(x);
        int light = 0;
        for (int y = windowTop + height + 8; y < std::min(screen.height, windowTop + height + 80); ++y) {
            for (int xx = std::max(0, left - 40); xx < std::min(screen.width, left + width + 40); ++xx) {
                light += (screen.at(xx, y) & 0xff) > 160;
            }
        }
        return light > 20;
    };
    const auto rest = [&](int px, int py) {
        x.xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py)});
        x.xdotool({"mousemove", "--sync", std::to_string(px + 1), std::to_string(py)});
    };
    ASSERT_FALSE(tipShown());
    rest(overX, overY);
    EXPECT_TRUE(runUntil(tipShown)) << "no tooltip after the pointer rested on the button";
    x.key("shift");
    EXPECT_TRUE(runUntil([&] { return !tipShown(); })) << "a key left the tooltip shown";

    // After a key the tip comes back once the pointer has left the object
    // and rests on it again, as desktop tooltips do; a move within it may
    // or may not bring it back, depending on when the key arrived.
    const sim::Box other = sim::Inspector().box(top);
    const auto moveOff = [&] {
        x.xdotool({"mousemove", "--sync", std::to_string(left + other.left + other.width / 2),
                   std::to_string(windowTop + other.top + other.height / 2)});
    };
    moveOff();
    rest(overX - 2, overY);
    EXPECT_TRUE(runUntil(tipShown)) << "no tooltip the second time";
    moveOff();
    EXPECT_TRUE(runUntil([&] { return !tipShown(); })) << "the tooltip stayed when the pointer moved off";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
