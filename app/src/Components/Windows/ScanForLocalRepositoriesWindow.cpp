/*
 * Looks through one drawer for git repositories that are not on the program's list yet and lets
 * the user add them together. Scan appends its finds to the rows already shown, the two image
 * buttons drop one row or all of them, and the add button turns each remaining row into a list
 * entry and announces it. The rows hold full paths, and they are the only state passed from one
 * step to the next. The side buttons follow the rows: clear and add need at least one, remove
 * needs an active one.
 */
#include "Components/Windows/ScanForLocalRepositoriesWindow.hpp"

#include <set>
#include <string>
#include <vector>

#include <libraries/mui.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/Buttons/ButtonValues.hpp"
#include "Components/MCC/ActionTextBuilder.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Components/Windows/WindowClosers.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/LiteralDisplayHook.hpp"

namespace Components {

namespace {
constexpr int ScanForLocalRepositoriesPathPlaceholder = 1;   // "path"
constexpr int RequesterTitle = 50;   // "Please select root path to scan for repositories..."
constexpr int ScanLabel = 68;        // "Scan"
constexpr int DeleteImage = 5;       // x.16x16
constexpr int ClearImage = 4;        // trash.16x16
constexpr int DeleteHelp = 22;       // "Delete selected"
constexpr int ClearHelp = 21;        // "Clear all"
constexpr int ScanForLocalRepositoriesAddLabel = 23;         // "_Add Repositories"
constexpr int ScanForLocalRepositoriesCancelLabel = 254;     // "_Cancel"
constexpr int ScanForLocalRepositoriesTitle = 21;            // "Scan For Local Repositories..."
constexpr int PathLabel = 29;        // "\erLocal path"
constexpr int NothingFound = 46;     // "Now new repositories found."
constexpr int FoundCount = 47;       // "Found {} new repositories."
constexpr int ScanForLocalRepositoriesOkLabel = 253;         // "_Ok"
constexpr int AddFailed = 5;         // "Add repository '{}' failed!"
constexpr LONG ScanForLocalRepositoriesImageSize = 16;
}  // namespace

// popup is built around path, and window around all the other objects, so the header has to
// declare path before popup and window after everything it contains.
ScanForLocalRepositoriesWindow::ScanForLocalRepositoriesWindow()
    : path(MUI::StringBuilder()
               .tagFrame(MUIV_Frame_String)
               .tagCycleChain(1)
               .tagPlaceholder(Text::Placeholders[ScanForLocalRepositoriesPathPlaceholder])
               .object()),
      popup(MUI::PopaslBuilder()
                .tagString(path)
                .tagButton(MUI::MakeObject::PopButton(MUII_PopDrawer))
                .tagTitleText(Text::Messages[RequesterTitle])
                .tagDrawersOnly(true)
                .object()),
      scan(MCC::ActionTextBuilder()
               .tagContents(Text::Labels[ScanLabel])
               .tagFont(ButtonValues::ButtonFont)
               .tagInputMode(ButtonValues::RelVerify)
               .tagBackground(ButtonValues::ButtonBackground)
               .tagFrame(ButtonValues::ButtonFrame)
               .tagWeight(0)
               .tagCycleChain(1)
               .object(this)),
      found(MUI::ListBuilder()
                .tagConstructHook(MUIV_List_ConstructHook_String)
                .tagDestructHook(MUIV_List_DestructHook_String)
                .tagDisplayHook(MUI::literalDisplayHook())
                .tagFrame(MUIV_Frame_ReadList)
                .tagFont(MUIV_Font_Fixed)
                .tagCycleChain(1)
                .object()),
      remove(Images::Common[DeleteImage], ScanForLocalRepositoriesImageSize, ScanForLocalRepositoriesImageSize, Text::Tooltips[DeleteHelp], *this),
      clear(Images::Common[ClearImage], ScanForLocalRepositoriesImageSize, ScanForLocalRepositoriesImageSize, Text::Tooltips[ClearHelp], *this),
      add(Text::Labels[ScanForLocalRepositoriesAddLabel], *this),
      cancel(MUI::MakeObject::SimpleButton(Text::Labels[ScanForLocalRepositoriesCancelLabel])),
      window(MUI::WindowBuilder()
                 .tagTitle(Text::Labels[ScanForLocalRepositoriesTitle])
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::ScanForLocalRepositories)
                 .tagWidth(400)
                 .tagAltWidth(400)
                 .tagRootObject(
                     MUI::GroupBuilder()
                         .tagChild(MUI::GroupBuilder()
                                       .tagHoriz(true)
                                       .tagChild(MUI::MakeObject::Label(Text::Labels[PathLabel]))
                                       .tagChild(popup)
                                       .tagChild(scan)
                                       .object())
                         .tagChild(MUI::GroupBuilder()
                                       .tagHoriz(true)
                                       .tagChild(found)
                                       .tagChild(MUI::GroupBuilder()
                                                     .tagChild(remove.object())
                                                     .tagChild(clear.object())
                                                     .tagChild(MUI::MakeObject::HVSpace())
                                                     .object())
                                       .object())
                         .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(add.object()).tagChild(cancel).object())
                         .object())
                 .object())
{
    cancel.setCycleChain(1);
    // The list starts empty, so there is nothing to remove, clear or add until a scan finds
    // something.
    setSideButtonsDisabled(true);
    closeOnRequest(window);
    closeOnRelease(cancel, window);
    // This reacts to every change of the active entry, also to the change to none, and always
    // enables the button. Code that leaves no entry active has to disable it again afterwards.
    MUI::Notifier(found, MUIA_List_Active, MCC::everyTime()).to(remove.root()).setDisabled(false, true);
}

// Used to disable all three together when the list is empty. A scan with finds enables just clear
// and add, as remove waits for an active row.
void ScanForLocalRepositoriesWindow::setSideButtonsDisabled(bool disabled)
{
    MUI::Area(remove.object()).setDisabled(disabled);
    MUI::Area(clear.object()).setDisabled(disabled);
    MUI::Area(add.object()).setDisabled(disabled);
}

ULONG ScanForLocalRepositoriesWindow::OnClick()
{
    // The path as typed: one with blanks around it names no drawer and
    // finds nothing.
    std::string drawer = FileUtils::addPathSeparator(path.getContents());
    // base is the prefix for the names found: with "Work/src" typed it is "Work/src/", and the
    // name "tool" gives "Work/src/tool".
    std::string base = drawer;
    // An empty field means the current directory. Its name goes to the scan as it is, while the
    // prefix gets the separator.
    if (base.empty()) {
        drawer = AOS::Dos::Library::GetCurrentDirName();
        base = FileUtils::addPathSeparator(drawer);
    }
    const std::vector<std::string> names = AOS::Dos::Library::ScanDirectory(drawer, "", false);
    // A scan that returns no names ends silently; the requester further down is for a drawer that
    // has entries but no new repository among them.
    if (names.empty()) {
        return 0;
    }

    // The rows already shown, so scanning the same drawer twice does not list a repository twice.
    std::set<std::string> listed;
    for (LONG i = 0; i < found.getEntries(); ++i) {
        listed.insert(found.getEntryString(i));
    }
    Git::ServiceManagerCore& git = Git::ServiceManager();
    const RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    std::vector<std::string> finds;
    for (const std::string& name : names) {
        const std::string candidate = base + name;
        // The lookup in the set comes first and spares known rows the repository test.
        if (listed.contains(candidate) || !FileUtils::isGitRepository(candidate)) {
            continue;
        }
        // A temporary entry, made only because contains() takes a whole Repository; nothing is
        // added to the program's list here.
        if (repositories.contains(Repository(git.getRepositoryName(candidate), candidate, Repository::Kind::Git))) {
            continue;
        }
        finds.push_back(candidate);
    }

    if (finds.empty()) {
        choiceRequest(*this, Text::Messages[NothingFound], Text::Labels[ScanForLocalRepositoriesOkLabel]);
        return 0;
    }
    // The number is that of this scan's finds, not of all rows: with two rows shown and three new
    // finds it says 3, and the list then has five.
    choiceRequest(*this, safeFormat(Text::Messages[FoundCount], std::to_string(finds.size())), Text::Labels[ScanForLocalRepositoriesOkLabel]);
    // Quiet holds back redrawing until all rows are in, so it has to be switched off again after
    // the loop.
    found.setQuiet(true);
    for (const std::string& find : finds) {
        // The list's string construct hook makes its own copy of the text, so the rows outlive the
        // local vector.
        found.InsertSingleBottom(find);
    }
    found.setQuiet(false);
    MUI::Area(clear.object()).Enable();
    MUI::Area(add.object()).Enable();
    return 0;
}

ULONG ScanForLocalRepositoriesWindow::OnImageButtonAClick()
{
    // Without an active entry there is no position to remove.
    if (found.isActiveOff()) {
        return 0;
    }
    // The position is kept first, as the list no longer knows it once the active entry is cleared.
    const LONG position = found.getActive();
    // Clearing the active entry notifies, which enables the button: it is
    // disabled after.
    found.ActiveOff();
    MUI::Area(remove.object()).Disable();
    found.Remove(position);
    // With the last row gone, clear and add have nothing left to work on either.
    if (found.getEntries() == 0) {
        setSideButtonsDisabled(true);
    }
    return 0;
}

ULONG ScanForLocalRepositoriesWindow::OnImageButtonBClick()
{
    clearList();
    return 0;
}

void ScanForLocalRepositoriesWindow::clearList()
{
    found.setQuiet(true);
    found.Clear();
    found.setQuiet(false);
    // Disabled after the clearing, so that a change of the active entry caused by it cannot leave
    // remove enabled.
    setSideButtonsDisabled(true);
}

ULONG ScanForLocalRepositoriesWindow::OnLeftButtonClick()
{
    Git::ServiceManagerCore& git = Git::ServiceManager();
    RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
    // Rows stay in the list during the loop, which keeps the index valid; they are all cleared
    // together at the end.
    for (LONG i = 0; i < found.getEntries(); ++i) {
        const std::string entry = found.getEntryString(i);
        const Repository repository(git.getRepositoryName(entry), entry, Repository::Kind::Git);
        const std::string failure = safeFormat(Text::Errors[AddFailed], literalText(entry));
        // A row that cannot be stored is reported and skipped, and the remaining rows are still
        // tried.
        if (!RepositoryManagerCore::canStore(repository)) {
            refuseRepository(*this, failure, entry);
            continue;
        }
        const Repository* added = repositories.add(repository);
        if (added != nullptr) {
            // Each addition is announced by itself, with the list's own entry and not the local
            // one. The current repository stays as it is.
            EventBus::instance().publish(EventId::RepositoryAdded, RepositoryEventArgument(added));
        } else {
            messageRequest(*this, failure);
        }
    }
    // Asked once after all additions, so a failing save gives one requester and not one for each
    // row.
    reportListSave(*this);
    // Refused rows go too, so the window has an empty list when it is opened again.
    clearList();
    Close();
    return 0;
}

bool ScanForLocalRepositoriesWindow::isPopaslActive() const
{
    return popup.getActive();
}

}  // namespace Components
