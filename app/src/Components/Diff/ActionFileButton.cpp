/*
 * Runs the actions of a pop-up menu on the one file that a diff header shows. The owner calls
 * setFileState for the file shown, which enables the items that suit it and puts the extension
 * item in or out; a click then opens the menu and passes the choice to the editor or viewer, the
 * clipboard, the ignore file, git or the stash window. The path is read through a reference to the
 * owner's string, so that string must be set before setFileState is called. Staging, unstaging and
 * a confirmed discard end with a Refresh event.
 */
#include "Components/Diff/ActionFileButton.hpp"

#include <set>
#include <vector>

#include "Components/Changes/TrackedDiscard.hpp"
#include "Components/Changes/UntrackedFileDeletion.hpp"
#include "AOS/Dos/HostCommand.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/Diff/FileCopies.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/Requesters/RunActionCommand.hpp"
#include "Components/RepositoryPathCheck.hpp"
#include "Components/WindowRegistry.hpp"
#include "Components/Windows/GitIgnoreUpdate.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenuitemBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

namespace {

const std::string ActionFileDiscardColour = "\033P[F01010]";

MUI::Menuitem disabledItem(const std::string& title, ULONG userData)
{
    return MUI::MenuitemBuilder().tagTitle(title).tagUserData(userData).tagEnabled(false).object();
}

std::string repositoryDirectory()
{
    return FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path);
}

void publishRefresh()
{
    EventBus::instance().publish(EventId::Refresh);
}

}  // namespace

// The items that change later are members, and the strip is built from those same items, so a
// change to a member shows in the menu. They must stay declared before menustrip in the class,
// because members are initialised in declaration order.
ActionFileButton::ActionFileButton(const std::string& shownPath)
    : BasicButton(Text::Labels[59], Text::Tooltips[11], 0),
      shownPath(shownPath),
      editItem(MUI::Menuitem::Item(Text::Labels[76], Edit)),
      viewItem(MUI::Menuitem::Item(Text::Labels[77], View)),
      ignoreFileItem(MUI::Menuitem::Item(Text::Labels[81], IgnoreFile)),
      ignoreExtensionItem(MUI::Menuitem::Item(Text::Labels[83], IgnoreAllWithExtension)),
      stageItem(disabledItem(Text::Labels[40], Stage)),
      unstageItem(disabledItem(Text::Labels[41], Unstage)),
      menustrip(MUI::MenustripBuilder()
                    .tagChild(MUI::MenuBuilder()
                                  .tagChild(editItem)
                                  .tagChild(viewItem)
                                  .tagChild(MUI::Menuitem::Separator())
                                  .tagChild(MUI::Menuitem::Item(Text::Labels[78], CopyFileName))
                                  .tagChild(MUI::Menuitem::Item(Text::Labels[79], CopyFullFilePath))
                                  .tagChild(MUI::Menuitem::Item(Text::Labels[80], CopyRelativeFilePath))
                                  .tagChild(MUI::Menuitem::Separator())
                                  .tagChild(disabledItem(Text::Labels[67], CreatePatch))
                                  .tagChild(MUI::Menuitem::Separator())
                                  .tagChild(ignoreFileItem)
                                  .tagChild(ignoreExtensionItem)
                                  .tagChild(MUI::Menuitem::Separator())
                                  .tagChild(stageItem)
                                  .tagChild(unstageItem)
                                  .tagChild(MUI::Menuitem::Item(Text::Labels[42], Stash))
                                  .tagChild(MUI::Menuitem::Separator())
                                  .tagChild(MUI::Menuitem::Item(ActionFileDiscardColour + Text::Labels[84], Discard))
                                  .object())
                    .object()),
      menustripScope(menustrip.object())
{
    // A new button offers no extension item.
    MUI::Family(ignoreFileItem.getParent()).Remove(ignoreExtensionItem);
    extensionInMenu = false;
}

// Nothing carries over from the file before: the extension item is taken out first and put back
// only if the new path has a fitting extension. status and staged are kept for OnClick and
// discard().
void ActionFileButton::setFileState(const Git::FileStatus& status, bool staged, bool binary)
{
    this->status = status;
    this->staged = staged;
    const bool deleted = status == Git::FileStatus::Deleted;
    stageItem.setEnabled(!staged);
    unstageItem.setEnabled(staged);
    editItem.setEnabled(!binary && !deleted);
    viewItem.setEnabled(!deleted);

    extension.clear();
    MUI::Family menu(ignoreFileItem.getParent());
    // The flag mirrors whether the item is in the menu, so that it is not removed or inserted
    // twice; the early returns below leave it out.
    if (extensionInMenu) {
        menu.Remove(ignoreExtensionItem);
        extensionInMenu = false;
    }
    const std::string path = shownPath;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return;
    }
    const std::string after = path.substr(dot + 1);
    // Only 1 to 4 characters count: "src/main.cpp" gives "cpp" and "a.tar.gz" gives "gz", while
    // "page.xhtml" with 5 and a name ending in a dot give none.
    if (after.empty() || after.size() > 4) {
        return;
    }
    extension = after;
    ignoreExtensionItem.setTitle(safeFormat(Text::Labels[83], literalText(extension)));
    menu.Insert(ignoreExtensionItem, ignoreFileItem);
    extensionInMenu = true;
}

ULONG ActionFileButton::OnClick()
{
    // A copy, since the owner's string can change while the action runs: FileDiffView empties it
    // when it gets the Refresh event.
    const std::string path = shownPath;
    if (path.empty()) {
        return 0;
    }
    const MUI::Text& button = root();
    // The menu opens at the button's lower left corner: with a top edge of 40 and a height of 20,
    // at 60. A result that is no item's number does nothing.
    const ULONG chosen =
        menustrip.Popup(button.object(), 0, button.getLeftEdge(), button.getTopEdge() + button.getHeight());
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    switch (chosen) {
    case Edit:
        runExternal(settings.editor, path);
        break;
    case View:
        runExternal("run " + settings.viewer, path);
        break;
    case CopyFileName:
    case CopyFullFilePath:
    case CopyRelativeFilePath:
        // The copy items are numbered in the order of FileCopies::Kind, so the difference is the
        // kind: CopyFullFilePath gives 4 - 3 = 1, FullFilePath. The two enums must keep the same
        // order.
        FileCopies::copy(static_cast<FileCopies::Kind>(chosen - CopyFileName), path);
        break;
    case IgnoreFile: {
        std::string reason;
        const bool appended = FileUtils::appendPathsToGitIgnore(repositoryDirectory(), {path}, reason);
        reportGitIgnoreUpdate(appended, reason);
        break;
    }
    case IgnoreAllWithExtension:
        if (!extension.empty()) {
            std::string reason;
            const bool appended = FileUtils::appendExtensionToGitIgnore(repositoryDirectory(), extension, reason);
            reportGitIgnoreUpdate(appended, reason);
        }
        break;
    case Stage:
        if (!staged) {
            Git::ServiceManager().add(RepositoryManagerCore::instance().getCurrent(), {path});
            publishRefresh();
        }
        break;
    case Unstage:
        if (staged) {
            Git::ServiceManager().restore(RepositoryManagerCore::instance().getCurrent(), {path});
            publishRefresh();
        }
        break;
    case Stash:
        WindowRegistry::instance().stash.open({path});
        break;
    case Discard:
        discard(path);
        break;
    default:
        break;
    }
    return 0;
}

// The path is checked against the repository before the command is put together; if the check
// fails, nothing runs.
void ActionFileButton::runExternal(const std::string& command, const std::string& path) const
{
    const std::string directory = repositoryDirectory();
    if (!checkRepositoryPath(directory, path)) {
        return;
    }
    runActionCommand(*this, command + " " + AOS::Dos::commandFileArgument(command, directory, path), directory);
}

// Asks first and touches nothing if the answer is 0. Tracked files go through TrackedDiscard and
// untracked ones are deleted, each after a question of its own; statuses without a case, such as
// Unmerged, return without asking.
void ActionFileButton::discard(const std::string& path) const
{
    using Git::FileStatus;
    const std::string title = Text::Labels[84];
    switch (status) {
    case FileStatus::Added:
    case FileStatus::Modified:
    case FileStatus::Deleted:
    case FileStatus::Renamed: {
        if (choiceRequest(*this, title, safeFormat(Text::Messages[17], literalText(path)), Text::Labels[255]) == 0) {
            return;
        }
        if (!checkRepositoryPath(repositoryDirectory(), path)) {
            return;
        }
        const Repository& repository = RepositoryManagerCore::instance().getCurrent();
        // A path that HEAD does not hold has nothing to go back to: it is
        // unstaged instead, and a file on disk stays as untracked.
        bool notInHead = status == FileStatus::Added || status == FileStatus::Renamed;
        if (!notInHead) {
            // The commit is asked for first: without one there is no HEAD tree to look the path up
            // in, and || then skips lsTreeHead.
            notInHead = Git::ServiceManager().currentCommit(repository, false).empty() ||
                        Git::ServiceManager().lsTreeHead(repository, path).empty();
        }
        // A path staged as deleted and still on disk is an untracked file
        // too: it is never overwritten (TrackedDiscard).
        const bool untrackedToo = status == FileStatus::Deleted && staged;
        TrackedDiscard work(repository, untrackedToo ? std::set<std::string>{path} : std::set<std::string>(), {});
        const std::vector<std::string> one{path};
        // Exactly one of the two lists holds the path: the first is for paths to unstage, the
        // second for paths to bring back from HEAD. A modified file that HEAD holds leaves the
        // first empty.
        work.run(notInHead ? one : std::vector<std::string>(), notInHead ? std::vector<std::string>() : one,
                 status == FileStatus::Renamed);
        publishRefresh();
        return;
    }
    case FileStatus::Untracked: {
        if (choiceRequest(*this, title, safeFormat(Text::Messages[18], literalText(path)), Text::Labels[250]) == 0) {
            return;
        }
        const RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        UntrackedFileDeletion(repositoryDirectory(), repositories.listedDrawer(repositories.getCurrent().path))
            .remove(path);
        publishRefresh();
        return;
    }
    default:
        return;
    }
}

}  // namespace Components
