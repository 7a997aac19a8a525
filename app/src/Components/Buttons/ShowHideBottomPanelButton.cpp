/*
 * Fills in the look of the bottom panel's toggle and lets makePaneToggle build it.
 */
#include "Components/Buttons/ShowHideBottomPanelButton.hpp"

#include "Components/Buttons/PaneToggle.hpp"
#include "Components/WindowIds.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr LONG ImageWidth = 14;
constexpr LONG ImageHeight = 12;
}

// Values follow the field order of PaneToggleLook: shown image and tooltip, then the hidden pair.
ShowHideBottomPanelButton::ShowHideBottomPanelButton()
    : group(makePaneToggle({WindowIds::ShowHideBottomPanelButton, Images::Common[7], Text::Tooltips[27],
                            Images::Common[8], Text::Tooltips[26], ImageWidth, ImageHeight}))
{
}

}  // namespace Components
