/*
 * Carries the behaviour that pull and push share, steered by a Kind with the labels, events, git
 * call and counter field. Bus events set the subtitle, the enabled state and the counter. A click
 * or the kind's return id runs the operation through runRemoteOperation and then publishes the
 * kind's follow-ups.
 */
#include "Components/ToolBar/UpstreamButton.hpp"

#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {

constexpr int UpstreamNoValueLabel = 31;  // "--"

}  // namespace

UpstreamButton::UpstreamButton(const Kind& kind)
    : BigButton(Text::Labels[kind.titleLabel], Text::Labels[UpstreamNoValueLabel], Images::Toolbar[kind.image], 0, true,
                true, 0, true),
      kind(kind)
{
    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::RepositoryRefreshed, static_cast<EventHandler*>(this));
    bus.subscribe(kind.returnId, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::CurrentBranchChanged, static_cast<BranchEventHandler*>(this));
    bus.subscribe(EventId::CommitsStatsChanged, static_cast<CommitsStatsEventHandler*>(this));
}

ULONG UpstreamButton::OnClick()
{
    // The follow-ups go out after a failed run too; NotRun, when no repository is current, skips
    // them.
    if (runRemoteOperation(*this, kind.operation) != RemoteOutcome::NotRun) {
        for (const int event : kind.followUps) {
            EventBus::instance().publish(event);
        }
    }
    return 0;
}

void UpstreamButton::onEvent(int eventId)
{
    if (eventId == EventId::RepositoryRefreshed) {
        // Clears the end text of the last run.
        setSubtitle(Text::Labels[UpstreamNoValueLabel]);
    } else if (eventId == kind.returnId) {
        OnClick();
    }
}

void UpstreamButton::onBranchEvent(int eventId, const BranchEventArgument& argument)
{
    if (eventId == EventId::CurrentBranchChanged) {
        // Both names are needed: a local branch "main" with an empty remote branch disables the
        // button.
        MUI::Area(object()).setDisabled(argument.localBranch.empty() || argument.remoteBranch.empty());
    }
}

void UpstreamButton::onCommitsStatsEvent(int eventId, const CommitsStatsEventArgument& argument)
{
    if (eventId == EventId::CommitsStatsChanged) {
        // A pointer to member selects the number: with 2 commits behind and 3 ahead, pull shows 2
        // and push shows 3.
        setCounter(argument.*kind.counted);
    }
}

}  // namespace Components
