#pragma once

#include "Components/Changes/ActionButton.hpp"
#include "Components/Changes/ChangedFiles.hpp"
#include "Components/Changes/RefreshButton.hpp"
#include "Components/Changes/StageButton.hpp"
#include "Components/Changes/UnstageButton.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/FileListDispatcher.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

namespace Components {

// The changed-files list with its button row. The list is the one reader
// of the working tree's status: each reload tells the other views the
// branch, the distance to the upstream and the change counts.
class FileListNavBar : public Root<MUI::Group>, public MCC::FileListDispatcher, public EventHandler {
public:
    // Subscribes to Refresh, Committed, ReloadChanges, StashPopped and
    // StashApplied.
    FileListNavBar();

    const MUI::Group& root() const override { return group; }

    ULONG OnActiveEntry() override;
    ULONG OnDoubleClickEntry() override;
    void onEvent(int eventId) override;

    // Rereads the status and refills the list (no current repository: the
    // list stays empty and nothing is published).
    void reload(bool quiet);

    const ChangedFiles& changedFiles() const { return files; }
    const MUI::List& fileList() const { return list; }
    StageButton& stage() { return stageButton; }
    UnstageButton& unstage() { return unstageButton; }
    RefreshButton& refresh() { return refreshButton; }
    ActionButton& action() { return actionButton; }

private:
    MCC::ActionRoot<MUI::List> list;
    ChangedFiles files;
    StageButton stageButton;
    UnstageButton unstageButton;
    RefreshButton refreshButton;
    ActionButton actionButton;
    MUI::Group group;
};

}  // namespace Components
