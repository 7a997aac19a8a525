#include "Components/ToolBar/RemoteOperation.hpp"

#include "Components/Buttons/BigButton.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationSleepScope.hpp"

namespace Components {

bool runRemoteOperation(BigButton& button, const RemoteOperation& operation)
{
    const RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    if (repositories.current() == nullptr) {
        return false;
    }
    EventBus::instance().publish(operation.startedEvent);
    button.setSubtitle(operation.progressText);
    {
        const MUI::ApplicationSleepScope sleep;
        (Git::ServiceManager().*operation.operation)(repositories.getCurrent());
    }
    button.setSubtitle(operation.endText);
    return true;
}

}  // namespace Components
