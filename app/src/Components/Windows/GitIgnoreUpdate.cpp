/*
 * Turns the outcome of a .gitignore append into events on the bus: a log line either way, and a
 * refresh only on success.
 */
#include "Components/Windows/GitIgnoreUpdate.hpp"

#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int Updated = 66;      // ".gitignore updated"
constexpr int UpdateFailed = 9;  // ".gitignore update failed!"
}  // namespace

void reportGitIgnoreUpdate(bool appended, const std::string& reason)
{
    EventBus& bus = EventBus::instance();
    if (appended) {
        bus.publish(EventId::LogInfo, StringEventArgument(Text::Messages[Updated], true));
        bus.publish(EventId::Refresh);
        return;
    }
    const std::string& failed = Text::Errors[UpdateFailed];
    // A reason "disk full" gives ".gitignore update failed! disk full"; an empty one adds no
    // trailing space.
    bus.publish(EventId::LogError, StringEventArgument(reason.empty() ? failed : failed + " " + reason, true));
}

}  // namespace Components
