#pragma once

#include "Components/Changes/UndoLastCommitButton.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/CommitsStatsEventHandler.hpp"
#include "MUI/Floattext.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The last commit not yet pushed: its date and full message, with the undo
// button. Shown only while the branch is ahead of its upstream.
class LastCommitMonit : public Root<MUI::Group>, public CommitsStatsEventHandler {
public:
    LastCommitMonit();

    const MUI::Group& root() const override { return group; }

    void onCommitsStatsEvent(int eventId, const CommitsStatsEventArgument& argument) override;

    const MUI::Text& dateLine() const { return date; }
    const MUI::Floattext& messageView() const { return message; }
    const UndoLastCommitButton& undoButton() const { return undo; }

private:
    MUI::Text date;
    MUI::Floattext message;
    UndoLastCommitButton undo;
    MUI::Group group;
};

}  // namespace Components
