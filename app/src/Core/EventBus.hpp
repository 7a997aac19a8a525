#pragma once

#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Core/EventArguments/BranchEventArgument.hpp"
#include "Core/EventArguments/ChangesStatsEventArgument.hpp"
#include "Core/EventArguments/CommitsStatsEventArgument.hpp"
#include "Core/EventArguments/EventArgument.hpp"
#include "Core/EventArguments/GitFileEventArgument.hpp"
#include "Core/EventArguments/GitLogFileEventArgument.hpp"
#include "Core/EventArguments/RepositoryEventArgument.hpp"
#include "Core/EventArguments/StringEventArgument.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/ChangesStatsEventHandler.hpp"
#include "Core/EventHandlers/CommitsStatsEventHandler.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/FileEventHandler.hpp"
#include "Core/EventHandlers/LogFileEventHandler.hpp"
#include "Core/EventHandlers/RepositoryEventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "Core/EventId.hpp"
#include "Core/ReturnId.hpp"

// The process-wide event channel of the GUI task. Publishing queues a copy of
// the argument and delivers the queue at once in publishing order; an event
// published during a delivery is delivered by the running delivery after the
// current event has reached all its handlers. For one event the plain
// handlers of its id run first, then the handlers of the argument's kind.
// Handlers are not owned. Most live as long as the bus; one that does not
// unsubscribes before it goes.
//
// Each handler call is guarded: what a handler throws is reported
// (reportFailure) and the delivery goes on with the event's next handler and
// the queued events. The rest of the throwing handler does not run.
class EventBus {
public:
    static EventBus& instance();

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    void subscribe(const int& eventId, EventHandler* handler);
    void subscribe(const int& eventId, StringEventHandler* handler);
    void subscribe(const int& eventId, FileEventHandler* handler);
    void subscribe(const int& eventId, LogFileEventHandler* handler);
    void subscribe(const int& eventId, RepositoryEventHandler* handler);
    void subscribe(const int& eventId, BranchEventHandler* handler);
    void subscribe(const int& eventId, ChangesStatsEventHandler* handler);
    void subscribe(const int& eventId, CommitsStatsEventHandler* handler);
    // Forgets the handler for every id it was subscribed to. A delivery
    // already running may still reach it.
    void unsubscribe(EventHandler* handler);
    void unsubscribe(StringEventHandler* handler);
    void unsubscribe(FileEventHandler* handler);
    void unsubscribe(LogFileEventHandler* handler);
    void unsubscribe(RepositoryEventHandler* handler);
    void unsubscribe(BranchEventHandler* handler);
    void unsubscribe(ChangesStatsEventHandler* handler);
    void unsubscribe(CommitsStatsEventHandler* handler);

    void publish(const int& eventId);
    // Dropped without a trace when the text is empty and skipIfEmpty is set.
    void publish(const int& eventId, const StringEventArgument& argument);
    void publish(const int& eventId, const GitFileEventArgument& argument);
    void publish(const int& eventId, const GitLogFileEventArgument& argument);
    void publish(const int& eventId, const RepositoryEventArgument& argument);
    void publish(const int& eventId, const BranchEventArgument& argument);
    void publish(const int& eventId, const ChangesStatsEventArgument& argument);
    void publish(const int& eventId, const CommitsStatsEventArgument& argument);

    // True while an output-log event (EventId::LogInfo to EventId::LogFatal)
    // reaches its handlers.
    bool deliveringOutputLog() const;

private:
    template <typename Handler>
    using Registry = std::map<int, std::vector<Handler*>>;

    void enqueue(const int& eventId, std::shared_ptr<EventArgument> argument);
    void dispatch();
    void deliver(int eventId, const EventArgument& argument);
    // Calls one handler operation; a failure is reported, never thrown.
    template <typename Call>
    void guarded(int eventId, Call&& call);
    template <typename Handler, typename Argument, typename Operation>
    void callTyped(const Registry<Handler>& registry, int eventId, const EventArgument& argument,
                   Operation operation);

    Registry<EventHandler> eventHandlers;
    Registry<StringEventHandler> stringHandlers;
    Registry<FileEventHandler> fileHandlers;
    Registry<LogFileEventHandler> logFileHandlers;
    Registry<RepositoryEventHandler> repositoryHandlers;
    Registry<BranchEventHandler> branchHandlers;
    Registry<ChangesStatsEventHandler> changesStatsHandlers;
    Registry<CommitsStatsEventHandler> commitsStatsHandlers;

    std::deque<std::pair<int, std::shared_ptr<EventArgument>>> queue;
    bool dispatching = false;
    int delivering = -1;  // the event id being delivered, -1 between deliveries
};
