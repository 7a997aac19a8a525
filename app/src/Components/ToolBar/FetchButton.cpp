/*
 * Runs a git fetch from a tool bar button and keeps the button's title, subtitle and enabled state
 * in step with the event bus. A click and the Fetch return id both end in OnClick, which hands the
 * work to runRemoteOperation and then publishes the follow-up events. lastFetched links a
 * successful fetch to OnTimer, which turns it into the subtitle's elapsed time. hasRemote carries
 * the last published remote name over to the next RepositoryRefreshed.
 */
#include "Components/ToolBar/FetchButton.hpp"

#include "AOS/SafeFormat.hpp"
#include "AOS/TimeUtils.hpp"
#include "Components/ToolBar/RemoteOperation.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {

constexpr int FetchLabel = 37;   // "Fetch"
constexpr int FetchNoValueLabel = 31; // "--"
constexpr int SyncImage = 5;
constexpr UWORD TimerInterval = 10000;

const RemoteOperation Fetch{EventId::FetchStarted, "fetching ...", "fetch finished", "fetch failed",
                            &Git::ServiceManagerCore::fetch};

}  // namespace

FetchButton::FetchButton()
    : BigButton(Text::Labels[FetchLabel], Text::Labels[FetchNoValueLabel], Images::Toolbar[SyncImage], 0, true, true,
                TimerInterval)
{
    EventBus& bus = EventBus::instance();
    bus.subscribe(EventId::CurrentRepositoryChanged, static_cast<EventHandler*>(this));
    bus.subscribe(EventId::RepositoryRefreshed, static_cast<EventHandler*>(this));
    bus.subscribe(ReturnId::Fetch, static_cast<EventHandler*>(this));
    // The button has two handler bases; the cast picks the one whose method receives the event,
    // here onStringEvent instead of onEvent.
    bus.subscribe(EventId::RemoteNameChanged, static_cast<StringEventHandler*>(this));
}

ULONG FetchButton::OnClick()
{
    const RemoteOutcome outcome = runRemoteOperation(*this, Fetch);
    if (outcome == RemoteOutcome::NotRun) {
        return 0;
    }
    // "Last fetched" counts from the last fetch that succeeded.
    if (outcome == RemoteOutcome::Succeeded) {
        lastFetched = Clock::now();
    }
    // A failed fetch publishes these two as well; only the time stamp above depends on success.
    EventBus& bus = EventBus::instance();
    bus.publish(EventId::FetchFinished);
    bus.publish(EventId::Refresh);
    return 0;
}

ULONG FetchButton::OnTimer()
{
    // Without a successful fetch the subtitle is left alone, so "--" or a failure text stays.
    if (lastFetched != Clock::time_point::min()) {
        setSubtitle("Last fetched " + TimeUtils::timeAgo(lastFetched));
    }
    return 0;
}

void FetchButton::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::CurrentRepositoryChanged:
        // The new repository must not inherit the previous one's fetch time, or the next timer
        // tick would overwrite the "--" set below.
        lastFetched = Clock::time_point::min();
        setTitles(Text::Labels[FetchLabel], Text::Labels[FetchNoValueLabel]);
        break;
    case EventId::RepositoryRefreshed:
        MUI::Area(object()).setDisabled(RepositoryManagerCore::instance().current() == nullptr || !hasRemote);
        break;
    case ReturnId::Fetch:
        OnClick();
        break;
    default:
        break;
    }
}

void FetchButton::onStringEvent(int eventId, const StringEventArgument& argument)
{
    if (eventId != EventId::RemoteNameChanged) {
        return;
    }
    hasRemote = !argument.text.empty();
    // The enabled state follows at the next RepositoryRefreshed.
    if (hasRemote) {
        setTitle(Text::Labels[FetchLabel] + " " + literalText(argument.text));
    }
}

}  // namespace Components
