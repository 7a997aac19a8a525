/*
 * Registers one object on the event bus under seven handler interfaces for each requested id, then
 * keeps what arrives in two logs a test can compare. The plain callback fills the log of ids; the
 * typed callbacks turn their argument into text and hand it to add(), which fills the log of
 * details. Both logs keep arrival order and grow until clear(). The destructor takes the
 * registrations back.
 */
#pragma once

// Header only: the event bus lives in the core library, which the
// component tests link themselves.

#include <initializer_list>
#include <string>
#include <vector>

#include "Core/EventBus.hpp"
#include "Core/Repository.hpp"

// Records what the bus delivers for the ids it was given: every delivery as
// its id (ids()), and the argument of each typed delivery as
// "<id>:<detail>" (details()). It leaves the bus when it ends, so a test's
// recorder never hears the next test's events.
class EventRecorder : public EventHandler,
                      public StringEventHandler,
                      public FileEventHandler,
                      public RepositoryEventHandler,
                      public BranchEventHandler,
                      public ChangesStatsEventHandler,
                      public CommitsStatsEventHandler {
public:
    explicit EventRecorder(std::initializer_list<int> ids)
    {
        EventBus& bus = EventBus::instance();
        for (const int id : ids) {
            // The object converts to each of its seven bases, so the cast names the interface this
            // call registers.
            bus.subscribe(id, static_cast<EventHandler*>(this));
            bus.subscribe(id, static_cast<StringEventHandler*>(this));
            bus.subscribe(id, static_cast<FileEventHandler*>(this));
            bus.subscribe(id, static_cast<RepositoryEventHandler*>(this));
            bus.subscribe(id, static_cast<BranchEventHandler*>(this));
            bus.subscribe(id, static_cast<ChangesStatsEventHandler*>(this));
            bus.subscribe(id, static_cast<CommitsStatsEventHandler*>(this));
        }
    }

    ~EventRecorder()
    {
        EventBus& bus = EventBus::instance();
        // No id is passed here: one call per interface, with the same base pointers the
        // constructor registered.
        bus.unsubscribe(static_cast<EventHandler*>(this));
        bus.unsubscribe(static_cast<StringEventHandler*>(this));
        bus.unsubscribe(static_cast<FileEventHandler*>(this));
        bus.unsubscribe(static_cast<RepositoryEventHandler*>(this));
        bus.unsubscribe(static_cast<BranchEventHandler*>(this));
        bus.unsubscribe(static_cast<ChangesStatsEventHandler*>(this));
        bus.unsubscribe(static_cast<CommitsStatsEventHandler*>(this));
    }
    // The bus was given this object's address; a copy would not be registered, yet would
    // unsubscribe itself at its end.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void onEvent(int id) override { delivered.push_back(id); }
    void onStringEvent(int id, const StringEventArgument& a) override { add(id, a.text); }
    void onFileEvent(int id, const GitFileEventArgument& a) override
    {
        // For id 7, path a.txt, flag 1 and status 2 the log gets "7:a.txt,1,2".
        add(id, a.path + "," + std::to_string(a.flag) + "," + std::to_string(a.status));
    }
    void onRepositoryEvent(int id, const RepositoryEventArgument& a) override
    {
        // A null repository still leaves a line, "7:" for id 7, so details(7) holds an empty
        // string for it.
        add(id, a.repository != nullptr ? a.repository->name : "");
    }
    void onBranchEvent(int id, const BranchEventArgument& a) override { add(id, a.localBranch + "," + a.remoteBranch); }
    void onChangesStatsEvent(int id, const ChangesStatsEventArgument& a) override
    {
        add(id, std::to_string(a.staged) + "," + std::to_string(a.unstaged));
    }
    void onCommitsStatsEvent(int id, const CommitsStatsEventArgument& a) override
    {
        add(id, std::to_string(a.ahead) + "," + std::to_string(a.behind));
    }

    const std::vector<int>& ids() const { return delivered; }
    const std::vector<std::string>& details() const { return typed; }
    // The details of one id, without the "<id>:" prefix.
    std::vector<std::string> details(int id) const
    {
        std::vector<std::string> result;
        const std::string prefix = std::to_string(id) + ":";
        for (const auto& line : typed) {
            // Searching back from position 0 can match only at the start of the line. The colon in
            // the prefix keeps id 30 from taking the lines of id 301.
            if (line.rfind(prefix, 0) == 0) {
                result.push_back(line.substr(prefix.size()));
            }
        }
        return result;
    }
    void clear()
    {
        // The subscriptions stay, so later events are recorded as before.
        delivered.clear();
        typed.clear();
    }

private:
    void add(int id, const std::string& detail) { typed.push_back(std::to_string(id) + ":" + detail); }

    std::vector<int> delivered;
    std::vector<std::string> typed;
};
