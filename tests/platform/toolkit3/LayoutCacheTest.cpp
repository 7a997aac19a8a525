// The layout keeps each window's size, limits and its objects' sizes
// between passes; a disposed window's go with it (a window made later at
// the same address would otherwise open at the old one's size), while a
// window only closed keeps its own.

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
    const std::size_t before = sim::detail::windowsKeptByLayout();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Object *window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Cached", MUIA_Window_Width, 300,
                                       MUIA_Window_Height, 200, MUIA_Window_RootObject,
                                       MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle)));
        Object *app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        ASSERT_NE(app, nullptr);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        ASSERT_TRUE(sim::Renderer().resize(window, 420, 260));
        SetAttrs(window, MUIA_Window_Open, FALSE);
        EXPECT_EQ(sim::detail::windowsKeptByLayout(), before + 1) << "a closed window keeps its size";
        SetAttrs(window, MUIA_Window_Open, TRUE);
        EXPECT_EQ(sim::Renderer().windowBox(window).width, 420) << "and opens again at it";
        MUI_DisposeObject(app);
        EXPECT_EQ(sim::detail::windowsKeptByLayout(), before) << "a disposed one's are gone";
    }
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
