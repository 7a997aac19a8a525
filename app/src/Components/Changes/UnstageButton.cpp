/*
 * Passes the paths selected among the staged files to git's restore, then publishes Refresh so
 * that its subscribers reload.
 */
#include "Components/Changes/UnstageButton.hpp"

#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

UnstageButton::UnstageButton(const ChangedFiles* files)
    : BasicButton("\033c" + Text::Labels[41], Text::Tooltips[1], -1), files(files)
{
}

ULONG UnstageButton::OnClick()
{
    const auto paths = files->selectedPaths(true);
    // With nothing selected, neither git is called nor the event published.
    if (paths.empty()) {
        return 0;
    }
    Git::ServiceManager().restore(RepositoryManagerCore::instance().getCurrent(), paths);
    EventBus::instance().publish(EventId::Refresh);
    return 0;
}

}  // namespace Components
