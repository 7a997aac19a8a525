#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

// Records the branches-changed event together with whether the window under
// test was open when it arrived. One instance per process: the bus cannot
// forget a handler.
class BranchEvents : public EventHandler {
public:
    static BranchEvents& instance()
    {
        static BranchEvents* events = [] {
            static BranchEvents recorder;
            EventBus::instance().subscribe(EventId::BranchesChanged, &recorder);
            return &recorder;
        }();
        return *events;
    }

    void onEvent(int /*eventId*/) override { openAtDelivery.push_back(window != nullptr && window->isOpen()); }

    void watch(const MUI::Window* watched)
    {
        window = watched;
        openAtDelivery.clear();
    }

    // One entry per delivery: whether the watched window was open then.
    std::vector<bool> openAtDelivery;

private:
    const MUI::Window* window = nullptr;
};

// A window of the program inside an application, as the registry's windows
// are, over a throw-away repository with a bare remote.
template <typename W>
class WindowsFixture : public ComponentFixture {
protected:
    void SetUp() override
    {
        git.init();
        GitEvents::instance();
        BranchEvents::instance();
    }

    // Builds the window under test (closed) and starts an application with
    // it beside a main window.
    W& showDialog()
    {
        windowUnderTest.emplace();
        show({MUI::TextBuilder().tagContents("main").object().object()}, {windowUnderTest->object()});
        BranchEvents::instance().watch(&windowUnderTest->root());
        GitEvents::instance().clear();
        return *windowUnderTest;
    }

    W& dialog() { return *windowUnderTest; }
    bool isOpen() { return windowUnderTest->root().isOpen(); }

    // Adds the fixture's current repository to the list and makes it current.
    void makeCurrent()
    {
        const Repository repository = git.repository();
        useRepository(repository.name, repository.path);
    }

    // Git's command lines since the last clear (git's plain messages on its
    // error stream share their id, and end with a line feed).
    std::vector<std::string> commands() const
    {
        std::vector<std::string> lines;
        for (const std::string& text : GitEvents::instance().texts(EventId::LogCommand)) {
            if (text.rfind("git ", 0) == 0 && text.find('\n') == std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }
    void clearCommands() const { GitEvents::instance().clear(); }

    // The bodies of the requesters shown so far.
    std::vector<std::string> requesterBodies() const
    {
        std::vector<std::string> bodies;
        for (const auto& record : inspector.requesters()) {
            bodies.push_back(record.body);
        }
        return bodies;
    }

    // Rows as shown, escapes stripped.
    std::vector<std::string> plainRows(const MUI::Root& list) const
    {
        std::vector<std::string> rows;
        for (const auto& row : inspector.rows(list.object())) {
            rows.push_back(sim::Inspector::plainText(row.empty() ? std::string() : row.front()));
        }
        return rows;
    }

    std::string currentBranch() const { return trimmed(git.git({"branch", "--show-current"})); }
    std::string revision(const std::string& name) const { return trimmed(git.git({"rev-parse", name})); }

    static std::string trimmed(std::string text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        return text;
    }

    GitFixture git;
    std::optional<W> windowUnderTest;
};
