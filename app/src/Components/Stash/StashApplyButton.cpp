/*
 * Turns a click into a confirmed apply: activeStash reads the row active at that moment and
 * runConfirmed asks, checks and applies; without an active row nothing happens.
 */
#include "Components/Stash/StashApplyButton.hpp"

#include "Components/Stash/ListedStash.hpp"
#include "Core/Text.hpp"

namespace Components {

StashApplyButton::StashApplyButton(const MUI::List& list, const std::vector<std::string>& commits)
    : BasicButton("\033c" + Text::Labels[65], Text::Tooltips[4], -1), list(list), commits(commits)
{
}

ULONG StashApplyButton::OnClick()
{
    if (const auto stash = Stash::activeStash(list, commits)) {
        Stash::runConfirmed(*this, *stash, Stash::StashAction::Apply);
    }
    return 0;
}

}  // namespace Components
