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
    // code above 9 or a run that never started (output half), or an error
    // line in either stream. A failed output half holds only the shell's
    // note; why the command failed is on its error stream, so that is shown
    // with it.
    const bool outputFailed = result.output.failed || result.output.hasErrorLine;
    const bool errorFailed = result.error.hasErrorLine;
    if (!outputFailed && !errorFailed) {
        return true;
    }
    if (outputFailed) {
        bus.publish(EventId::LogError, StringEventArgument(result.output.text, true));
    }
    if (errorFailed || outputFailed) {
        bus.publish(EventId::LogError, StringEventArgument(result.error.text, true));
    }
    return false;
}

bool runActionCommand(const Components::AbstractRoot& /*component*/, const std::string& command,
                      const std::string& directory)
{
    return runActionCommand(command, directory);
}
