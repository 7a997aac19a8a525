/*
 * Reads git's status into the changed-files list and tells the other components what was found.
 * Five events lead to reload(), which rebuilds the rows and publishes the branch, the commit
 * counts and the numbers of staged and unstaged rows. Activating a row publishes an event for its
 * kind, and a double click opens the file in MultiView. The buttons share one ChangedFiles object
 * with this class, so they act on the same rows.
 */
#include "Components/Changes/FileListNavBar.hpp"

#include <string>
#include <string_view>

#include "AOS/Dos/ShellQuote.hpp"
#include "AOS/SafeFormat.hpp"
#include "AOS/FileUtils.hpp"
#include "Components/MCC/FileListBuilder.hpp"
#include "Components/RepositoryPathCheck.hpp"
#include "Components/Requesters/RunActionCommand.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/FileStatus.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "Git/StatusFile.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListQuietScope.hpp"

namespace Components {

namespace {

constexpr LONG ReadListFrame = MUIV_Frame_ReadList;
constexpr LONG ReadListBack = MUII_ReadListBack;
constexpr LONG ListFont = MUIV_Font_List;
constexpr LONG BarWeight = 300;
// Column 1 is shown first, centred and followed by a bar; column 0 comes after it, aligned left.
const char* const ListFormat = "COL=1 PREPARSE \033c MAXWIDTH=-1 BAR,COL=0 PREPARSE \033l";

// A status text that is too short gives a blank instead of a read past its end: index 1 of "M" is
// ' '.
char letterAt(std::string_view statusText, std::size_t index)
{
    return index < statusText.size() ? statusText[index] : ' ';
}

// A conflict's row shows the letter of its status, whichever of git's
// pairs named it; a submodule's changed inside ("m", "?") shows as modified.
char workTreeLetter(const Git::StatusFile& file)
{
    switch (file.workTreeStatus) {
    case Git::FileStatus::Unmerged:
        return 'U';
    case Git::FileStatus::Modified:
        return 'M';
    default:
        return letterAt(file.statusText, 1);
    }
}

}  // namespace

// The list object comes first, files wraps it, and the buttons then take the address of files, so
// the members depend on this order.
FileListNavBar::FileListNavBar()
    : list(MCC::FileListBuilder()
               .tagCycleChain(1)
               .tagFrame(ReadListFrame)
               .tagBackground(ReadListBack)
               .tagFont(ListFont)
               .tagFormat(ListFormat)
               .tagMultiSelect(MUIV_List_MultiSelect_Default)
               .object(this)),
      files(list),
      stageButton(&files),
      unstageButton(&files),
      refreshButton(),
      actionButton(&files),
      group(MUI::GroupBuilder()
                .tagWeight(BarWeight)
                .tagChild(MUI::GroupBuilder()
                              .tagHoriz(true)
                              .tagChild(stageButton.object())
                              .tagChild(unstageButton.object())
                              .tagChild(refreshButton.object())
                              .tagChild(actionButton.object())
                              .object())
                .tagChild(list)
                .object())
{
    for (const int eventId : {EventId::Refresh, EventId::Committed, EventId::ReloadChanges, EventId::StashPopped,
                              EventId::StashApplied}) {
        EventBus::instance().subscribe(eventId, static_cast<EventHandler*>(this));
    }
}

void FileListNavBar::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::Refresh:
        reload(true);
        list.Update();
        break;
    case EventId::Committed:
    case EventId::ReloadChanges:
    case EventId::StashPopped:
    case EventId::StashApplied:
        reload(true);
        break;
    default:
        break;
    }
}

// Rebuilds the list from a fresh status. The old rows go before the repository is looked up, so
// without a current repository the list ends up empty, without even its headings.
void FileListNavBar::reload(bool quiet)
{
    // The scope lasts until the method returns, so it covers the early return as well as the full
    // rebuild.
    MUI::ListQuietScope quietScope(list, quiet);
    files.clear();
    const Repository* repository = RepositoryManagerCore::instance().current();
    if (repository == nullptr) {
        return;
    }
    const Git::CurrentStatus status = Git::ServiceManager().getStatus(*repository);
    // The rows' untracked files are deleted only in the drawer git listed.
    RepositoryManagerCore::instance().setListedDrawer(repository->path, status.drawer);
    EventBus& bus = EventBus::instance();
    if (!status.error.empty()) {
        // Not read is not clean: the reason stands where the clean-tree page
        // would, and the counts of 0 keep the commit button disabled.
        bus.publish(EventId::ShowDiffMessage,
                    StringEventArgument("\033cThe status could not be read: " + literalLines(status.error), false));
    } else if (status.files.empty()) {
        bus.publish(EventId::NoLocalChanges);
    } else {
        bus.publish(EventId::ShowDiffMessage, StringEventArgument(Text::Messages[0], false));
    }
    bus.publish(EventId::CurrentBranchChanged, BranchEventArgument(status.localBranch, status.remoteBranch));
    bus.publish(EventId::CommitsStatsChanged, CommitsStatsEventArgument(status.ahead, status.behind));

    // Starts at 2 for the two headings. A file changed both in the index and in the work tree
    // takes two rows: one such file and one with just a work tree status make 2 + 2 + 1 = 5.
    std::size_t rows = 2;
    for (const auto& file : status.files) {
        rows += (file.indexStatus != Git::FileStatus::None ? 1 : 0) + (file.workTreeStatus != Git::FileStatus::None ? 1 : 0);
    }
    files.reserve(rows);
    // The rows show the status's own names: the list holds no copy of them.
    files.keepNames(status.files);
    ULONG staged = 0;
    files.addHeader(Text::Labels[3]);
    // The status is walked twice because the list needs all staged rows under the first heading
    // before the second one begins. A file with both statuses appears in both groups, with the
    // first letter of its status here and the second below.
    for (const auto& file : status.files) {
        if (file.indexStatus != Git::FileStatus::None) {
            files.addFile(file.file, letterAt(file.statusText, 0), true, file.indexStatus);
            ++staged;
        }
    }
    ULONG unstaged = 0;
    files.addHeader(Text::Labels[4]);
    for (const auto& file : status.files) {
        if (file.workTreeStatus != Git::FileStatus::None) {
            files.addFile(file.file, workTreeLetter(file), false, file.workTreeStatus);
            ++unstaged;
        }
    }
    // Rows short of a full batch are still only gathered at this point and would not show without
    // this call.
    files.flush();
    // Sent after the rows are in the list. CommitButton reads the staged count from it and is
    // disabled at 0.
    bus.publish(EventId::ChangesStatsChanged, ChangesStatsEventArgument(staged, unstaged));
}

ULONG FileListNavBar::OnActiveEntry()
{
    // Only the two headings: nothing to select.
    if (files.size() == 2) {
        return 0;
    }
    // With no active row the position is negative and entry() returns nothing, so no event goes
    // out.
    const auto entry = files.entry(list.getActive());
    if (!entry) {
        return 0;
    }
    EventBus& bus = EventBus::instance();
    if (entry->header) {
        bus.publish(EventId::FileSelectionCleared);
    } else if (entry->status == static_cast<ULONG>(Git::FileStatus::Untracked)) {
        // An untracked file has no staged side, hence the fixed false; other files pass on the
        // group of the row, which tells the two rows of one file apart.
        bus.publish(EventId::UntrackedFileSelected, GitFileEventArgument(entry->path, false, entry->status));
    } else {
        bus.publish(EventId::ChangedFileSelected, GitFileEventArgument(entry->path, entry->staged, entry->status));
    }
    return 0;
}

// Opens the active file in MultiView. Headings and a missing active row do nothing, and a path
// that checkRepositoryPath() refuses is not opened.
ULONG FileListNavBar::OnDoubleClickEntry()
{
    const auto entry = files.entry(list.getActive());
    if (!entry || entry->header) {
        return 0;
    }
    const std::string directory = FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path);
    if (!checkRepositoryPath(directory, entry->path)) {
        return 0;
    }
    // AmigaDOS "run" starts the viewer in the background, so the command does not wait until its
    // window is closed.
    runActionCommand(*this, "run multiview " + AOS::Dos::fileArgument(directory, entry->path), directory);
    return 0;
}

}  // namespace Components
