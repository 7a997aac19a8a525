#include "Core/EventBus.hpp"

namespace {

template <typename Handler>
void append(std::map<int, std::vector<Handler*>>& registry, int eventId, Handler* handler)
{
    registry[eventId].push_back(handler);
}

// The list is copied so that a subscription made by a handler cannot
// invalidate the iteration; such a handler first hears the next event.
template <typename Handler>
std::vector<Handler*> handlersOf(const std::map<int, std::vector<Handler*>>& registry, int eventId)
{
    const auto found = registry.find(eventId);
    return found == registry.end() ? std::vector<Handler*>{} : found->second;
}

template <typename Handler, typename Argument, typename Operation>
void callTyped(const std::map<int, std::vector<Handler*>>& registry, int eventId, const EventArgument& argument,
               Operation operation)
{
    const auto& typed = static_cast<const Argument&>(argument);
    for (Handler* handler : handlersOf(registry, eventId))
        (handler->*operation)(eventId, typed);
}

}  // namespace

EventBus& EventBus::instance()
{
    static EventBus bus;
    return bus;
}

void EventBus::subscribe(const int& eventId, EventHandler* handler) { append(eventHandlers, eventId, handler); }
void EventBus::subscribe(const int& eventId, StringEventHandler* handler) { append(stringHandlers, eventId, handler); }
void EventBus::subscribe(const int& eventId, FileEventHandler* handler) { append(fileHandlers, eventId, handler); }
void EventBus::subscribe(const int& eventId, LogFileEventHandler* handler) { append(logFileHandlers, eventId, handler); }
void EventBus::subscribe(const int& eventId, RepositoryEventHandler* handler)
{
    append(repositoryHandlers, eventId, handler);
}
void EventBus::subscribe(const int& eventId, BranchEventHandler* handler) { append(branchHandlers, eventId, handler); }
void EventBus::subscribe(const int& eventId, ChangesStatsEventHandler* handler)
{
    append(changesStatsHandlers, eventId, handler);
}
void EventBus::subscribe(const int& eventId, CommitsStatsEventHandler* handler)
{
    append(commitsStatsHandlers, eventId, handler);
}

void EventBus::publish(const int& eventId) { enqueue(eventId, std::make_shared<EventArgument>()); }

void EventBus::publish(const int& eventId, const StringEventArgument& argument)
{
    if (argument.text.empty() && argument.skipIfEmpty)
        return;
    enqueue(eventId, std::make_shared<StringEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const GitFileEventArgument& argument)
{
    enqueue(eventId, std::make_shared<GitFileEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const GitLogFileEventArgument& argument)
{
    enqueue(eventId, std::make_shared<GitLogFileEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const RepositoryEventArgument& argument)
{
    enqueue(eventId, std::make_shared<RepositoryEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const BranchEventArgument& argument)
{
    enqueue(eventId, std::make_shared<BranchEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const ChangesStatsEventArgument& argument)
{
    enqueue(eventId, std::make_shared<ChangesStatsEventArgument>(argument));
}

void EventBus::publish(const int& eventId, const CommitsStatsEventArgument& argument)
{
    enqueue(eventId, std::make_shared<CommitsStatsEventArgument>(argument));
}

void EventBus::enqueue(const int& eventId, std::shared_ptr<EventArgument> argument)
{
    queue.emplace_back(eventId, std::move(argument));
    dispatch();
}

void EventBus::dispatch()
{
    // A delivery further up the call stack delivers what was just queued.
    if (dispatching)
        return;
    dispatching = true;
    try {
        while (!queue.empty()) {
            const int eventId = queue.front().first;
            const std::shared_ptr<EventArgument> argument = queue.front().second;
            deliver(eventId, *argument);
            queue.pop_front();
        }
    } catch (...) {
        // A handler failed: the exception goes to the outermost publisher.
        // Events still queued belong to the failed delivery and are dropped,
        // so later publications start on an empty queue.
        queue.clear();
        dispatching = false;
        throw;
    }
    dispatching = false;
}

void EventBus::deliver(int eventId, const EventArgument& argument) const
{
    for (EventHandler* handler : handlersOf(eventHandlers, eventId))
        handler->onEvent(eventId);

    switch (argument.type()) {
    case 1:
        callTyped<StringEventHandler, StringEventArgument>(stringHandlers, eventId, argument,
                                                           &StringEventHandler::onStringEvent);
        break;
    case 2:
        callTyped<FileEventHandler, GitFileEventArgument>(fileHandlers, eventId, argument,
                                                          &FileEventHandler::onFileEvent);
        break;
    case 3:
        callTyped<LogFileEventHandler, GitLogFileEventArgument>(logFileHandlers, eventId, argument,
                                                                &LogFileEventHandler::onLogFileEvent);
        break;
    case 4:
        callTyped<RepositoryEventHandler, RepositoryEventArgument>(repositoryHandlers, eventId, argument,
                                                                   &RepositoryEventHandler::onRepositoryEvent);
        break;
    case 5:
        callTyped<BranchEventHandler, BranchEventArgument>(branchHandlers, eventId, argument,
                                                           &BranchEventHandler::onBranchEvent);
        break;
    case 6:
        callTyped<ChangesStatsEventHandler, ChangesStatsEventArgument>(
            changesStatsHandlers, eventId, argument, &ChangesStatsEventHandler::onChangesStatsEvent);
        break;
    case 7:
        callTyped<CommitsStatsEventHandler, CommitsStatsEventArgument>(
            commitsStatsHandlers, eventId, argument, &CommitsStatsEventHandler::onCommitsStatsEvent);
        break;
    default:
        break;
    }
}
