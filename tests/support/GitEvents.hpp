#pragma once

// Header only: the event bus lives in the core library, which the git tests
// link themselves.

#include <string>
#include <utility>
#include <vector>

#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"

// Records the output-log events (300 to 305) in publishing order. One
// process-wide instance, since the bus cannot forget a handler.
class GitEvents : public StringEventHandler {
public:
    using Event = std::pair<int, std::string>;

    static GitEvents& instance()
    {
        static GitEvents* recorder = [] {
            static GitEvents events;
            for (int id = EventId::LogInfo; id <= EventId::LogFatal; ++id) {
                EventBus::instance().subscribe(id, static_cast<StringEventHandler*>(&events));
            }
            return &events;
        }();
        return *recorder;
    }

    void onStringEvent(int eventId, const StringEventArgument& argument) override
    {
        events.emplace_back(eventId, argument.text);
    }

    void clear() { events.clear(); }
    // The ids in order.
    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (const auto& event : events) {
            result.push_back(event.first);
        }
        return result;
    }
    // The texts of one id, in order.
    std::vector<std::string> texts(int eventId) const
    {
        std::vector<std::string> result;
        for (const auto& event : events) {
            if (event.first == eventId) {
                result.push_back(event.second);
            }
        }
        return result;
    }

    std::vector<Event> events;
};
