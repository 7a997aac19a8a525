#pragma once

#include <memory>
#include <string>

#include "AOS/TempFilesQueueScope.hpp"
#include "Components/Content/ComposedContentView.hpp"
#include "Components/Content/ContentViewModeMenu.hpp"
#include "Components/Diff/ActionFileButton.hpp"
#include "Components/Diff/ActionLogFileButton.hpp"
#include "Components/Diff/NoLocalChanges.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/FileEventHandler.hpp"
#include "Core/EventHandlers/LogFileEventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "Git/Diff.hpp"
#include "Git/FileStatus.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The pane that shows the one file chosen in a file list: a header (action
// button, path, status image, display mode) over a composed content view.
// The changes page's view (changesPage true) follows the changes list and
// shows the no-local-changes page for a clean tree; the history page's view
// follows the history's file list.
class FileDiffView final : public Root<MUI::Group>,
                     public EventHandler,
                     public StringEventHandler,
                     public FileEventHandler,
                     public LogFileEventHandler {
public:
    explicit FileDiffView(bool changesPage);
    ~FileDiffView();
    FileDiffView(const FileDiffView&) = delete;
    FileDiffView& operator=(const FileDiffView&) = delete;

    const MUI::Group& root() const override { return pages; }

    void onEvent(int eventId) override;
    void onStringEvent(int eventId, const StringEventArgument& argument) override;
    void onFileEvent(int eventId, const GitFileEventArgument& argument) override;
    void onLogFileEvent(int eventId, const GitLogFileEventArgument& argument) override;

    void clear();
    void showMessage(const std::string& text);
    // An empty commit: the working tree or the index; otherwise that
    // commit's change of the file.
    void showFileDiff(const std::string& path, bool staged, const Git::FileStatus& status,
                      const std::string& commit);
    // An untracked file of the working tree.
    void showNewFile(const std::string& path, const Git::FileStatus& status);

    const std::string& getPath() const { return path; }
    const MUI::Text& getPathLabel() const { return pathLabel; }
    const MUI::Group& getStatusImages() const { return statusImages; }
    const ActionFileButton& getActionFileButton() const { return actionFileButton; }
    const ActionLogFileButton& getActionLogFileButton() const { return actionLogFileButton; }
    const ComposedContentView& getContentView() const { return contentView; }
    const ContentViewModeMenu& getModeMenu() const { return modeMenu; }
    const NoLocalChanges* getNoLocalChanges() const { return noLocalChanges.get(); }

private:
    void showHeader(const std::string& path, const Git::FileStatus& status);
    // A working-tree path beyond a symbolic link is not read: the view shows
    // why, as the output log's error line does. True when it was refused.
    bool refusedBeyondLink(const std::string& directory, const std::string& path);
    void showBinary(const std::string& path, bool staged, const Git::FileStatus& status,
                    const std::string& commit);
    // The page's action button after a file was shown.
    void fileShown(const Git::FileStatus& status, bool staged, bool binary);
    void enableModeMenu(bool enabled);
    void disableActionButtons();

    bool changesPage;
    std::string path;
    MUI::Text pathLabel;
    MUI::Group statusImages;
    ActionFileButton actionFileButton;
    ActionLogFileButton actionLogFileButton;
    ComposedContentView contentView;
    ContentViewModeMenu modeMenu;
    MUI::Group diffPage;
    std::unique_ptr<NoLocalChanges> noLocalChanges;
    MUI::Group pages;
    TempFilesQueueScope oldBlobFiles;
    TempFilesQueueScope newBlobFiles;
};

}  // namespace Components
