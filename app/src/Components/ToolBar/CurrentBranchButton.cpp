/*
 * Shows the current branch in the tool bar and opens the branch switching window on a click. The
 * text is driven by events alone: the constructor subscribes, and onBranchEvent sets the subtitle
 * and the enabled state together.
 */
#include "Components/ToolBar/CurrentBranchButton.hpp"

#include "AOS/SafeFormat.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {

constexpr int CurrentBranchLabel = 50;  // "Current Branch"
constexpr int NoValueLabel = 31;        // "--"
constexpr int BranchImage = 2;

}  // namespace

// The subtitle, which carries the branch name, is the emphasised line.
CurrentBranchButton::CurrentBranchButton()
    : BigButton(Text::Labels[CurrentBranchLabel], Text::Labels[NoValueLabel], Images::Toolbar[BranchImage], 0, false,
                true, 0)
{
    EventBus::instance().subscribe(EventId::CurrentBranchChanged, static_cast<BranchEventHandler*>(this));
}

ULONG CurrentBranchButton::OnClick()
{
    WindowRegistry::instance().switchBranch.Open();
    return 0;
}

void CurrentBranchButton::onBranchEvent(int eventId, const BranchEventArgument& argument)
{
    if (eventId != EventId::CurrentBranchChanged) {
        return;
    }
    // The upstream branch is not shown.
    const bool hasBranch = !argument.localBranch.empty();
    // With "main" the subtitle reads main and the button is enabled; with an empty name it shows
    // the no-value label and is disabled, so the window cannot be opened from here.
    setSubtitle(hasBranch ? literalText(argument.localBranch) : Text::Labels[NoValueLabel]);
    MUI::Area(object()).setDisabled(!hasBranch);
}

}  // namespace Components
