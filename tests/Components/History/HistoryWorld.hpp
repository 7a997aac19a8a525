#pragma once

#include <string>
#include <vector>

#include "Components/History/HistoryNavBar.hpp"
#include "Components/History/HistoryView.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

// Records the file selections (29) and diff messages (30) in order, as
// "29:path,status,commit" and "30:text". One process-wide instance: the bus
// cannot forget a handler.
class SelectionEvents : public LogFileEventHandler, public StringEventHandler {
public:
    static SelectionEvents& instance()
    {
        static SelectionEvents* recorder = [] {
            static SelectionEvents events;
            EventBus::instance().subscribe(EventId::LogFileSelected, static_cast<LogFileEventHandler*>(&events));
            EventBus::instance().subscribe(EventId::ShowDiffMessage, static_cast<StringEventHandler*>(&events));
            return &events;
        }();
        return *recorder;
    }

    void onLogFileEvent(int id, const GitLogFileEventArgument& a) override
    {
        seen.push_back(std::to_string(id) + ":" + a.path + "," + std::to_string(a.status) + "," + a.commit);
    }
    void onStringEvent(int id, const StringEventArgument& a) override
    {
        seen.push_back(std::to_string(id) + ":" + a.text);
    }

    std::vector<std::string> seen;
};

// A throw-away repository "repo" (not yet made current), the history page
// and the history list, shown in one window; the output-log and selection
// records emptied.
class HistoryWorld : public ComponentFixture {
protected:
    HistoryWorld()
    {
        git.init();
        GitEvents::instance().clear();
        SelectionEvents::instance().seen.clear();
    }

    void useRepo() { useRepository("repo", git.platformPath("repo")); }
    void showHistory() { show({navBar.object(), view.object()}); }
    void reload() { EventBus::instance().publish(EventId::Refresh); }
    void setBatch(ULONG size) { SettingsManagerCore::instance().logBatchSize = size; }

    void makeCommits(int n) { git.importCommits(n); }

    // The list's rows: the display text of each.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(navBar.getList().object())) {
            shown.push_back(row.at(0));
        }
        return shown;
    }
    std::size_t rowCount() const { return rows().size(); }
    // The skip values of the log commands git received, in order.
    std::vector<int> skips() const
    {
        std::vector<int> values;
        for (const auto& line : GitEvents::instance().texts(EventId::LogCommand)) {
            const auto at = line.find("--skip=");
            if (line.find(" log ") != std::string::npos && at != std::string::npos) {
                values.push_back(std::stoi(line.substr(at + 7)));
            }
        }
        return values;
    }
    std::vector<std::string> commandLines() const { return GitEvents::instance().texts(EventId::LogCommand); }
    Object* list() const { return navBar.getList().object(); }
    LONG listPage() const { return static_cast<LONG>(inspector.get(navBar.object(), MUIA_Group_ActivePage)); }
    LONG viewPage() const { return static_cast<LONG>(inspector.get(view.object(), MUIA_Group_ActivePage)); }
    std::vector<std::string>& selections() { return SelectionEvents::instance().seen; }

    GitFixture git;
    Components::HistoryView view;
    Components::HistoryNavBar navBar{view};
};
