/*
 * Each turn of onEvent() publishes in two steps: first the facts about the repository, then the
 * events that ask for a refresh. The facts come from publishRepository() or, with no current
 * repository, as empty values from publishNoRepository(). Two events leave this path early:
 * AppStarted without a repository publishes nothing, and RefreshRequested sends only
 * RepositoryRefreshed after the facts.
 */
#include "App/AppEventMonitor.hpp"

#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace {

constexpr int CurrentRepositoryMessage = 16;  // "Current repository \eb{}\en on path: {}"

}  // namespace

AppEventMonitor::AppEventMonitor()
{
    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::AppStarted, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::BranchesChanged, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::RefreshRequested, static_cast<EventHandler*>(this));
}

void AppEventMonitor::onEvent(int eventId)
{
    // This list must match the subscriptions in the constructor: an event added only there would
    // be dropped here.
    if (eventId != EventId::AppStarted && eventId != EventId::CurrentRepositoryChanged &&
        eventId != EventId::BranchesChanged && eventId != EventId::RefreshRequested) {
        return;
    }
    // Guards the getCurrent() call in publishRepository(), which makes no check of its own.
    const bool hasRepository = RepositoryManagerCore::instance().current() != nullptr;
    if (!hasRepository && eventId == EventId::AppStarted) {
        // The views keep their initial state.
        return;
    }
    EventBus& bus = EventBus::instance();
    if (eventId == EventId::RefreshRequested) {
        // A remote added or changed outside the program shows as when the
        // repository is chosen; the button's own Refresh follows, and
        // history and stashes stay as they are.
        if (hasRepository) {
            publishRepository(eventId);
        }
        bus.publish(EventId::RepositoryRefreshed);
        return;
    }

    if (hasRepository) {
        publishRepository(eventId);
    } else {
        publishNoRepository();
    }

    // Sent after the facts, so that a view refreshing itself has already been told the new name,
    // path and remote. None of the four is an event this class subscribes to; publishing one of
    // those here would bring onEvent() round again.
    bus.publish(EventId::RepositoryRefreshed);
    bus.publish(EventId::Refresh);
    bus.publish(EventId::HistoryChanged);
    bus.publish(EventId::StashesChanged);
}

void AppEventMonitor::publishRepository(int eventId) const
{
    EventBus& bus = EventBus::instance();
    const Repository& repository = RepositoryManagerCore::instance().getCurrent();
    const std::string path = FileUtils::addPathSeparator(repository.path);

    // A branch switch or a refresh keeps the repository: no new output-log
    // line.
    if (eventId != EventId::BranchesChanged && eventId != EventId::RefreshRequested) {
        bus.publish(EventId::LogInfo,
                    StringEventArgument(safeFormat(Text::Messages[CurrentRepositoryMessage], literalText(repository.name), literalText(path)),
                                        true));
    }
    bus.publish(EventId::RepositoryNameChanged, StringEventArgument(repository.name, false));
    bus.publish(EventId::RepositoryPathChanged, StringEventArgument(path, false));

    const Git::ServiceManagerCore& git = Git::ServiceManager();
    const std::string remoteName = git.getDefaultRemoteName(repository);
    if (remoteName.empty()) {
        // The address query refuses an empty remote name: it is not asked.
        bus.publish(EventId::RemoteNameChanged, StringEventArgument("", false));
        bus.publish(EventId::RemoteUrlChanged, StringEventArgument("", false));
        return;
    }
    // Asked before either remote event goes out: if the query throws, the views keep their former
    // remote name and address together, though the repository's name and path have already
    // changed.
    const Git::TypedRemote::Url url = git.getCurrentRemoteUrl(repository, remoteName);
    bus.publish(EventId::RemoteNameChanged, StringEventArgument(remoteName, false));
    bus.publish(EventId::RemoteUrlChanged, StringEventArgument(url.url, false));
}

void AppEventMonitor::publishNoRepository() const
{
    EventBus& bus = EventBus::instance();
    bus.publish(EventId::RepositoryNameChanged, StringEventArgument("", false));
    bus.publish(EventId::RepositoryPathChanged, StringEventArgument("", false));
    bus.publish(EventId::RemoteNameChanged, StringEventArgument("", false));
    bus.publish(EventId::RemoteUrlChanged, StringEventArgument("", false));
    // publishRepository() sends neither the branch nor the commit counts, so only the case without
    // a repository resets them from here.
    bus.publish(EventId::CurrentBranchChanged, BranchEventArgument("", ""));
    bus.publish(EventId::CommitsStatsChanged, CommitsStatsEventArgument(0, 0));
}
