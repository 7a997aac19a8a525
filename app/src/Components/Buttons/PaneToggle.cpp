/*
 * Builds a toggle button whose face is a page group of two images, one for each state of its pane.
 */
#include "Components/Buttons/PaneToggle.hpp"

#include <libraries/mui.h>

#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"

namespace Components {

namespace {

// The free flags let the picture be scaled to the fixed width and height.
MUI::Image pageImage(const std::string& path, const std::string& tooltip, LONG width, LONG height)
{
    return MUI::ImageBuilder()
        .tagImagePath(path)
        .tagFixWidth(width)
        .tagFixHeight(height)
        .tagFreeHoriz(true)
        .tagFreeVert(true)
        .tagShortHelp(tooltip)
        .object();
}

}  // namespace

MUI::Group makePaneToggle(const PaneToggleLook& look)
{
    // The order of the two children fixes the page numbers: the shown image is page 0, the hidden
    // one page 1. Starting selected matches page 0, the state in which the pane is visible.
    MUI::Group group = MUI::GroupBuilder()
                           .tagCycleChain(1)
                           .tagInputMode(MUIV_InputMode_Toggle)
                           .tagBackground(MUII_ButtonBack)
                           .tagFrame(MUIV_Frame_Button)
                           .tagUserData(look.userData.id)
                           .tagSelected(true)
                           .tagVertWeight(100)
                           .tagHorizWeight(0)
                           .tagPageMode(true)
                           .tagChild(pageImage(look.shownImage, look.shownTooltip, look.width, look.height))
                           .tagChild(pageImage(look.hiddenImage, look.hiddenTooltip, look.width, look.height))
                           .object();
    group.ShowFirstPage();
    return group;
}

}  // namespace Components
