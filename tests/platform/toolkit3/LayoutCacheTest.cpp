// The layout keeps each window's size, limits and its objects' sizes
// between passes; a disposed window's go with it (a window made later at
// the same address would otherwise open at the old one's size), while a
// window only closed keeps its own. So do a scroll group's offset and bars
// and a pane's dragged size go with their object.

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/errors.h>
#include <standin/renderer.h>

#include "render/Layout.h"
#include "support/MuiMasterOpen.hpp"

namespace {

TEST(LayoutCache, ADisposedWindowsSizesGoWithItAClosedOnesStay)
{
    MuiMasterOpen muiMaster;
    sim::clearErrors();
    // The counts below are compared with this starting value, not with zero, as the store may
    // already hold windows from other tests in the same process.
    const std::size_t before = sim::detail::windowsKeptByLayout();
    // Repeating the life cycle makes a leftover add up, and gives a new window the chance to land
    // on an old one's address.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Cached", MUIA_Window_Width, 300,
                                       MUIA_Window_Height, 200, MUIA_Window_RootObject,
                                       MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle)));
        Object *app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        ASSERT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        // 420 differs from the 300 the window was made with, so reading 420 after the reopening
        // shows the kept size and not the initial one.
        ASSERT_TRUE(sim::Renderer().resize(window, 420, 260));
        SetAttrs(window, MUIA_Window_Open, FALSE);
        EXPECT_EQ(sim::detail::windowsKeptByLayout(), before + 1) << "a closed window keeps its size";
        SetAttrs(window, MUIA_Window_Open, TRUE);
        EXPECT_EQ(sim::Renderer().windowBox(window).width, 420) << "and opens again at it";
        // The window belongs to the application and goes with it, so the count falls by the one
        // entry that had survived the closing.
        MUI_DisposeObject(app);
        EXPECT_EQ(sim::detail::windowsKeptByLayout(), before) << "a disposed one's are gone";
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST(LayoutCache, AScrollGroupsOffsetAndAPanesSizeGoWithTheObject)
{
    MuiMasterOpen muiMaster;
    sim::clearErrors();
    const std::size_t before = sim::detail::objectsKeptByLayout();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Contents of 900 by 900 in a window of 300 by 300 leave room to scroll, so the step of 40
        // and 50 below is not clamped away.
        Object *scrolled = MUI_NewObject(
            MUIC_Scrollgroup, MUIA_Scrollgroup_Contents,
            MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                          MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 900, MUIA_FixHeight, 900)));
        Object *left = MUI_NewObject(MUIC_Rectangle);
        Object *balance = MUI_NewObject(MUIC_Balance);
        Object *right = MUI_NewObject(MUIC_Rectangle);
        Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                     MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, left,
                                                   MUIA_Group_Child, balance, MUIA_Group_Child, right),
                                     MUIA_Group_Child, scrolled);
        Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Kept", MUIA_Window_Width, 300,
                                       MUIA_Window_Height, 300, MUIA_Window_RootObject, root);
        Object *app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        ASSERT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        // The drag and the scroll give the layout something to keep for these objects; without
        // them the counts below would prove little.
        ASSERT_TRUE(sim::Renderer().dragBalance(balance, 20));
        ASSERT_TRUE(sim::detail::scrollGroupBy(scrolled, 40, 50));
        LONG x = 0, y = 0;
        sim::detail::scrollOffset(scrolled, x, y);
        ASSERT_EQ(y, 50);
        EXPECT_GT(sim::detail::objectsKeptByLayout(), before);

        // Taken out of the open window and disposed: its offset goes.
        const std::size_t withGroup = sim::detail::objectsKeptByLayout();
        // Removed from its parent first, so that disposing of the application later does not reach
        // an object already gone.
        DoMethod(root, MUIM_Family_Remove, scrolled);
        MUI_DisposeObject(scrolled);
        EXPECT_EQ(sim::detail::objectsKeptByLayout(), withGroup - 1);
        // The old address serves as a lookup key here: an offset left behind would still answer
        // with y at 50 instead of 0.
        sim::detail::scrollOffset(scrolled, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        // Takes both panes and the balance along, which brings the count back to where the round
        // began.
        MUI_DisposeObject(app);
        EXPECT_EQ(sim::detail::objectsKeptByLayout(), before) << "the panes' sizes are gone with them";
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
