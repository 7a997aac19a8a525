/*
 * Wraps one git operation in a started event, progress and result texts on the button and an
 * application sleep, then tells the caller how it went.
 */
#include "Components/ToolBar/RemoteOperation.hpp"

#include "Components/Buttons/BigButton.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationSleepScope.hpp"

namespace Components {

RemoteOutcome runRemoteOperation(BigButton& button, const RemoteOperation& operation)
{
    const RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    if (repositories.current() == nullptr) {
        return RemoteOutcome::NotRun;
    }
    EventBus::instance().publish(operation.startedEvent);
    button.setSubtitle(operation.progressText);
    bool succeeded = false;
    {
        // The inner block ends the sleep before the result text is set, and also when git throws.
        const MUI::ApplicationSleepScope sleep;
        succeeded = (Git::ServiceManager().*operation.operation)(repositories.getCurrent());
    }
    button.setSubtitle(succeeded ? operation.endText : operation.failedText);
    return succeeded ? RemoteOutcome::Succeeded : RemoteOutcome::Failed;
}

}  // namespace Components
