/*
 * Commits the staged changes with the text of the CommitMessage it points to. Two events drive its
 * look: the branch event sets the label, the statistics event enables or disables it. A successful
 * commit is announced on the event bus, and the message is cleared last.
 */
#include "Components/Changes/CommitButton.hpp"

#include "Components/Requesters/Requesters.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/MessageFileError.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

// The label stays empty until the first CurrentBranchChanged event arrives.
CommitButton::CommitButton(CommitMessage* message) : BasicButton("", "", -1), message(message)
{
    EventBus::instance().subscribe(EventId::CurrentBranchChanged, static_cast<BranchEventHandler*>(this));
    EventBus::instance().subscribe(EventId::ChangesStatsChanged, static_cast<ChangesStatsEventHandler*>(this));
}

ULONG CommitButton::OnClick()
{
    const std::string text = message->text();
    if (text.empty()) {
        messageRequest(*this, Text::Errors[7]);
        return 0;
    }
    bool committed = false;
    try {
        committed = Git::ServiceManager().commit(RepositoryManagerCore::instance().getCurrent(), text);
    } catch (const Git::MessageFileError& failure) {
        // Nothing ran, so git's log lines cannot tell: the message stays.
        EventBus::instance().publish(EventId::LogError, StringEventArgument(failure.what(), true));
        messageRequest(*this, failure.what());
        return 0;
    }
    // The typed message is kept when the commit fails, so the user can try again without writing
    // it anew.
    if (!committed) {
        return 0;
    }
    EventBus::instance().publish(EventId::Committed);
    EventBus::instance().publish(EventId::Refresh);
    message->clear();
    return 0;
}

void CommitButton::onBranchEvent(int eventId, const BranchEventArgument& argument)
{
    if (eventId != EventId::CurrentBranchChanged) {
        return;
    }
    // A branch "main" adds " main" to the label; an empty branch name adds " --".
    setText(Text::Labels[36] + (argument.localBranch.empty() ? " --" : " " + argument.localBranch));
}

void CommitButton::onChangesStatsEvent(int eventId, const ChangesStatsEventArgument& argument)
{
    if (eventId != EventId::ChangesStatsChanged) {
        return;
    }
    MUI::Text button = root();
    button.setDisabled(argument.staged == 0);
}

}  // namespace Components
