/*
 * Turns a click into a confirmed pop: activeStash reads the row active at that moment and
 * runConfirmed does the rest; without an active row nothing happens.
 */
#include "Components/Stash/PopButton.hpp"

#include "Components/Stash/ListedStash.hpp"
#include "Core/Text.hpp"

namespace Components::Stash {

PopButton::PopButton(const MUI::List& list, const std::vector<std::string>& commits)
    : BasicButton("\033c" + Text::Labels[64], Text::Tooltips[5], -1), list(list), commits(commits)
{
}

ULONG PopButton::OnClick()
{
    if (const auto stash = activeStash(list, commits)) {
        runConfirmed(*this, *stash, StashAction::Pop);
    }
    return 0;
}

}  // namespace Components::Stash
