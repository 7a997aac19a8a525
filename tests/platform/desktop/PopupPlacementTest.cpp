// A pop-up menu opened while the pointer is not over its window (a button
// pressed from the keyboard, the pointer gone elsewhere) shows all the
// same: at the object it belongs to, a list's at its active row, and
// whole on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <standin/inspector.h>

#include "HostFixture.h"

namespace {

class PopupPlacement : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        button = MUI_MakeObject(MUIO_Button, "Actions");
        list = MUI_NewObject(MUIC_List, MUIA_Frame, MUIV_Frame_ReadList, MUIA_List_ConstructHook,
                             MUIV_List_ConstructHook_String, MUIA_List_DestructHook, MUIV_List_DestructHook_String);
        win = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Popup placement", MUIA_Window_Width, 300,
                            MUIA_Window_Height, 260, MUIA_Window_RootObject,
                            MUI_NewObject(MUIC_Group, MUIA_Group_Child, button, MUIA_Group_Child, list));
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
        ASSERT_NE(app, nullptr);
        for (int i = 0; i < 40; ++i) {
            DoMethod(list, MUIM_List_InsertSingle, ("Row " + std::to_string(i)).c_str(), MUIV_List_Insert_Bottom);
        }
        strip = MUI_NewObject(
            MUIC_Menustrip, MUIA_Family_Child,
            MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Pop", MUIA_Family_Child,
                          MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "First item", MUIA_UserData, 1),
                          MUIA_Family_Child,
                          MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Second item", MUIA_UserData, 2)));
        ASSERT_NE(strip, nullptr);
        SetAttrs(win, MUIA_Window_Open, TRUE);
        xid = shown("Popup placement");
        ASSERT_NE(xid, 0u);
    }
    void TearDown() override
    {
        MUI_DisposeObject(strip);
        HostFixture::TearDown();
    }

    // Moves the window to the screen point and the pointer far from it.
    void placeWindow(int left, int top)
    {
        ASSERT_TRUE(x.xdotool({"windowmove", "--sync", std::to_string(xid), std::to_string(left),
                               std::to_string(top)}));
        ASSERT_TRUE(wm.caughtUp());
        runUntil([] { return false; }, 200);
        ASSERT_TRUE(wm.position(xid, winLeft, winTop));
        // (xdotool's --sync waits long for a motion that never comes when
        // the pointer is already there.)
        const int px = winLeft > x.width() / 2 ? 5 : x.width() - 5;
        if (!x.pointerAt(px, 5)) {
            ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(px), "5"}));
            ASSERT_TRUE(wm.caughtUp());
        }
    }

    // Opens the menu for the owner as the program does; the menu as the
    // screen showed it (none: width 0), then dismissed with Escape.
    XServer::Placed popUp(Object *owner, IPTR &chosen)
    {
        XServer::Placed menu;
        std::thread person([&] {
            waitUntil(
                [&] {
                    const auto found = x.overrideRedirectWindows();
                    const auto big = std::find_if(found.begin(), found.end(),
                                                  [](const XServer::Placed &p) { return p.height > 30; });
                    if (big != found.end()) {
                        menu = *big;
                    }
                    return menu.width > 0;
                },
                desktopwaits::StepMs);
            x.key("Escape");
        });
        chosen = DoMethod(strip, MUIM_Menustrip_Popup, reinterpret_cast<IPTR>(owner), 0, 0, 0);
        person.join();
        return menu;
    }

    void expectOnScreen(const XServer::Placed &menu)
    {
        EXPECT_GE(menu.x, 0);
        EXPECT_GE(menu.y, 0);
        EXPECT_LE(menu.x + menu.width, x.width());
        EXPECT_LE(menu.y + menu.height, x.height());
    }

    Object *button = nullptr;
    Object *list = nullptr;
    Object *win = nullptr;
    Object *strip = nullptr;
    unsigned long xid = 0;
    int winLeft = 0, winTop = 0;
    sim::Inspector inspector;
};

// The pop-over's surface has a margin for its shadow around the menu.
constexpr int kSlack = 24;

TEST_F(PopupPlacement, AButtonsMenuShowsBelowItWithThePointerElsewhere)
{
    placeWindow(40, 40);
    const sim::Box b = inspector.box(button);
    IPTR chosen = 99;
    const XServer::Placed menu = popUp(button, chosen);
    ASSERT_GT(menu.width, 0) << "the menu did not show";
    EXPECT_EQ(chosen, 0u);
    expectOnScreen(menu);
    EXPECT_NEAR(menu.y, winTop + b.top + b.height, kSlack);
    EXPECT_NEAR(menu.x, winLeft + b.left, kSlack);

    // A window moved down until the button reaches below the screen: the
    // menu shows on the screen, at its bottom.
    placeWindow(40, x.height() - 8);
    ASSERT_GT(winTop + b.top + b.height, x.height());
    const XServer::Placed low = popUp(button, chosen);
    ASSERT_GT(low.width, 0) << "the menu did not show";
    expectOnScreen(low);
    EXPECT_NEAR(low.y + low.height, x.height(), kSlack);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(PopupPlacement, AListsMenuShowsAtItsActiveRowAndStaysOnTheScreen)
{
    // Near the screen's bottom there is no room below the row: the menu
    // shows above it instead.
    struct Case {
        int windowTop;
        LONG active;
        bool above;
    } cases[] = {{40, 2, false}, {x.height() - 270, 8, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowTop);
        placeWindow(40, c.windowTop);
        SetAttrs(list, MUIA_List_Active, c.active, TAG_DONE);
        runUntil([] { return false; }, 200);
        const sim::Box lb = inspector.box(list);
        IPTR topPixel = 0;
        GetAttr(MUIA_List_TopPixel, list, &topPixel);
        const LONG rowTop = lb.top + 2 + c.active * MUIV_List_LineHeight - static_cast<LONG>(topPixel);
        IPTR chosen = 99;
        const XServer::Placed menu = popUp(list, chosen);
        ASSERT_GT(menu.width, 0) << "the menu did not show";
        expectOnScreen(menu);
        if (c.above) {
            EXPECT_NEAR(menu.y + menu.height, winTop + rowTop, kSlack);
        } else {
            EXPECT_NEAR(menu.y, winTop + rowTop + MUIV_List_LineHeight, kSlack);
        }
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
