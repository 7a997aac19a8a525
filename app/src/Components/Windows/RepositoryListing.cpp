/*
 * Adds repositories to the program's list and puts each way this can fail before the user. An
 * addition passes three gates in order: already listed, not storable, refused by the list; the
 * first that applies shows its requester and ends in null. Announcing the entry is a separate
 * step, for use with the entry that a successful addition returned.
 */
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
// Why an entry is refused although its drawer is fine for git.
const std::string NotStorableText = "The repository list can only store a drawer whose path is UTF-8 text: {}";
// The requester of a change to the list that could not be written.
const std::string SaveFailedText = "The repository list could not be saved to {}:\n{}";
}  // namespace

void refuseRepository(const AbstractRoot& window, const std::string& failureText, const std::string& path)
{
    // The log line and the requester share this text: the failure text, a line feed, then the
    // reason with the path in place of {}.
    const std::string text = failureText + "\n" + safeFormat(NotStorableText, literalText(path));
    EventBus::instance().publish(EventId::LogError, StringEventArgument(text, false));
    messageRequest(window, text);
}

void reportListSave(const AbstractRoot& window)
{
    const RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    const std::string& reason = repositories.storedFile().saveError();
    if (!reason.empty()) {
        messageRequest(window, safeFormat(SaveFailedText, repositories.path(), reason));
    }
}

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
    if (!RepositoryManagerCore::canStore(repository)) {
        refuseRepository(window, failureText, repository.path);
        return nullptr;
    }
    const Repository* entry = repositories.add(repository);
    if (entry == nullptr) {
        messageRequest(window, failureText);
        return nullptr;
    }
    // A failed save does not undo the addition: the entry is in the list by now and is still
    // returned.
    reportListSave(window);
    return entry;
}

void announceRepository(const Repository* entry, bool makeCurrent)
{
    EventBus& bus = EventBus::instance();
    // The current repository is set before either event goes out, so a subscriber to
    // RepositoryAdded that asks for it already gets the new entry.
    if (makeCurrent) {
        RepositoryManagerCore::instance().setCurrent(entry);
    }
    bus.publish(EventId::RepositoryAdded, RepositoryEventArgument(entry));
    if (makeCurrent) {
        bus.publish(EventId::CurrentRepositoryChanged);
    }
}

}  // namespace Components
