/*
 * Supplies the left side bar's toggle with its identifier, images and tooltips; makePaneToggle
 * does the building.
 */
#include "Components/Buttons/ShowHideLeftSideBarButton.hpp"

#include "Components/Buttons/PaneToggle.hpp"
#include "Components/WindowIds.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr LONG ShowHideLeftSideBarImageSize = 24;
}

// The shown pair must come before the hidden pair; swapped strings would still compile.
ShowHideLeftSideBarButton::ShowHideLeftSideBarButton()
    : group(makePaneToggle({WindowIds::ShowHideLeftSideBarButton, Images::Toolbar[7], Text::Tooltips[16],
                            Images::Toolbar[6], Text::Tooltips[15], ShowHideLeftSideBarImageSize, ShowHideLeftSideBarImageSize}))
{
}

}  // namespace Components
