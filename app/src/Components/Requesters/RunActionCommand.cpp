#include "Components/Requesters/RunActionCommand.hpp"

#include <vector>

#include "AOS/SafeFormat.hpp"
#include "AOS/Dos/Library.hpp"
#include "Core/EventBus.hpp"

bool runActionCommand(const std::string& command, const std::string& directory)
{
    EventBus::instance().publish(EventId::LogInfo, StringEventArgument(literalText(command), true));
    return runLoggedActionCommand(command, directory);
}

bool runLoggedActionCommand(const std::string& command, const std::string& directory)
{
    EventBus& bus = EventBus::instance();
    const AOS::Dos::ExecutionResult result =
        AOS::Dos::Library::ExecuteSystem(command, directory, std::vector<std::string>{});

    // Only the flags the run itself sets count: an unknown command, a return
    // code above 9 or a run that never started (output half, whose text then
    // holds the reason), or an error line in either stream. Each half is
    // shown only when it is the one that failed.
    const bool outputFailed = result.output.failed || result.output.hasErrorLine;
    const bool errorFailed = result.error.hasErrorLine;
    if (!outputFailed && !errorFailed) {
        return true;
    }
    if (outputFailed) {
        bus.publish(EventId::LogError, StringEventArgument(result.output.text, true));
    }
    if (errorFailed) {
        bus.publish(EventId::LogError, StringEventArgument(result.error.text, true));
    }
    return false;
}

bool runActionCommand(const Components::AbstractRoot& /*component*/, const std::string& command,
                      const std::string& directory)
{
    return runActionCommand(command, directory);
}
