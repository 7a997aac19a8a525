/*
 * Drives the diff view through the event bus and reads back what its gadgets show. The tests fill
 * the repository, call makeCurrent, then showView, and publish a file selection before they check
 * anything. The accessors go through the optional view, so they may be used only after showView
 * and before the view is reset.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "Components/Diff/FileDiffView.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

// A 1x1 picture's signature and header: enough for the datatypes.
inline const std::string Png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde", 33);

// The changes page's diff view in a window, over a throw-away repository
// made current.
class DiffFixture : public ComponentFixture {
protected:
    void SetUp() override
    {
        git.init();
        GitEvents::instance();
    }

    // The view (and its blob files) goes with the tree, before the custom
    // classes.
    void TearDown() override
    {
        // Runs a second time when a test has disposed of the tree itself to see the blob files go.
        disposeTree();
        view.reset();
        ComponentFixture::TearDown();
    }

    void makeCurrent()
    {
        Repository* entry = RepositoryManagerCore::instance().add(git.repository());
        // A failure here leaves only this helper, with the current repository unchanged; the
        // calling test runs on.
        ASSERT_NE(entry, nullptr);
        RepositoryManagerCore::instance().setCurrent(entry);
    }

    void showView(bool changesPage = true)
    {
        view.emplace(changesPage);
        show({view->object()});
        // Drops what building the view published, so that a test sees only the events of its own
        // steps.
        events.clear();
        GitEvents::instance().clear();
    }

    // As the changes list publishes them.
    void selectChanged(const std::string& path, bool staged, Git::FileStatus status)
    {
        EventBus::instance().publish(EventId::ChangedFileSelected, GitFileEventArgument(path, staged, status));
    }
    void selectUntracked(const std::string& path)
    {
        // An untracked file has no index entry, so the staged flag is false.
        EventBus::instance().publish(EventId::UntrackedFileSelected,
                                     GitFileEventArgument(path, false, Git::FileStatus::Untracked));
    }

    const Components::ComposedContentView& content() const { return view->getContentView(); }
    // Shown while the root of content() is on page 0; on page 1 its left and right parts hold the
    // two versions.
    const Components::ContentView& single() const { return content().getSingle(); }
    std::string message() const { return single().getLabel().getLabel(); }
    std::string info() const { return single().getLabel().getInfo(); }
    LONG singlePage() const { return single().root().getActivePage(); }
    std::string floatText(const Components::ContentView& part) const
    {
        // The attribute comes back as a number holding the text's address; zero must not reach
        // std::string, so it reads as empty.
        const auto* text =
            reinterpret_cast<const char*>(inspector.get(part.getTextView().object(), MUIA_Floattext_Text));
        return text != nullptr ? text : "";
    }
    bool modeMenuEnabled() const { return inspector.get(view->getModeMenu().object(), MUIA_Disabled) == 0; }
    bool fileButtonEnabled() const
    {
        return inspector.get(view->getActionFileButton().object(), MUIA_Disabled) == 0;
    }
    // The picture file that a view of the split or single page shows.
    std::string pictureOf(const Components::ContentView& part) const
    {
        // A blob gives a name such as "T:quillmere.diffA.old." and more, a working-tree file its
        // path in the repository.
        const auto* name = reinterpret_cast<const char*>(inspector.get(part.getPicture().object(), MUIA_Dtpic_Name));
        return name != nullptr ? name : "";
    }
    // Counts from the last events.clear().
    std::size_t refreshes() const
    {
        return static_cast<std::size_t>(std::count(events.ids().begin(), events.ids().end(), EventId::Refresh));
    }

    GitFixture git;
    EventRecorder events{EventId::Refresh, EventId::LogInfo, EventId::LogError};
    std::optional<Components::FileDiffView> view;
};
