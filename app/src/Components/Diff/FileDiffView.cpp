/*
 * Shows one file's diff or content under a header with its path, status picture, action button and
 * mode menu. The same class serves two pages: changesPage decides which events it subscribes to
 * and which of the two action buttons is visible. A selection event leads to showFileDiff or
 * showNewFile, which fill the header, ask git or read the disk, pass the result to contentView
 * and, unless git gave no usable diff, end in fileShown to enable the button. Both buttons refer
 * to the member path, so it must be set before their state is. The mode menu is enabled only while
 * contentView shows a diff.
 */
#include "Components/Diff/FileDiffView.hpp"

#include <datatypes/datatypes.h>
#include <libraries/mui.h>

#include <utility>

#include "AOS/SafeFormat.hpp"
#include "AOS/DataTypes/DataTypeInfo.hpp"
#include "AOS/Dos/RegularFile.hpp"
#include "AOS/FileUtils.hpp"
#include "Components/Changes/SubmoduleDrawer.hpp"
#include "Components/Content/FilePreviewText.hpp"
#include "Components/RepositoryPathCheck.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

// The pictures' page numbers are the status values, 0 to 8, and showHeader picks the page by
// casting the status. A status added to Git::FileStatus needs this count raised, or it has no
// page.
constexpr ULONG StatusCount = 9;
const std::string TemporaryDirectory = "T:";
const std::string TemporaryPrefix = "quillmere.";

// One page per file status; the status None has no picture.
MUI::Group buildStatusImages()
{
    MUI::GroupBuilder group;
    group.tagPageMode(true);
    for (ULONG value = 0; value < StatusCount; ++value) {
        const auto status = static_cast<Git::FileStatus>(value);
        MUI::ImageBuilder image;
        if (!Git::fileStatusImage(status).empty()) {
            image.tagImagePath(Git::fileStatusImage(status));
        }
        if (!Git::fileStatusName(status).empty()) {
            image.tagShortHelp(Git::fileStatusName(status));
        }
        // A status without a picture still adds its page; skipping it would shift the pages after
        // it away from their status values.
        group.tagChild(image.tagFixHeight(20).tagFixWidth(20).tagFreeHoriz(true).tagFreeVert(true).object());
    }
    return group.object();
}

std::string repositoryDirectory(const Repository& repository)
{
    return FileUtils::addPathSeparator(repository.path);
}

}  // namespace

// The action buttons keep a reference to the member path, not a copy, so they follow each change
// of it. The two pages use different file name prefixes in T:, so that one page's extracted
// versions do not replace the other's.
FileDiffView::FileDiffView(bool changesPage)
    : changesPage(changesPage),
      pathLabel(MUI::TextBuilder().tagFrame(MUIV_Frame_Text).tagWeight(200).tagSetMin(false).object()),
      statusImages(buildStatusImages()),
      actionFileButton(path),
      actionLogFileButton(path),
      contentView(Text::Messages[0], Text::Messages[0], 3, true),
      modeMenu(&contentView),
      oldBlobFiles(TemporaryDirectory, TemporaryPrefix + (changesPage ? "diffA.old." : "logA.old."), 2),
      newBlobFiles(TemporaryDirectory, TemporaryPrefix + (changesPage ? "diffB.old." : "logB.old."), 2)
{
    // Both buttons belong to the header, so that the tree disposes them;
    // only the page's own is shown.
    MUI::Area(changesPage ? actionLogFileButton.object() : actionFileButton.object()).setShowMe(false);
    const MUI::Text& button = changesPage ? actionFileButton.root() : actionLogFileButton.root();
    const MUI::Text& hidden = changesPage ? actionLogFileButton.root() : actionFileButton.root();
    diffPage = MUI::GroupBuilder()
                   .tagChild(MUI::GroupBuilder()
                                 .tagHoriz(true)
                                 .tagChild(button)
                                 .tagChild(hidden)
                                 .tagChild(pathLabel)
                                 .tagChild(statusImages)
                                 .tagChild(modeMenu.object())
                                 .object())
                   .tagChild(contentView.object())
                   .object();
    MUI::GroupBuilder pagesBuilder;
    pagesBuilder.tagPageMode(true).tagChild(diffPage);
    // The page for a repository without changes is added last, which is why onEvent reaches it
    // with ShowLastPage and returns to the diff with page 0.
    if (changesPage) {
        noLocalChanges = std::make_unique<NoLocalChanges>();
        pagesBuilder.tagChild(noLocalChanges->object());
    }
    pages = pagesBuilder.tagWeight(300).object();
    enableModeMenu(false);
    disableActionButtons();

    EventBus& bus = EventBus::instance();
    if (changesPage) {
        // The class is a handler of several kinds; each cast picks the base that takes this
        // event's kind of argument.
        for (const int id : {EventId::Refresh, EventId::Committed, EventId::ReloadChanges, EventId::StashPopped,
                             EventId::StashApplied, EventId::FileSelectionCleared, EventId::NoLocalChanges}) {
            bus.subscribe(id, static_cast<EventHandler*>(this));
        }
        bus.subscribe(EventId::ShowDiffMessage, static_cast<StringEventHandler*>(this));
        bus.subscribe(EventId::ChangedFileSelected, static_cast<FileEventHandler*>(this));
        bus.subscribe(EventId::UntrackedFileSelected, static_cast<FileEventHandler*>(this));
    } else {
        bus.subscribe(EventId::LogFileSelected, static_cast<LogFileEventHandler*>(this));
        showMessage(Text::Messages[0]);
    }
}

FileDiffView::~FileDiffView() = default;

void FileDiffView::onEvent(int eventId)
{
    // This switches the page without clearing the diff page behind it. The other events subscribed
    // to here bring the diff page back and empty it, since the file shown may no longer be as it
    // was.
    if (eventId == EventId::NoLocalChanges) {
        pages.ShowLastPage();
        return;
    }
    pages.setActivePage(static_cast<LONG>(0));
    clear();
}

void FileDiffView::onStringEvent(int eventId, const StringEventArgument& argument)
{
    if (eventId == EventId::ShowDiffMessage) {
        showMessage(argument.text);
    }
}

void FileDiffView::onFileEvent(int eventId, const GitFileEventArgument& argument)
{
    const auto status = static_cast<Git::FileStatus>(argument.status);
    if (eventId == EventId::ChangedFileSelected) {
        // Stands in the view until the diff that git is now asked for replaces it.
        showMessage(Text::Messages[2]);
        showFileDiff(argument.path, argument.flag, status, "");
    } else if (eventId == EventId::UntrackedFileSelected) {
        showMessage(Text::Messages[2]);
        showNewFile(argument.path, status);
    }
}

void FileDiffView::onLogFileEvent(int eventId, const GitLogFileEventArgument& argument)
{
    if (eventId == EventId::LogFileSelected) {
        showFileDiff(argument.path, false, static_cast<Git::FileStatus>(argument.status), argument.commit);
    }
}

void FileDiffView::clear()
{
    // The path goes first: setFileState below reads it through the button's reference, and with an
    // empty path it leaves the extension item out of the menu.
    path.clear();
    pathLabel.setContents("");
    statusImages.setActivePage(static_cast<LONG>(0));
    contentView.clear();
    enableModeMenu(false);
    actionFileButton.setFileState(Git::FileStatus::None, false, false);
    disableActionButtons();
}

// Replaces the content only; the path and status in the header stay, unlike in clear().
void FileDiffView::showMessage(const std::string& text)
{
    enableModeMenu(false);
    contentView.showText(text);
}

// An empty commit means a change in the working tree or the index, any other the change that
// commit made. The results are tested in a fixed order: too large, invalid, binary, header only,
// and last a diff with rows.
void FileDiffView::showFileDiff(const std::string& path, bool staged, const Git::FileStatus& status,
                                const std::string& commit)
{
    showHeader(path, status);
    const Repository& repository = RepositoryManagerCore::instance().getCurrent();
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    const bool wordDiff = settings.accuracyMode == "word";
    // An unmerged path has no staged change of its own: its row shows git's
    // diff of the path, the conflict in combined form (which knows no word
    // diff).
    const bool unmerged = commit.empty() && status == Git::FileStatus::Unmerged;
    // The rows of a change's diff are made while git still writes it, where
    // the view's mode shows rows that can be made so.
    const auto ahead = commit.empty() && !unmerged ? contentView.rowsAhead(wordDiff) : nullptr;
    // A commit's diff, an unmerged path and a change each need a call of their own. Where the view
    // gave a receiver for rows, git's output is fed to it as it arrives; ahead has to outlive this
    // call, because showDiff below takes it again.
    Git::Diff diff =
        !commit.empty() ? Git::ServiceManager().getDiffTree(repository, path, commit, wordDiff)
        : unmerged      ? Git::ServiceManager().getDiff(repository, path, settings.linesOfContext, false, false, "")
        : ahead ? Git::ServiceManager().getDiffFeeding(repository, path, settings.linesOfContext, wordDiff, staged,
                                                       "HEAD", *ahead)
                : Git::ServiceManager().getDiff(repository, path, settings.linesOfContext, wordDiff, staged, "HEAD");
    if (diff.tooLarge) {
        enableModeMenu(false);
        contentView.showText(Text::Messages[68]);
        fileShown(status, staged, false);
        return;
    }
    if (diff.invalid && unmerged && !diff.text.empty()) {
        // git's own words where it has no diff ("* Unmerged path d.txt" when
        // one side deleted the file).
        enableModeMenu(false);
        std::string note = diff.text;
        // The text ends in git's line end, which would otherwise show as an empty line below the
        // note.
        StringUtils::trimRight(note);
        contentView.showText(note);
        fileShown(status, staged, false);
        return;
    }
    // git's diff of a submodule says nothing of untracked files inside it,
    // which alone make its row.
    if (diff.invalid && diff.text.empty() && commit.empty() &&
        isSubmoduleDrawer(repositoryDirectory(repository), path)) {
        enableModeMenu(false);
        contentView.showText(Text::Messages[8]);
        fileShown(status, staged, false);
        return;
    }
    if (diff.invalid) {
        enableModeMenu(false);
        contentView.showText(Text::Errors[0]);
        // What is still invalid here is a failure, with no known state to act on: fileShown is not
        // called, and the button stays off.
        disableActionButtons();
        return;
    }
    bool binary = false;
    if (diff.binary) {
        showBinary(path, staged, status, commit);
        binary = true;
    } else if (diff.headerOnly) {
        enableModeMenu(false);
        // A rename or copy without changes has no hunk either.
        const bool moved = status == Git::FileStatus::Renamed || status == Git::FileStatus::Copied;
        // A mode change, rename or copy alters something other than the content; what remains gets
        // the same message as a new file without text.
        contentView.showText(diff.modeChange || moved ? Text::Messages[8] : Text::Messages[6]);
    } else {
        enableModeMenu(true);
        // The view keeps git's text and its lines as they came: no copy.
        const bool wordDiff = diff.wordDiff;
        // The cast moves out the part of diff that is its Content, and lineForm is moved beside
        // it. diff is spent after this, so wordDiff was copied before and nothing below reads
        // diff.
        contentView.showDiff(std::move(static_cast<Content&>(diff)), wordDiff, std::move(diff.lineForm),
                             ahead.get());
    }
    fileShown(status, staged, binary);
}

// Finds up to two files to show. The old version comes from HEAD or the commit's parent, the new
// one from the commit, the working tree or the index; git's versions are written to temporary
// files first. On a refused path it returns with the reason on view.
void FileDiffView::showBinary(const std::string& path, bool staged, const Git::FileStatus& status,
                              const std::string& commit)
{
    using Git::FileStatus;
    enableModeMenu(false);
    contentView.showText(Text::Messages[7]);
    const Repository& repository = RepositoryManagerCore::instance().getCurrent();
    const Git::ServiceManagerCore& git = Git::ServiceManager();
    std::string oldName;
    // Only these statuses have an old version under the same path; an added, renamed or copied
    // path is shown by its new version alone.
    if (status == FileStatus::Modified || status == FileStatus::Deleted || status == FileStatus::TypeChanged) {
        if (commit.empty()) {
            // Before the first commit there is no old version to write.
            const std::string head = git.currentCommit(repository, false);
            if (!head.empty()) {
                oldName = oldBlobFiles.nextFileName();
                git.catFile(repository, path, oldName, head);
            }
        } else {
            const std::string parent = git.previousCommit(repository, commit);
            // A repository's first commit has no parent, so oldName stays empty and only the new
            // version is shown.
            if (!parent.empty()) {
                oldName = oldBlobFiles.nextFileName();
                git.catFile(repository, path, oldName, parent);
            }
        }
    }
    std::string newName;
    // The old version is the only one there is, so it takes the new one's place and is shown as a
    // single file.
    if (status == FileStatus::Deleted) {
        newName = oldName;
        oldName.clear();
    } else if (!commit.empty()) {
        newName = newBlobFiles.nextFileName();
        git.catFile(repository, path, newName, commit);
    } else if (!staged) {
        // Only here is the file read from the working tree by its path, where a link on the way
        // could lead out of the repository; the other cases read git's objects.
        if (refusedBeyondLink(repositoryDirectory(repository), path)) {
            return;
        }
        newName = repositoryDirectory(repository) + path;
    } else {
        newName = newBlobFiles.nextFileName();
        git.catFile(repository, path, newName);
    }
    // Two files are compared only if both versions exist: a modified picture shows its old and new
    // form, an added one just itself.
    if ((status == FileStatus::Modified || status == FileStatus::TypeChanged) && !oldName.empty()) {
        contentView.showFiles(oldName, newName);
    } else {
        contentView.showFile(newName);
    }
}

// An untracked file has no diff, so its content is read from the disk. The order of the tests
// matters: a path beyond a link is refused first, then a link is shown by its target, and only
// then is the file itself opened to find its type.
void FileDiffView::showNewFile(const std::string& path, const Git::FileStatus& status)
{
    showHeader(path, status);
    const std::string directory = repositoryDirectory(RepositoryManagerCore::instance().getCurrent());
    if (refusedBeyondLink(directory, path)) {
        fileShown(status, false, false);
        return;
    }
    const std::string fullPath = directory + path;
    // git shows a link as the text it holds and never reads what it leads
    // to (a FIFO there would block, a device never end).
    if (const std::string target = AOS::Dos::RegularFile::linkTarget(fullPath); !target.empty()) {
        enableModeMenu(true);
        // The line end makes the target one whole line: a link to "lib/a.c" shows as a single row
        // with that text.
        contentView.showDiff(Content(target + "\n", true), false);
        fileShown(status, false, false);
        return;
    }
    const ULONG group = AOS::DataTypes::getDataTypeInfo(fullPath).groupId;
    bool binary = false;
    // A group of 0 is treated as text too, so that a file without a recognised type still gets a
    // preview.
    if (group == GID_TEXT || group == 0) {
        const std::string text = filePreviewText(fullPath);
        if (text.empty()) {
            enableModeMenu(false);
            contentView.showText(Text::Messages[6]);
        } else {
            enableModeMenu(true);
            contentView.showDiff(Content(text, true), false);
        }
    } else if (group == GID_PICTURE) {
        enableModeMenu(false);
        contentView.showImage(fullPath);
        // Shown as a picture but still counted as binary, which turns off Edit in the action menu
        // and leaves View.
        binary = true;
    } else {
        enableModeMenu(false);
        contentView.showText(Text::Messages[7] + "\n" + AOS::DataTypes::groupName(group));
        binary = true;
    }
    fileShown(status, false, binary);
}

// True means that the reason is already on view and logged, and the caller must stop before it
// reads the path. An empty reason means there is nothing to refuse.
bool FileDiffView::refusedBeyondLink(const std::string& directory, const std::string& path)
{
    const std::string reason = beyondLinkReason(directory, path);
    if (reason.empty()) {
        return false;
    }
    enableModeMenu(false);
    contentView.showText(reason);
    EventBus::instance().publish(EventId::LogError, StringEventArgument(reason, true));
    return true;
}

void FileDiffView::showHeader(const std::string& path, const Git::FileStatus& status)
{
    // The raw path is kept for git and the action buttons, while the label and its help get
    // literalText's form. The help shows the full path on the changes page and the path inside the
    // repository on the history page.
    this->path = path;
    pathLabel.setContents(literalText(path));
    pathLabel.setShortHelp(literalText(
        changesPage ? repositoryDirectory(RepositoryManagerCore::instance().getCurrent()) + path : path));
    statusImages.setActivePage(static_cast<LONG>(status));
}

// Comes after showHeader, because setFileState takes the extension from the path set there. Only
// the visible button is enabled; the hidden one stays disabled.
void FileDiffView::fileShown(const Git::FileStatus& status, bool staged, bool binary)
{
    if (changesPage) {
        actionFileButton.setFileState(status, staged, binary);
        MUI::Area(actionFileButton.object()).Enable();
    } else {
        MUI::Area(actionLogFileButton.object()).Enable();
    }
}

void FileDiffView::enableModeMenu(bool enabled)
{
    MUI::Area(modeMenu.object()).setDisabled(!enabled);
}

void FileDiffView::disableActionButtons()
{
    MUI::Area(actionFileButton.object()).Disable();
    MUI::Area(actionLogFileButton.object()).Disable();
}

}  // namespace Components
