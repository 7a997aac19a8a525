/*
 * Turns a choice from the button's menu into work on the changed files. Stage all, unstage all and
 * stash all leave as published return ids, while ignore and stash hand the selected paths to
 * windows of the WindowRegistry. A discard runs here: discard() sorts the rows by kind, asks,
 * checks the paths and builds a TrackedDiscard; discardTracked() then decides which paths are
 * unstaged and which are restored. The rows are read from the ChangedFiles at the time of use, not
 * cached, so they match the list as it stands.
 */
#include "Components/Changes/ActionButton.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "Components/Changes/TrackedDiscard.hpp"
#include "Components/Changes/UntrackedFileDeletion.hpp"
#include "Components/RepositoryPathCheck.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

namespace {

// An escape sequence of MUI's text engine: the label text joined after it is drawn in the RGB
// colour F01010, a red.
const std::string DiscardColour = "\033P[F01010]";

bool isUntracked(const ChangedFiles::Entry& entry)
{
    return entry.status == static_cast<ULONG>(Git::FileStatus::Untracked);
}

bool isUnmerged(const ChangedFiles::Entry& entry)
{
    return entry.status == static_cast<ULONG>(Git::FileStatus::Unmerged);
}

// Unmerged rows take no part in a discard: a conflict is resolved with
// git, and a side that is not in HEAD would fail the whole checkout.
void reportUnmergedLeft(const std::vector<std::string>& unmerged)
{
    // Without this, a discard with no conflicts would log a line that names nothing.
    if (unmerged.empty()) {
        return;
    }
    std::string names;
    for (const std::string& path : unmerged) {
        // The separator goes in front of a name once names holds something, so "a" and "b" become
        // "a, b" with no comma at either end.
        names += (names.empty() ? "" : ", ") + literalText(path);
    }
    const std::string line = "Left for git to resolve (unmerged, not discarded): " + names;
    EventBus::instance().publish(EventId::LogInfo, StringEventArgument(line, true));
}

// Looks at the status alone, not at the row's group, so that discardTracked() can ask it about
// staged and unstaged rows alike.
bool isNewInIndex(ULONG status)
{
    return status == static_cast<ULONG>(Git::FileStatus::Added) ||
           status == static_cast<ULONG>(Git::FileStatus::Renamed) ||
           status == static_cast<ULONG>(Git::FileStatus::Copied);
}

// The three items that act on the selection are passed in because the button keeps them to switch
// them on and off; the others are created here and stay as they are. The id given to an item is
// what Popup() returns when it is chosen.
MUI::Menustrip buildStrip(const MUI::Menuitem& ignore, const MUI::Menuitem& stash, const MUI::Menuitem& discard)
{
    using Item = ActionButton::MenuItem;
    return MUI::MenustripBuilder()
        .tagChild(MUI::MenuBuilder()
                      .tagChild(MUI::Menuitem::Item(Text::Labels[85], Item::StageAll))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[86], Item::UnstageAll))
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(ignore)
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(stash)
                      .tagChild(MUI::Menuitem::Item(Text::Labels[43], Item::StashAll))
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(discard)
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(MUI::Menuitem::Item(DiscardColour + Text::Labels[87], Item::DiscardAll))
                      .object())
        .object();
}

}  // namespace

// The three kept items are declared before menustrip in the class and so exist when buildStrip()
// takes them. The files pointer is used at later clicks and events, so what it points to must
// outlive the button.
ActionButton::ActionButton(const ChangedFiles* files)
    : BasicButton(Text::Labels[59], Text::Tooltips[2], 0),
      files(files),
      ignoreItem(MUI::Menuitem::Item(Text::Labels[82], IgnoreFiles)),
      stashItem(MUI::Menuitem::Item(Text::Labels[42], Stash)),
      discardItem(MUI::Menuitem::Item(DiscardColour + Text::Labels[84], Discard)),
      menustrip(buildStrip(ignoreItem, stashItem, discardItem)),
      menustripScope(menustrip.object())
{
    EventBus::instance().subscribe(ReturnId::DiscardAllChanges, static_cast<EventHandler*>(this));
}

ULONG ActionButton::OnClick()
{
    // The items are set just before the menu opens, since nothing tells this button when the
    // selection in the list changes.
    const bool selection = hasSelectedFiles();
    ignoreItem.setEnabled(selection);
    stashItem.setEnabled(selection);
    discardItem.setEnabled(selection);

    const MUI::Text& button = root();
    // The menu opens at the button's lower left corner: with a top edge of 40 and a height of 20
    // it starts at 60. The call returns after the menu has closed.
    const ULONG chosen = menustrip.Popup(button.object(), 0, button.getLeftEdge(),
                                         button.getTopEdge() + button.getHeight());
    switch (chosen) {
    case StageAll:
        EventBus::instance().publish(ReturnId::StageAllChanges);
        break;
    case UnstageAll:
        EventBus::instance().publish(ReturnId::UnstageAllChanges);
        break;
    case IgnoreFiles:
    case Stash: {
        // Read again after the menu has closed; if no file row is selected by then, the user gets
        // a message instead of a window with no paths.
        const auto paths = selectedFiles();
        if (paths.empty()) {
            messageRequest(*this, Text::Errors[14]);
        } else if (chosen == IgnoreFiles) {
            WindowRegistry::instance().ignoreFiles.open(paths);
        } else {
            WindowRegistry::instance().stash.open(paths);
        }
        break;
    }
    case StashAll:
        EventBus::instance().publish(ReturnId::StashAllFiles);
        break;
    case DiscardAll:
        discard(false);
        break;
    case Discard:
        discard(true);
        break;
    // Popup() gives 0 when the menu is closed without a choice, which is why the item ids start at
    // 1.
    default:
        break;
    }
    return 0;
}

void ActionButton::onEvent(int eventId)
{
    if (eventId == ReturnId::DiscardAllChanges) {
        discard(false);
    }
}

// Headings do not count, because selected() leaves them out: with just a heading marked, the
// selection items stay disabled.
bool ActionButton::hasSelectedFiles() const
{
    return !files->selected().empty();
}

std::vector<std::string> ActionButton::selectedFiles() const
{
    std::vector<std::string> paths;
    for (const auto& entry : files->selected()) {
        paths.push_back(entry.path);
    }
    return paths;
}

// Steps in a fixed order: sort the rows, ask, check the paths, then act. Up to the call of
// discardTracked() a return leaves files and index as they were.
void ActionButton::discard(bool selectedOnly)
{
    std::vector<std::string> tracked;
    std::vector<std::string> untracked;
    std::vector<std::string> unmerged;
    // selected() and all() return vectors by value, and the loop keeps the chosen one alive until
    // it ends.
    for (const auto& entry : selectedOnly ? files->selected() : files->all()) {
        (isUnmerged(entry) ? unmerged : isUntracked(entry) ? untracked : tracked).push_back(entry.path);
    }

    const auto count = [](std::size_t n) { return std::to_string(n); };
    const std::string title = Text::Labels[84];
    int answer = 0;
    // Conflicts alone leave nothing to ask about: they are named in the log, and the message box
    // is kept for the case of no rows at all.
    if (tracked.empty() && untracked.empty()) {
        if (unmerged.empty()) {
            messageRequest(*this, Text::Errors[14]);
        } else {
            reportUnmergedLeft(unmerged);
        }
        return;
    }
    if (untracked.empty()) {
        const std::string text = tracked.size() == 1 ? safeFormat(Text::Messages[17], literalText(tracked.front()))
                                                     : safeFormat(Text::Messages[21], count(tracked.size()));
        answer = choiceRequest(*this, title, text, Text::Labels[255]);
    } else if (tracked.empty()) {
        if (untracked.size() == 1) {
            answer = choiceRequest(*this, title, safeFormat(Text::Messages[18], literalText(untracked.front())), Text::Labels[250]);
        } else {
            answer = choiceRequest(*this, title, safeFormat(Text::Messages[22], count(untracked.size())),
                                   Text::Labels[264]);
        }
    } else {
        const std::string text = untracked.size() == 1 ? safeFormat(Text::Messages[20], literalText(untracked.front()))
                                                       : safeFormat(Text::Messages[19], count(untracked.size()));
        // The counts go into the gadget texts, all files first and then the tracked ones. With 3
        // tracked and 2 untracked files they are 5 and 3: answer 1 discards all 5, the other
        // nonzero answer just the 3 tracked.
        const std::string gadgets =
            safeFormat(Text::Labels[262], count(tracked.size() + untracked.size()), count(tracked.size()));
        answer = choiceRequest(*this, title, text, gadgets);
    }

    if (answer == 0) {
        return;
    }
    // A path beyond a symbolic link fails the whole action before anything
    // is touched; each such path gets its error line.
    const std::string& directory = RepositoryManagerCore::instance().getCurrent().path;
    bool refused = false;
    const auto check = [&](const std::vector<std::string>& paths) {
        // The check stands to the left of ||, so it still runs for the paths after a refused one.
        for (const std::string& path : paths) {
            refused = !checkRepositoryPath(directory, path) || refused;
        }
    };
    check(tracked);
    // Untracked paths matter here only if they are to be deleted, which answer 1 alone asks for.
    if (answer == 1) {
        check(untracked);
    }
    if (refused) {
        return;
    }
    // Logged this late so that a cancelled or refused discard does not report conflicts as left
    // over.
    reportUnmergedLeft(unmerged);
    // Files are deleted only once git has restored the tracked paths, so
    // that a refusal leaves them; those in the way of a restore go first.
    // A file at a path staged as deleted is untracked, listed or ignored.
    std::set<std::string> outOfIndex;
    std::set<std::string> untrackedRows;
    // Both sets are taken from all rows, even when only the selected ones are discarded: a chosen
    // path may meet a file whose own row was not chosen.
    for (const auto& entry : files->all()) {
        if (entry.staged && entry.status == static_cast<ULONG>(Git::FileStatus::Deleted)) {
            outOfIndex.insert(entry.path);
        }
        if (isUntracked(entry)) {
            untrackedRows.insert(entry.path);
        }
    }
    // With an answer other than 1 the list of files to delete is empty, so the untracked rows were
    // sorted out above but none is handed over for deletion.
    TrackedDiscard work(RepositoryManagerCore::instance().getCurrent(), std::move(outOfIndex),
                        answer == 1 ? untracked : std::vector<std::string>(), std::move(untrackedRows));
    if (discardTracked(work, tracked)) {
        work.deleteRemaining();
    }
    // Also sent after git refused, so the list is read again and shows what really holds on disk
    // and in the index.
    EventBus::instance().publish(EventId::Refresh);
}

// Sorts the tracked paths into those to unstage and those to restore, then runs both through work.
// False means git gave no answer about HEAD or work.run() failed; the caller then skips the
// remaining deletions.
bool ActionButton::discardTracked(TrackedDiscard& work, const std::vector<std::string>& tracked) const
{
    // A path is new in the index when any of its rows, in either group,
    // says so ("A ", "AM", a rename's new path, " A" of an intent to add).
    std::set<std::string> newInIndex;
    std::set<std::string> renamed;
    std::set<std::string> staged;
    // All rows are read, not just the chosen ones: if only the unstaged row of an "AM" file is
    // selected, it says modified, and its staged row is what shows that HEAD has no version.
    for (const auto& entry : files->all()) {
        if (isNewInIndex(entry.status)) {
            newInIndex.insert(entry.path);
        }
        if (entry.status == static_cast<ULONG>(Git::FileStatus::Renamed)) {
            renamed.insert(entry.path);
        }
        if (entry.staged) {
            staged.insert(entry.path);
        }
    }
    // An intent to add whose file was deleted or replaced shows as " D" or
    // " T", as a file of HEAD would: HEAD tells them apart. git refuses the
    // whole restore for one path HEAD does not hold.
    std::vector<std::string> unsure;
    for (const auto& entry : files->all()) {
        const bool changedOnly = entry.status == static_cast<ULONG>(Git::FileStatus::Deleted) ||
                                 entry.status == static_cast<ULONG>(Git::FileStatus::TypeChanged);
        // A path with a staged row needs no question: either that row says it is new, or the path
        // comes from HEAD. The search in tracked keeps files that were not chosen out of the
        // query.
        if (!entry.staged && changedOnly && staged.count(entry.path) == 0 && newInIndex.count(entry.path) == 0 &&
            std::find(tracked.begin(), tracked.end(), entry.path) != tracked.end()) {
            unsure.push_back(entry.path);
        }
    }
    if (!unsure.empty()) {
        const Repository& repository = RepositoryManagerCore::instance().getCurrent();
        const auto inHead = Git::ServiceManager().pathsInHead(repository, unsure);
        if (!inHead) {
            // Restoring from HEAD a path it does not hold fails the whole
            // restore: nothing is discarded.
            EventBus::instance().publish(
                EventId::LogError,
                StringEventArgument("Nothing discarded: git did not say which of " + std::to_string(unsure.size()) +
                                        " chosen files HEAD holds.",
                                    true));
            return false;
        }
        // A path missing from HEAD joins the new ones and is unstaged below instead of restored.
        for (const std::string& path : unsure) {
            if (inHead->count(path) == 0) {
                newInIndex.insert(path);
            }
        }
    }
    std::vector<std::string> unstage;
    std::vector<std::string> checkout;
    bool renames = false;
    // With "a" modified and "b" added, unstage gets "b" and checkout gets "a". The renames flag is
    // set by the chosen paths alone; a renamed row elsewhere in the list does not count.
    for (const std::string& path : tracked) {
        const bool isNew = newInIndex.count(path) != 0;
        (isNew ? unstage : checkout).push_back(path);
        renames = renames || (isNew && renamed.count(path) != 0);
    }
    return work.run(unstage, checkout, renames);
}

}  // namespace Components
