/*
 * Queues published events and hands them to the subscribed handlers synchronously, on the
 * publisher's own call stack. A publish overload copies its argument into a shared pointer and
 * goes through enqueue to dispatch, which drains the queue or, when a drain is already running
 * further up the stack, leaves the entry for that one. deliver then calls the plain handlers and
 * uses the argument's type() to pick one typed registry. The registries, the queue and the two
 * delivery flags are shared without locking, so publishing and subscribing belong to one task.
 */
#include "Core/EventBus.hpp"

#include <map>
#include <string>
#include <vector>

#include "Core/FailureReport.hpp"

namespace {

template <typename Handler>
void append(std::map<int, std::vector<Handler*>>& registry, int eventId, Handler* handler)
{
    // operator[] creates the list on an id's first subscription. Duplicates are kept: a handler
    // subscribed twice to one id is called twice per event. Handlers run in the order they
    // subscribed.
    registry[eventId].push_back(handler);
}

// Walks all ids, since the caller names none, and removes duplicates of the pointer as well. A
// handler that was never subscribed changes nothing, and an id whose list runs empty stays in the
// map.
template <typename Handler>
void forget(std::map<int, std::vector<Handler*>>& registry, Handler* handler)
{
    for (auto& [eventId, handlers] : registry)
        std::erase(handlers, handler);
}

// The list is copied so that a subscription made by a handler cannot
// invalidate the iteration; such a handler first hears the next event.
template <typename Handler>
std::vector<Handler*> handlersOf(const std::map<int, std::vector<Handler*>>& registry, int eventId)
{
    const auto found = registry.find(eventId);
    return found == registry.end() ? std::vector<Handler*>{} : found->second;
}

}  // namespace

template <typename Call>
void EventBus::guarded(int eventId, Call&& call)
{
    try {
        call();
    } catch (...) {
        // Has to stay inside the catch block, because the report reads the exception being
        // handled. Passing *this sends the error line to the bus that was delivering, which need
        // not be instance(). That line is queued behind the current event: if a handler of event
        // 12 throws, the other handlers of 12 still run before LogError (301) is delivered.
        reportFailure("EventBus: a handler of event " + std::to_string(eventId), *this);
    }
}

template <typename Handler, typename Argument, typename Operation>
void EventBus::callTyped(const Registry<Handler>& registry, int eventId, const EventArgument& argument,
                         Operation operation)
{
    // The cast is unchecked, so Argument must be the class whose type() value led here.
    const auto& typed = static_cast<const Argument&>(argument);
    for (Handler* handler : handlersOf(registry, eventId))
        guarded(eventId, [&] { (handler->*operation)(eventId, typed); });
}

bool EventBus::deliveringOutputLog() const
{
    // Between deliveries the value is -1, which lies below the range. Delivering 303 gives true,
    // 12 gives false; a new output-log id has to fall between the two bounds to be recognized.
    return delivering >= EventId::LogInfo && delivering <= EventId::LogFatal;
}

EventBus& EventBus::instance()
{
    // Never destroyed: a handler made static before the bus's first use
    // leaves it at exit, after the bus's own static would have gone.
    static EventBus* const bus = new EventBus;
    return *bus;
}

void EventBus::subscribe(const int& eventId, EventHandler* handler) { append(eventHandlers, eventId, handler); }
void EventBus::unsubscribe(EventHandler* handler) { forget(eventHandlers, handler); }
void EventBus::unsubscribe(StringEventHandler* handler) { forget(stringHandlers, handler); }
void EventBus::unsubscribe(FileEventHandler* handler) { forget(fileHandlers, handler); }
void EventBus::unsubscribe(LogFileEventHandler* handler) { forget(logFileHandlers, handler); }
void EventBus::unsubscribe(RepositoryEventHandler* handler) { forget(repositoryHandlers, handler); }
void EventBus::unsubscribe(BranchEventHandler* handler) { forget(branchHandlers, handler); }
void EventBus::unsubscribe(ChangesStatsEventHandler* handler) { forget(changesStatsHandlers, handler); }
void EventBus::unsubscribe(CommitsStatsEventHandler* handler) { forget(commitsStatsHandlers, handler); }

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

// The bare argument's type() is 0, which matches no case in deliver, so only plain handlers hear
// this event.
void EventBus::publish(const int& eventId) { enqueue(eventId, std::make_shared<EventArgument>()); }

void EventBus::publish(const int& eventId, const StringEventArgument& argument)
{
    if (argument.text.empty() && argument.skipIfEmpty)
        return;
    // Copied as its concrete class: a copy as the base would lose the text and report type 0.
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
    // Only the pointer is copied, so the Repository must still exist at delivery, which comes
    // after this call returns if another delivery is running.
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
    // Queued before dispatch is called, because dispatch works from the queue alone. In a nested
    // publication dispatch returns at once, so the publisher continues before its event has
    // reached any handler.
    queue.emplace_back(eventId, std::move(argument));
    dispatch();
}

void EventBus::dispatch()
{
    // A delivery further up the call stack delivers what was just queued.
    if (dispatching)
        return;
    // Handler failures are caught per call, so only the bus's own failure
    // (memory) can leave here; the flags are reset on the way out all the
    // same, so that the next publication delivers again.
    struct Delivery {
        EventBus& bus;
        explicit Delivery(EventBus& bus) : bus(bus) { bus.dispatching = true; }
        ~Delivery()
        {
            bus.dispatching = false;
            bus.delivering = -1;
        }
    } delivery(*this);
    // The queue is tested anew each round, which picks up what handlers publish meanwhile. If a
    // handler of 12 publishes 23 and then 24, both wait until 12 is done and follow in that order.
    while (!queue.empty()) {
        const int eventId = queue.front().first;
        // This reference keeps the argument alive for the whole round, after pop_front has
        // destroyed the queue entry.
        const std::shared_ptr<EventArgument> argument = queue.front().second;
        // Removed before delivery, so that an event cut short by an escaping exception is not
        // delivered again by the next publication.
        queue.pop_front();
        delivering = eventId;
        deliver(eventId, *argument);
        delivering = -1;
    }
}

void EventBus::deliver(int eventId, const EventArgument& argument)
{
    for (EventHandler* handler : handlersOf(eventHandlers, eventId))
        guarded(eventId, [&] { handler->onEvent(eventId); });

    // The case numbers must match the type() values of the argument classes, and the compiler
    // cannot check this. A new argument kind needs its own number, registry and case; without a
    // case its events reach the plain handlers only.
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
