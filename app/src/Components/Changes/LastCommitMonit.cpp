/*
 * Shows the date and message of the newest commit in a framed group that starts hidden. The
 * constructor builds the group and subscribes; from then on each CommitsStatsChanged event decides
 * whether it is visible. The commit itself is not part of the event: it is read through the Git
 * service for the current repository, and only when the ahead count is not zero.
 */
#include "Components/Changes/LastCommitMonit.hpp"

#include "AOS/SafeFormat.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
constexpr LONG LastCommitMonitReadListFrame = MUIV_Frame_ReadList;
constexpr LONG TinyFont = MUIV_Font_Tiny;
}  // namespace

LastCommitMonit::LastCommitMonit()
    : date(MUI::TextBuilder().object()),
      message(MUI::FloattextBuilder()
                  .tagFrame(LastCommitMonitReadListFrame)
                  .tagFont(TinyFont)
                  .tagShortHelp(Text::Tooltips[20])
                  .object()),
      undo(),
      group(MUI::GroupBuilder()
                .tagFrame(LastCommitMonitReadListFrame)
                .tagShowMe(false)
                .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(date).tagChild(undo.object()).object())
                .tagChild(message)
                .object())
{
    EventBus::instance().subscribe(EventId::CommitsStatsChanged, static_cast<CommitsStatsEventHandler*>(this));
}

void LastCommitMonit::onCommitsStatsEvent(int eventId, const CommitsStatsEventArgument& argument)
{
    if (eventId != EventId::CommitsStatsChanged) {
        return;
    }
    // Checked before any git call, so a branch with nothing ahead costs only the hiding.
    if (argument.ahead == 0) {
        group.setShowMe(false);
        return;
    }
    const Repository& repository = RepositoryManagerCore::instance().getCurrent();
    const auto logs =
        Git::ServiceManager().getLog(repository, SettingsManagerCore::instance().logDateFormat, 1, 0);
    // logs.front() below needs at least one entry; an empty log hides the group instead.
    if (logs.empty()) {
        group.setShowMe(false);
        return;
    }
    const std::string text = Git::ServiceManager().getLogMessage(repository, "");
    date.setContents(safeFormat(Text::Labels[92], literalText(logs.front().date)));
    message.setText(literalLines(text));
    // Shown last, once both texts are set, so that the group does not open with the former
    // commit's text.
    group.setShowMe(true);
}

}  // namespace Components
