/*
 * Puts objects made elsewhere into two kinds of MUI group: one that shows a single page at a time,
 * and the nested one for the main window. Nothing is stored here. Each call runs its builders from
 * the inside out and returns the wrapper of the outermost group.
 */
#include "App/MainWindowLayout.hpp"

#include "Components/Bottom/BottomPanel.hpp"
#include "Components/Bottom/StatusBar.hpp"
#include "Components/SideBar/LeftSideBar.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"

namespace MainWindowLayout {

MUI::Group pageGroup(std::initializer_list<Object*> pages)
{
    MUI::GroupBuilder builder;
    builder.tagPageMode(true);
    for (Object* page : pages) {
        builder.tagChild(page);
    }
    return builder.object();
}

MUI::Group rootGroup(const Components::LeftSideBar& leftSideBar, const MUI::Group& rightPages,
                     const Components::BottomPanel& bottomPanel, const Components::StatusBar& statusBar)
{
    // Seen from outside, this is a column of a work row over the status bar. A balance resizes the
    // siblings on either side of it, so the order of the children matters: each balance must stay
    // between the two it divides.
    return MUI::GroupBuilder()
        .tagHoriz(false)
        .tagChild(MUI::GroupBuilder()
                      .tagHoriz(true)
                      .tagChild(leftSideBar.object())
                      .tagChild(MUI::BalanceBuilder().object())
                      .tagChild(MUI::GroupBuilder()
                                    .tagWeight(400)
                                    .tagChild(MUI::GroupBuilder()
                                                  .tagHoriz(false)
                                                  .tagChild(rightPages)
                                                  .tagChild(MUI::BalanceBuilder().object())
                                                  .tagChild(bottomPanel.object())
                                                  .object())
                                    .object())
                      .object())
        .tagChild(statusBar.object())
        .object();
}

}  // namespace MainWindowLayout
