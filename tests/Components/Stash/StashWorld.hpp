#pragma once

#include <string>
#include <vector>

#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/ReturnId.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

// Records the plain events the stash components publish and answer, in
// order. One process-wide instance: the bus cannot forget a handler.
class PlainEvents : public EventHandler {
public:
    static PlainEvents& instance()
    {
        static PlainEvents* recorder = [] {
            static PlainEvents events;
            for (const int id : {EventId::Refresh, EventId::StashesChanged, EventId::StashPopped,
                                 EventId::StashApplied, ReturnId::PopLatestStash, ReturnId::DropAllStashes}) {
                EventBus::instance().subscribe(id, static_cast<EventHandler*>(&events));
            }
            return &events;
        }();
        return *recorder;
    }

    void onEvent(int eventId) override { ids.push_back(eventId); }

    std::vector<int> ids;
};

// A repository "repo" with a.txt and b.txt committed, current in the
// program, and the event records emptied.
class StashWorld : public ComponentFixture {
protected:
    StashWorld()
    {
        git.init();
        git.commitFiles({{"a.txt", "a\n"}, {"b.txt", "b\n"}}, "first");
        PlainEvents::instance().ids.clear();
        GitEvents::instance().clear();
    }

    void useRepo() { useRepository("repo", git.platformPath("repo")); }

    // The stash messages as git lists them, newest first.
    std::vector<std::string> stashMessages() const
    {
        std::vector<std::string> messages;
        const std::string out = git.git({"stash", "list", "--format=%gs"});
        std::size_t at = 0;
        while (at < out.size()) {
            const std::size_t end = out.find('\n', at);
            messages.push_back(out.substr(at, end - at));
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return messages;
    }

    // Makes a stash of a change to a.txt with the message.
    void makeStash(const std::string& text, const std::string& message)
    {
        git.write("a.txt", text);
        git.git({"stash", "push", "-q", "-m", message});
    }

    std::vector<std::string> commandLines() const { return GitEvents::instance().texts(EventId::LogCommand); }
    std::vector<int>& events() { return PlainEvents::instance().ids; }

    GitFixture git;
};
