#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Components/Buttons/BasicButton.hpp"
#include "Components/Changes/ChangedFiles.hpp"
#include "Components/Changes/TrackedDiscard.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"

namespace Components {

// The "..." button: a pop-up menu of actions on all or on the selected
// files. Stage all, unstage all and stash all go out as return ids; ignore
// and stash open their windows with the selected paths; discarding asks
// first, in words that depend on the kinds of files involved.
class ActionButton : public BasicButton, public EventHandler {
public:
    enum MenuItem : ULONG {
        StageAll = 1,
        UnstageAll = 2,
        IgnoreFiles = 3,
        Stash = 4,
        StashAll = 5,
        Discard = 6,
        DiscardAll = 7,
    };

    // The files are not owned. Subscribes to ReturnId::DiscardAllChanges.
    explicit ActionButton(const ChangedFiles* files);

    ULONG OnClick() override;
    void onEvent(int eventId) override;

    // Discards the selected rows, or every row; unmerged rows are left to
    // git, and untracked content in a tracked path's way is never lost.
    void discard(bool selectedOnly);
    bool hasSelectedFiles() const;
    // The selected rows' paths in list order; a file selected in both
    // groups comes twice.
    std::vector<std::string> selectedFiles() const;

private:
    // Tracked paths that HEAD does not hold (new in the index, an intent to
    // add whose file went) have no version to go back to: they are
    // unstaged, the rest restored (TrackedDiscard).
    // Whether git did all of it; after a refusal nothing more runs.
    bool discardTracked(TrackedDiscard& work, const std::vector<std::string>& tracked) const;

    const ChangedFiles* files;
    MUI::Menuitem ignoreItem;
    MUI::Menuitem stashItem;
    MUI::Menuitem discardItem;
    MUI::Menustrip menustrip;
    MUI::ObjectScope menustripScope;
};

}  // namespace Components
