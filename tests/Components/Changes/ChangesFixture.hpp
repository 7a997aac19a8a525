#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Components/Changes/ChangesNavBar.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

// The changes panel in a window, over a throw-away repository made current.
class ChangesFixture : public ComponentFixture {
protected:
    void SetUp() override
    {
        git.init();
        GitEvents::instance();
    }

    // Makes the fixture's repository the current one.
    void makeCurrent()
    {
        Repository* entry = RepositoryManagerCore::instance().add(git.repository());
        ASSERT_NE(entry, nullptr);
        RepositoryManagerCore::instance().setCurrent(entry);
    }

    void showPanel()
    {
        panel.emplace();
        show({panel->object()});
        events.clear();
        GitEvents::instance().clear();
    }

    Components::FileListNavBar& bar() { return panel->fileListNavBar(); }
    Object* list() { return bar().fileList().object(); }

    // A refresh, as a button would publish it.
    void refresh() { EventBus::instance().publish(EventId::Refresh); }

    // a.txt committed, then changed and staged; the panel shows it.
    void stageOneChange()
    {
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        git.write("a.txt", "a2\n");
        git.git({"add", "a.txt"});
        makeCurrent();
        showPanel();
        refresh();
    }

    // Rows as shown, escapes stripped: {status letter, path}.
    std::vector<std::vector<std::string>> shownRows() const
    {
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : inspector.rows(const_cast<ChangesFixture*>(this)->list())) {
            std::vector<std::string> plain;
            for (const auto& cell : row) {
                plain.push_back(sim::Inspector::plainText(cell));
            }
            rows.push_back(plain);
        }
        return rows;
    }

    std::string status() const { return git.git({"status", "--porcelain"}); }

    // The git command lines run since the last clear, without the status
    // reads of the list's reloads.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> lines;
        for (const auto& line : GitEvents::instance().texts(EventId::LogCommand)) {
            if (line.rfind("git status", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    GitFixture git;
    EventRecorder events{EventId::Refresh,
                         EventId::Committed,
                         EventId::CurrentBranchChanged,
                         EventId::ChangesStatsChanged,
                         EventId::CommitsStatsChanged,
                         EventId::ChangedFileSelected,
                         EventId::UntrackedFileSelected,
                         EventId::ShowDiffMessage,
                         EventId::FileSelectionCleared,
                         EventId::NoLocalChanges,
                         EventId::LogInfo,
                         EventId::LogError,
                         ReturnId::UndoLastCommit,
                         ReturnId::StageAllChanges,
                         ReturnId::UnstageAllChanges,
                         ReturnId::StashAllFiles};
    std::optional<Components::ChangesNavBar> panel;
};
