/*
 * Supplies the values that make an UpstreamButton push and count the commits ahead.
 */
#include "Components/ToolBar/PushButton.hpp"

#include "Core/EventBus.hpp"

namespace Components {

namespace {

const UpstreamButton::Kind& pushKind()
{
    // Must outlive the button, whose base class stores a reference to this object, not a copy.
    static const UpstreamButton::Kind kind{
        39,  // "Push"
        0,   // arrow up
        ReturnId::Push,
        {EventId::PushStarted, "pushing ...", "push finished", "push failed", &Git::ServiceManagerCore::push},
        {EventId::PushFinished, EventId::Refresh},
        &CommitsStatsEventArgument::ahead};
    return kind;
}

}  // namespace

PushButton::PushButton() : UpstreamButton(pushKind()) {}

}  // namespace Components
