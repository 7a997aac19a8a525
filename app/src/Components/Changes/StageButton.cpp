/*
 * Passes the paths selected in the shared file list to git's add, then publishes Refresh so that
 * its subscribers reload.
 */
#include "Components/Changes/StageButton.hpp"

#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

StageButton::StageButton(const ChangedFiles* files)
    : BasicButton("\033c" + Text::Labels[40], Text::Tooltips[0], -1), files(files)
{
}

ULONG StageButton::OnClick()
{
    const auto paths = files->selectedPaths(false);
    // With nothing selected, neither git is called nor the event published.
    if (paths.empty()) {
        return 0;
    }
    Git::ServiceManager().add(RepositoryManagerCore::instance().getCurrent(), paths);
    EventBus::instance().publish(EventId::Refresh);
    return 0;
}

}  // namespace Components
