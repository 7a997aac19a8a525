/*
 * Carries a list row through to a git stash action. activeStash turns the active row into a
 * ListedStash with its own strings, and runConfirmed takes that through the question, a fresh look
 * at the repository's stashes and the git call, then publishes the event that makes the list
 * reload. The question comes first and the check second, so a stash made or dropped while the
 * requester is open is still noticed.
 */
#include "Components/Stash/ListedStash.hpp"

#include <algorithm>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/StashListRow.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components::Stash {

namespace {

// The members are references into the Text tables, so no text is copied and the tables must
// outlive the value.
struct ActionTexts {
    const std::string& title;
    const std::string& question;
    const std::string& buttons;
    int eventId;
};

ActionTexts textsOf(StashAction action)
{
    switch (action) {
    case StashAction::Apply:
        return {Text::Labels[65], Text::Messages[27], Text::Labels[247], EventId::StashApplied};
    case StashAction::Pop:
        return {Text::Labels[64], Text::Messages[26], Text::Labels[248], EventId::StashPopped};
    case StashAction::Drop:
        // Drop leaves the switch for the return below, which also gives the function a result on
        // every path.
        break;
    }
    return {Text::Labels[66], Text::Messages[28], Text::Labels[249], EventId::StashesChanged};
}

// Whether the id still names the listed stash: positions shift when a stash
// is made or dropped behind the list's back.
bool stillListed(const Repository& repository, const ListedStash& stash)
{
    const auto stashes = Git::ServiceManager().getStashList(repository);
    const auto found = std::find_if(stashes.begin(), stashes.end(),
                                    [&](const Git::Stash& listed) { return listed.id == stash.id; });
    // Both id and commit must match. If a new stash takes over stash@{0}, the id is still found
    // but its commit differs, and the action is refused.
    return found != stashes.end() && found->commit == stash.commit;
}

const std::string staleListText =
    "The stash list changed since it was shown; it was reloaded and nothing was done. Please choose the stash again.";

}  // namespace

std::optional<ListedStash> activeStash(const MUI::List& list, const std::vector<std::string>& commits)
{
    const LONG active = list.getActive();
    if (active < 0) {
        return std::nullopt;
    }
    const auto* row = static_cast<const MCC::StashListRow*>(list.GetEntry(active));
    if (row == nullptr) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(active);
    // The strings are copied because a reload clears the rows. A row without a listed commit gets
    // an empty one, which stillListed cannot match to a stash that has a commit.
    return ListedStash{std::string(MCC::fieldText(row->id)), std::string(MCC::fieldText(row->message)),
                       index < commits.size() ? commits[index] : std::string()};
}

void runConfirmed(const AbstractRoot& button, const ListedStash& stash, StashAction action)
{
    const ActionTexts texts = textsOf(action);
    // Only answer 1 goes on; any other leaves before the repository is read.
    if (choiceRequest(button, texts.title, safeFormat(texts.question, literalText(stash.message)), texts.buttons) != 1) {
        return;
    }
    const Repository repository = RepositoryManagerCore::instance().getCurrent();
    if (!stillListed(repository, stash)) {
        EventBus::instance().publish(EventId::LogError, StringEventArgument(staleListText, true));
        // Reloads the list, so that the next choice is made from current positions.
        EventBus::instance().publish(EventId::StashesChanged);
        return;
    }
    auto& git = Git::ServiceManager();
    switch (action) {
    case StashAction::Apply:
        git.stashApply(repository, stash.id);
        break;
    case StashAction::Pop:
        git.stashPop(repository, stash.id);
        break;
    case StashAction::Drop:
        git.stashDrop(repository, stash.id);
        break;
    }
    // StashNavBar subscribes to all three possible ids, so each action ends in a reload of the
    // list.
    EventBus::instance().publish(texts.eventId);
}

}  // namespace Components::Stash
