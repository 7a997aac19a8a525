/*
 * Lets the user enter a repository address and a parent drawer, judges both while they are typed,
 * and clones on request. Each change of the address or the parent runs checkUrl, which stores its
 * verdict and derives the final path; a change of that path in turn runs checkFinalPath, which
 * decides whether the Clone button is enabled. The button then runs git, checks the resulting
 * drawer and adds it to the repository list. The window closes only when all of this succeeded.
 */
#include "Components/Windows/CloneRepositoryWindow.hpp"

#include <libraries/mui.h>

#include "AOS/Dos/AbsolutePath.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/ResolvedPath.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Components/Windows/StaticHook.hpp"
#include "Core/FailureReport.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "Git/TypedRemote.hpp"
#include "MUI/ApplicationSleepScope.hpp"
#include "MUI/Group.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"

namespace {

constexpr int CloneRepositoryTitleLabel = 19;
constexpr int CloneLabel = 20;
constexpr int CloneRepositoryLocalPathLabel = 29;
constexpr int UrlLabel = 32;
constexpr int FinalPathLabel = 33;
constexpr int CloneRepositoryCancelLabel = 254;
constexpr int CloneRepositoryPathPlaceholder = 0;
constexpr int UrlPlaceholder = 5;
constexpr int NoFinalPathMessage = 9;
constexpr int NoUrlMessage = 10;
constexpr int ValidPathMessage = 14;
constexpr int ValidUrlMessage = 15;
constexpr int CloneRepositoryRequesterTitleMessage = 44;
constexpr int InvalidUrlMessage = 48;
constexpr int OccupiedPathMessage = 49;
constexpr int CloneFailedError = 3;
constexpr int OperationFailedError = 13;
constexpr int LockFailedError = 15;

}  // namespace

namespace Components {

CloneRepositoryWindow::CloneRepositoryWindow()
    : urlString(makePathString(Text::Placeholders[UrlPlaceholder])),
      urlInfo(makeInfoText(Text::Messages[NoUrlMessage])),
      parentString(makePathString(Text::Placeholders[CloneRepositoryPathPlaceholder])),
      parentPopup(makeDrawerPopup(parentString, Text::Messages[CloneRepositoryRequesterTitleMessage])),
      finalString(makePathString("")),
      finalInfo(makeInfoText(Text::Messages[NoFinalPathMessage])),
      clone(Text::Labels[CloneLabel], *this),
      cancel(makeCancelButton(Text::Labels[CloneRepositoryCancelLabel])),
      window(makeDialogWindow(
          Text::Labels[CloneRepositoryTitleLabel], WindowIds::CloneRepository, 600, 900,
          MUI::GroupBuilder()
              .tagChild(MUI::GroupBuilder()
                            .tagHoriz(true)
                            .tagChild(MUI::GroupBuilder()
                                          .tagColumns(2)
                                          .tagChild(StringLabel(Text::Labels[UrlLabel]))
                                          .tagChild(urlString)
                                          .tagChild(MUI::MakeObject::HVSpace())
                                          .tagChild(urlInfo)
                                          .tagChild(StringLabel(Text::Labels[CloneRepositoryLocalPathLabel]))
                                          .tagChild(parentPopup)
                                          .tagChild(StringLabel(Text::Labels[FinalPathLabel]))
                                          .tagChild(finalString)
                                          .tagChild(MUI::MakeObject::HVSpace())
                                          .tagChild(finalInfo)
                                          .object())
                            .tagChild(logos.object())
                            .object())
              .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(clone.object()).tagChild(cancel).object())
              .object(),
          cancel))
{
    // No address has been judged yet, so the button starts disabled; checkFinalPath enables it
    // later.
    MUI::Area(clone.object()).setDisabled(true);
    activateAtOpening(window, urlString);
    // Slot 0 is the field whose text the hook reads, slot 1 is this window. The parent's
    // notification below passes the address field as well, because checkUrl takes the address as
    // its argument and reads the parent by itself.
    MUI::Notifier(urlString, MUIA_String_Contents, MCC::everyTime())
        .to(urlString)
        .CallHook(&staticHook<&CloneRepositoryWindow::CheckUrl>(), urlString.object(), this);
    // A new parent derives the final path again.
    MUI::Notifier(parentString, MUIA_String_Contents, MCC::everyTime())
        .to(parentString)
        .CallHook(&staticHook<&CloneRepositoryWindow::CheckUrl>(), urlString.object(), this);
    MUI::Notifier(finalString, MUIA_String_Contents, MCC::everyTime())
        .to(finalString)
        .CallHook(&staticHook<&CloneRepositoryWindow::CheckRepositoryFinalPath>(), finalString.object(), this);
}

void CloneRepositoryWindow::CheckUrl(Hook* /*hook*/, Object* /*object*/, void** parameters)
{
    // MUI calls the hook from C code, so no exception may leave it.
    try {
        const MUI::String field(static_cast<Object*>(parameters[0]));
        static_cast<CloneRepositoryWindow*>(parameters[1])->checkUrl(field.getContents());
    } catch (...) {
        reportFailure("static void Components::CloneRepositoryWindow::CheckUrl(Hook*, Object*, void**)");
    }
}

void CloneRepositoryWindow::CheckRepositoryFinalPath(Hook* /*hook*/, Object* /*object*/, void** parameters)
{
    try {
        const MUI::String field(static_cast<Object*>(parameters[0]));
        // A copy that may be changed: checkFinalPath trims its argument in place, and the text in
        // the field stays as typed.
        std::string text = field.getContents();
        static_cast<CloneRepositoryWindow*>(parameters[1])->checkFinalPath(text);
    } catch (...) {
        reportFailure(
            "static void Components::CloneRepositoryWindow::CheckRepositoryFinalPath(Hook*, Object*, void**)");
    }
}

void CloneRepositoryWindow::checkUrl(const std::string& text)
{
    const Git::TypedRemote::Url url(text);
    if (url.url.empty()) {
        urlInfo.setContents(Text::Messages[NoUrlMessage]);
    }
    // Stored before the final path is touched, because checkFinalPath, reached at the end of this
    // method, reads urlValid.
    urlValid = url.valid;
    repositoryName = url.repository;
    // The type's number is used as the page number, so the types and the logo pages must keep the
    // same order.
    MUI::Group(logos.object()).setActivePage(static_cast<ULONG>(url.type));

    const std::string parent = trimmedContents(parentString);
    if (urlValid) {
        urlInfo.setContents(Text::Messages[ValidUrlMessage]);
    } else {
        MUI::Area(clone.object()).setDisabled(true);
        // An empty address keeps the message set at the top; only a text that was typed and is
        // wrong gets called invalid.
        if (!url.url.empty()) {
            urlInfo.setContents(Text::Messages[InvalidUrlMessage]);
        }
    }

    // The drawer git will make, as the platform reads the parent: a
    // leading "/" is the current drawer's parent.
    const std::string finalPath = AOS::Dos::resolvedPath(FileUtils::addPathSeparator(parent) + repositoryName);
    if (finalString.getContents() == finalPath) {
        // An unchanged text notifies nobody, yet the address's verdict may
        // have changed: judge the final path again.
        std::string same = finalPath;
        checkFinalPath(same);
    } else {
        // The changed text notifies CheckRepositoryFinalPath, so the new path is judged without a
        // direct call.
        finalString.setContents(finalPath);
    }
}

void CloneRepositoryWindow::checkFinalPath(std::string& text)
{
    StringUtils::trim(text);
    MUI::Area button(clone.object());
    if (text.empty() && !urlValid) {
        finalInfo.setContents(Text::Messages[NoFinalPathMessage]);
        button.setDisabled(true);
        return;
    }
    const bool acceptable = FileUtils::isMissingOrEmptyDirectory(text);
    finalInfo.setContents(Text::Messages[acceptable ? ValidPathMessage : OccupiedPathMessage]);
    // Both verdicts are needed. A free path with an invalid address shows the message for a valid
    // path, yet the button stays disabled.
    button.setDisabled(!(urlValid && acceptable));
}

ULONG CloneRepositoryWindow::OnLeftButtonClick()
{
    // After a failure the window stays open with its entries, so the user can correct them and try
    // again.
    if (cloneRepository(trimmedContents(urlString), trimmedContents(finalString))) {
        Close();
    }
    return 0;
}

bool CloneRepositoryWindow::cloneRepository(const std::string& url, const std::string& finalPath)
{
    if (url.empty() || finalPath.empty()) {
        return false;
    }
    // The name comes from the final path and not from the address, so a drawer name changed by the
    // user is also the name in the list.
    const std::string name = Git::ServiceManager().getRepositoryName(finalPath);
    // git runs in another drawer: it gets the drawer the check examined.
    const std::string target = AOS::Dos::absolutePath(finalPath);
    {
        // The application sleeps for the length of this block. The scope's destructor ends the
        // sleep on the early return and on an exception too.
        const MUI::ApplicationSleepScope sleep;
        if (!Git::ServiceManager().clone(url, target)) {
            messageRequest(*this, Text::Errors[CloneFailedError]);
            return false;
        }
    }

    // Success reported by git is not enough: the target must also be there, readable and a
    // directory before it goes into the list.
    const AOS::Dos::LockScope cloned(target, false);
    if (cloned.lock == 0 || !cloned.examined || !cloned.isDirectory) {
        messageRequest(*this, safeFormat(Text::Errors[LockFailedError], literalText(target)));
        return false;
    }
    const Repository* entry =
        addToRepositoryList(*this, Repository(name, target, Repository::Kind::Git), Text::Errors[OperationFailedError]);
    // A null entry means that the repository was not added. The window stays open, and nothing
    // here removes the cloned drawer from the disk.
    if (entry == nullptr) {
        return false;
    }
    announceRepository(entry, true);
    return true;
}

}  // namespace Components
