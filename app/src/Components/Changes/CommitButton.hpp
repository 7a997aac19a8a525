#pragma once

#include "Components/Buttons/BasicButton.hpp"
#include "Components/Changes/CommitMessage.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/ChangesStatsEventHandler.hpp"

namespace Components {

// Commits what is staged with the typed message. Its label names the
// branch; it is enabled while something is staged.
class CommitButton : public BasicButton, public BranchEventHandler, public ChangesStatsEventHandler {
public:
    // The message is not owned; it is read and cleared.
    explicit CommitButton(CommitMessage* message);

    ULONG OnClick() override;
    void onBranchEvent(int eventId, const BranchEventArgument& argument) override;
    void onChangesStatsEvent(int eventId, const ChangesStatsEventArgument& argument) override;

private:
    CommitMessage* message;
};

}  // namespace Components
