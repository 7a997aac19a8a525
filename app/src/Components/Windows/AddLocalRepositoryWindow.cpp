/*
 * Lets the user name a drawer, checks it as the path changes and adds it to the repository list.
 * Each change of the path string reaches CheckPath through a MUI notification, which sets the info
 * line and enables or disables the add button. The add action, OnLeftButtonClick, trims the path
 * again, builds a Repository from it and passes it to addRepository. A successful add is announced
 * and closes the window.
 */
#include "Components/Windows/AddLocalRepositoryWindow.hpp"

#include <string>

#include <libraries/mui.h>

#include "AOS/Dos/AbsolutePath.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Components/Windows/StaticHook.hpp"
#include "Core/FailureReport.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"

namespace {

constexpr int TitleLabel = 9;
constexpr int AddLabel = 10;
constexpr int LocalPathLabel = 29;
constexpr int CancelLabel = 254;
constexpr int PathPlaceholder = 0;
constexpr int NoPathMessage = 9;
constexpr int InvalidPathMessage = 11;
constexpr int ValidRepositoryMessage = 41;
constexpr int NotRepositoryMessage = 42;
constexpr int RequesterTitleMessage = 43;
constexpr int AddFailedError = 1;

}  // namespace

namespace Components {

// The popup wraps pathString and the window's layout uses the members before it, so the
// declaration order in the class must keep window last.
AddLocalRepositoryWindow::AddLocalRepositoryWindow()
    : pathString(makePathString(Text::Placeholders[PathPlaceholder])),
      pathPopup_(makeDrawerPopup(pathString, Text::Messages[RequesterTitleMessage])),
      info(makeInfoText(Text::Messages[NoPathMessage])),
      add(Text::Labels[AddLabel], *this),
      cancel(makeCancelButton(Text::Labels[CancelLabel])),
      window(makeDialogWindow(
          Text::Labels[TitleLabel], WindowIds::AddLocalRepository, 400, 800,
          MUI::GroupBuilder()
              .tagChild(MUI::GroupBuilder()
                            .tagHoriz(true)
                            .tagChild(MUI::MakeObject::Label(Text::Labels[LocalPathLabel]))
                            .tagChild(pathPopup_)
                            .object())
              .tagChild(info)
              .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(add.object()).tagChild(cancel).object())
              .object(),
          cancel))
{
    // CheckPath runs only when the contents change, so the starting state is set by hand to agree
    // with the "no path" message given to info.
    MUI::Area(add.object()).setDisabled(true);
    activateAtOpening(window, pathString);
    // MUI replaces MUIV_TriggerValue with the new contents. The three values after the hook arrive
    // in CheckPath as parameters 0, 1 and 2, so their order here must match the indices there.
    MUI::Notifier(pathString, MUIA_String_Contents, MCC::everyTime())
        .to(pathString)
        .CallHook(&staticHook<&AddLocalRepositoryWindow::CheckPath>(), MUIV_TriggerValue, info.object(), add.object());
}

void AddLocalRepositoryWindow::CheckPath(Hook* /*hook*/, Object* /*object*/, void** parameters)
{
    // MUI calls this as a hook, so an exception is caught and reported here and does not unwind
    // through MUI.
    try {
        const char* contents = static_cast<const char*>(parameters[0]);
        MUI::Text infoLine(static_cast<Object*>(parameters[1]));
        MUI::Area button(static_cast<Object*>(parameters[2]));

        // A null string counts as an empty path.
        std::string path = contents != nullptr ? contents : "";
        StringUtils::trim(path);
        // The tests run from general to specific, and the first that fails picks the message.
        // Blanks alone trim to an empty path, a path that is no drawer is invalid, and a plain
        // drawer without git is "not a repository"; what passes all three enables the button.
        if (path.empty()) {
            button.setDisabled(true);
            infoLine.setContents(Text::Messages[NoPathMessage]);
        } else if (!FileUtils::isDirectory(path)) {
            button.setDisabled(true);
            infoLine.setContents(Text::Messages[InvalidPathMessage]);
        } else if (!FileUtils::isGitRepository(path)) {
            button.setDisabled(true);
            infoLine.setContents(Text::Messages[NotRepositoryMessage]);
        } else {
            button.setDisabled(false);
            infoLine.setContents(Text::Messages[ValidRepositoryMessage]);
        }
    } catch (...) {
        reportFailure("static void Components::AddLocalRepositoryWindow::CheckPath(Hook*, Object*, void**)");
    }
}

ULONG AddLocalRepositoryWindow::OnLeftButtonClick()
{
    // The field still holds the text as typed, because CheckPath trimmed only its own copy.
    std::string path = pathString.getContents();
    StringUtils::trim(path);
    // A relative path would name another drawer once the program runs
    // elsewhere: the list keeps the drawer the check examined.
    const std::string listed = AOS::Dos::absolutePath(path);
    const std::string name = Git::ServiceManager().getRepositoryName(path);
    // When the entry is not added, the window stays open with the path still in the field.
    if (addRepository(Repository(name, listed, Repository::Kind::Git))) {
        Close();
    }
    return 0;
}

bool AddLocalRepositoryWindow::addRepository(const Repository& repository)
{
    // A null result means there is no new entry, so nothing is announced and the caller learns of
    // it through false.
    const Repository* entry = addToRepositoryList(*this, repository, Text::Errors[AddFailedError]);
    if (entry == nullptr) {
        return false;
    }
    announceRepository(entry, false);
    return true;
}

}  // namespace Components
