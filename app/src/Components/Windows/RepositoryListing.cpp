#include "Components/Windows/RepositoryListing.hpp"

#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Core/EventArguments/RepositoryEventArgument.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int AlreadyListedMessage = 45;
constexpr int BackLabel = 252;
}  // namespace

const Repository* addToRepositoryList(const AbstractRoot& window, const Repository& repository,
                                      const std::string& failureText)
{
    RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    if (repositories.contains(repository)) {
        choiceRequest(window,
                      safeFormat(Text::Messages[AlreadyListedMessage], literalText(FileUtils::addPathSeparator(repository.path))),
                      Text::Labels[BackLabel]);
        return nullptr;
    }
    const Repository* entry = repositories.add(repository);
    if (entry == nullptr) {
        messageRequest(window, failureText);
    }
    return entry;
}

void announceRepository(const Repository* entry, bool makeCurrent)
{
    EventBus& bus = EventBus::instance();
    if (makeCurrent) {
        RepositoryManagerCore::instance().setCurrent(entry);
    }
    bus.publish(EventId::RepositoryAdded, RepositoryEventArgument(entry));
    if (makeCurrent) {
        bus.publish(EventId::CurrentRepositoryChanged);
    }
}

}  // namespace Components
