#pragma once

#include <vector>

#include "Components/Buttons/BigButton.hpp"
#include "Components/ToolBar/RemoteOperation.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/CommitsStatsEventHandler.hpp"
#include "Core/EventHandlers/EventHandler.hpp"

namespace Components {

// What the pull and push buttons share: each runs its git operation on a
// click or on its menu item's return id, counts the commits it would move,
// and is enabled only while the current branch has an upstream branch.
class UpstreamButton : public BigButton,
                       public EventHandler,
                       public BranchEventHandler,
                       public CommitsStatsEventHandler {
public:
    ULONG OnClick() override;
    void onEvent(int eventId) override;
    void onBranchEvent(int eventId, const BranchEventArgument& argument) override;
    void onCommitsStatsEvent(int eventId, const CommitsStatsEventArgument& argument) override;

    // What tells the two apart.
    struct Kind {
        int titleLabel;
        int image;
        int returnId;
        RemoteOperation operation;
        // Published after the operation, in order.
        std::vector<int> followUps;
        // The counter shows the commits behind (pull) or ahead (push).
        ULONG CommitsStatsEventArgument::*counted;
    };

protected:
    explicit UpstreamButton(const Kind& kind);
    ~UpstreamButton() = default;

private:
    const Kind& kind;
};

}  // namespace Components
