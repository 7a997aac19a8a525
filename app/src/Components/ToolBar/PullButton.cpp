/*
 * Supplies the label, image, events, git call and counter field that make an UpstreamButton pull.
 */
#include "Components/ToolBar/PullButton.hpp"

#include "Core/EventBus.hpp"

namespace Components {

namespace {

const UpstreamButton::Kind& pullKind()
{
    // Static because UpstreamButton keeps only a reference to its kind for its whole life.
    static const UpstreamButton::Kind kind{
        38,  // "Pull"
        1,   // arrow down
        ReturnId::Pull,
        {EventId::PullStarted, "pulling ...", "pull finished", "pull failed", &Git::ServiceManagerCore::pull},
        {EventId::PullFinished, EventId::Refresh, EventId::HistoryChanged},
        &CommitsStatsEventArgument::behind};
    return kind;
}

}  // namespace

PullButton::PullButton() : UpstreamButton(pullKind()) {}

}  // namespace Components
