/*
 * Runs the dialog that creates a git repository and fills it with optional starting files. Edits
 * of the name or parent field go through one static hook, which updates the info lines, the final
 * path and the state of the create button. A press runs git init, lists the repository, writes and
 * stages the files whose check marks are set, commits if asked, and announces the result. Init and
 * listing decide whether this goes on, while a template that cannot be read or a file that cannot
 * be written is only logged. The template pickers share their name texts with this window, which
 * reads the chosen template from them.
 */
#include "Components/Windows/CreateNewRepositoryWindow.hpp"

#include <optional>

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "AOS/Dos/AbsolutePath.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/ResolvedPath.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/GitIgnoreFile.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Components/Windows/StaticHook.hpp"
#include "Core/EventArguments/StringEventArgument.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/FailureReport.hpp"
#include "Core/GitIgnoreFilesManagerCore.hpp"
#include "Core/LicenseFilesManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/MessageFileError.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/ApplicationSleepScope.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/TextBuilder.hpp"

namespace {

// These index separate Text tables, so equal numbers are unrelated: 11 is the title among the
// labels and the invalid path line among the messages.
constexpr int CreateNewRepositoryTitleLabel = 11;
constexpr int CreateLabel = 12;
constexpr int ReadmeLabel = 13;
constexpr int GitIgnoreLabel = 14;
constexpr int LicenseLabel = 15;
constexpr int InitialCommitLabel = 16;
constexpr int CreateNewRepositoryLocalPathLabel = 29;
constexpr int NameLabel = 30;
constexpr int CreateNewRepositoryFinalPathLabel = 33;
constexpr int CreateNewRepositoryCancelLabel = 254;
constexpr int ParentPlaceholder = 4;
constexpr int CreateNewRepositoryNoPathMessage = 9;
constexpr int CreateNewRepositoryInvalidPathMessage = 11;
constexpr int CreateNewRepositoryValidPathMessage = 14;
constexpr int NoNameMessage = 36;
constexpr int ValidNameMessage = 37;
constexpr int RepositoryThereMessage = 40;
constexpr int CreateNewRepositoryRequesterTitleMessage = 44;
constexpr int CreateFailedError = 2;
constexpr int CreateNewRepositoryOperationFailedError = 13;
constexpr int InitialCommitTooltip = 18;
constexpr LONG CreateNewRepositoryStringFrame = 4;
// The toolkit's pop-up arrow image.
constexpr ULONG PopUpImage = 18;

const std::string ExistingFileText = "File already exists, not replaced: ";

MUI::Text framedText()
{
    return MUI::TextBuilder().tagFrame(CreateNewRepositoryStringFrame).object();
}

MUI::Area checkMark()
{
    // MUI reaches an object with the Tab key only when it is in the cycle chain, hence the
    // explicit setting.
    MUI::Area mark(MUI::MakeObject::Checkmark());
    mark.setCycleChain(1);
    return mark;
}

MUI::Area popButton()
{
    MUI::Area button(MUI::MakeObject::PopButton(PopUpImage));
    button.setCycleChain(1);
    return button;
}

// A check mark, its label and a filler.
MUI::Group checkRow(const MUI::Area& mark, const std::string& label)
{
    return MUI::GroupBuilder()
        .tagHoriz(true)
        .tagChild(mark)
        .tagChild(MUI::MakeObject::Label(label))
        .tagChild(MUI::MakeObject::HVSpace())
        .object();
}

// A template row, disabled until its check mark is set.
MUI::Group templateRow(const std::string& label, const MUI::Text& name, const MUI::Area& button)
{
    return MUI::GroupBuilder()
        .tagHoriz(true)
        .tagDisabled(true)
        .tagChild(MUI::MakeObject::Label(label))
        .tagChild(name)
        .tagChild(button)
        .object();
}

MUI::Group labelledRow(const std::string& label, const MUI::Root& child)
{
    return MUI::GroupBuilder().tagHoriz(true).tagChild(MUI::MakeObject::Label(label)).tagChild(child).object();
}

// Callers carry on or return normally after logging, so one file that fails does not stop the
// steps that follow it.
void logError(const std::string& text)
{
    EventBus::instance().publish(EventId::LogError, StringEventArgument(text, true));
}

}  // namespace

namespace Components {

// The initialisers depend on declaration order: the popup takes parentString, the template rows
// take their name texts and pop-up buttons, the window takes the finished rows, and the pickers
// take the name texts. Moving a member in the class can hand an unbuilt object to another one.
CreateNewRepositoryWindow::CreateNewRepositoryWindow()
    : nameString(makePathString("")),
      nameInfo(makeInfoText(Text::Messages[NoNameMessage])),
      parentString(makePathString(Text::Placeholders[ParentPlaceholder])),
      parentPopup(makeDrawerPopup(parentString, Text::Messages[CreateNewRepositoryRequesterTitleMessage])),
      pathInfo(makeInfoText(Text::Messages[CreateNewRepositoryNoPathMessage])),
      finalPath(framedText()),
      readmeCheck(checkMark()),
      gitIgnoreCheck(checkMark()),
      gitIgnoreName(framedText()),
      gitIgnorePop(popButton()),
      gitIgnoreRow(templateRow(Text::Labels[GitIgnoreLabel], gitIgnoreName, gitIgnorePop)),
      licenseCheck(checkMark()),
      licenseName(framedText()),
      licensePop(popButton()),
      licenseRow(templateRow(Text::Labels[LicenseLabel], licenseName, licensePop)),
      initialCommitCheck(checkMark()),
      create(Text::Labels[CreateLabel], *this),
      cancel(makeCancelButton(Text::Labels[CreateNewRepositoryCancelLabel])),
      window(makeDialogWindow(
          Text::Labels[CreateNewRepositoryTitleLabel], WindowIds::CreateNewRepository, 400, 800,
          MUI::GroupBuilder()
              .tagChild(labelledRow(Text::Labels[NameLabel], nameString))
              .tagChild(nameInfo)
              .tagChild(labelledRow(Text::Labels[CreateNewRepositoryLocalPathLabel], parentPopup))
              .tagChild(pathInfo)
              .tagChild(labelledRow(Text::Labels[CreateNewRepositoryFinalPathLabel], finalPath))
              .tagChild(checkRow(readmeCheck, Text::Labels[ReadmeLabel]))
              .tagChild(MUI::MakeObject::HBar(0))
              .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(gitIgnoreCheck).tagChild(gitIgnoreRow).object())
              .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(licenseCheck).tagChild(licenseRow).object())
              .tagChild(MUI::MakeObject::HBar(0))
              .tagChild(MUI::GroupBuilder()
                            .tagHoriz(true)
                            .tagShortHelp(Text::Tooltips[InitialCommitTooltip])
                            .tagChild(initialCommitCheck)
                            .tagChild(MUI::MakeObject::Label(Text::Labels[InitialCommitLabel]))
                            .tagChild(MUI::MakeObject::HVSpace())
                            .object())
              .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(create.object()).tagChild(cancel).object())
              .object(),
          cancel)),
      gitIgnoreTemplates(WindowIds::SelectGitIgnoreTemplate, Text::Labels[192], Text::Labels[GitIgnoreLabel],
                         gitIgnoreName, MUI::Root(), std::string(), std::string()),
      licenseTemplates(licenseName)
{
    // There is no name yet, so the button starts disabled. The check hook enables it once an edit
    // leaves both fields acceptable.
    MUI::Area(create.object()).setDisabled(true);
    activateAtOpening(window, nameString);

    // Both fields run the same check with the same six objects, because the verdict and the final
    // path depend on the pair. The order of the objects must match the indexes that
    // CheckNameAndLocalPath reads.
    for (const MUI::String* field : {&parentString, &nameString}) {
        MUI::Notifier(*field, MUIA_String_Contents, MCC::everyTime())
            .to(*field)
            .CallHook(&staticHook<&CreateNewRepositoryWindow::CheckNameAndLocalPath>(), nameString.object(),
                      nameInfo.object(), parentString.object(), pathInfo.object(), finalPath.object(), create.object());
    }
    // MUIA_Pressed becomes false when the button is let go, so the picker opens on release and not
    // on the press.
    MUI::Notifier(gitIgnorePop, MUIA_Pressed, MCC::becomesFalse())
        .to(gitIgnoreTemplates.root())
        .setOpen(true, true);
    MUI::Notifier(licensePop, MUIA_Pressed, MCC::becomesFalse()).to(licenseTemplates.root()).setOpen(true, true);
    // The row's disabled state is the negation of the mark: selected true gives disabled false.
    // The rows are built disabled, so a template can be picked only after its mark has been set.
    MUI::Notifier(gitIgnoreCheck, MUIA_Selected, MCC::everyTime()).to(MUI::Area(gitIgnoreRow.object())).setDisabledNegated(true);
    MUI::Notifier(licenseCheck, MUIA_Selected, MCC::everyTime()).to(MUI::Area(licenseRow.object())).setDisabledNegated(true);

    additionalWindows.push_back(gitIgnoreTemplates.object());
    additionalWindows.push_back(licenseTemplates.object());
}

// Being static, it works only on the objects passed in, and it judges both fields anew whichever
// one changed. With the name "demo" and an existing parent drawer that holds no repository of that
// name, both info lines show their valid texts and the button is enabled.
void CreateNewRepositoryWindow::CheckNameAndLocalPath(Hook* /*hook*/, Object* /*object*/, void** parameters)
{
    try {
        const MUI::String nameField(static_cast<Object*>(parameters[0]));
        MUI::Text nameInfoLine(static_cast<Object*>(parameters[1]));
        const MUI::String parentField(static_cast<Object*>(parameters[2]));
        MUI::Text pathInfoLine(static_cast<Object*>(parameters[3]));
        MUI::Text finalPathLine(static_cast<Object*>(parameters[4]));
        MUI::Area button(static_cast<Object*>(parameters[5]));

        const std::string name = trimmedContents(nameField);
        // Not const, because the drawer test below may fill it in; the final path is then built
        // from the filled-in value.
        std::string parent = trimmedContents(parentField);

        const bool nameValid = !name.empty();
        nameInfoLine.setContents(Text::Messages[nameValid ? ValidNameMessage : NoNameMessage]);

        // The path is judged apart from the name: an empty name with a good parent still shows the
        // valid path line, and only the button stays disabled.
        bool pathValid = true;
        // An empty parent becomes the current drawer's name here.
        if (!FileUtils::isDirectory(parent)) {
            pathInfoLine.setContents(Text::Messages[CreateNewRepositoryInvalidPathMessage]);
            pathValid = false;
        } else if (nameValid && FileUtils::isGitRepository(name, parent)) {
            // Only a git repository of that name blocks the path. A plain drawer that already
            // exists passes, which is why addFile has to expect files that are there before it.
            pathInfoLine.setContents(Text::Messages[RepositoryThereMessage]);
            pathValid = false;
        } else {
            pathInfoLine.setContents(Text::Messages[CreateNewRepositoryValidPathMessage]);
        }

        // The drawer git will make, as the platform reads the parent.
        finalPathLine.setContents(literalText(AOS::Dos::resolvedPath(FileUtils::addPathSeparator(parent) + name)));
        button.setDisabled(!(nameValid && pathValid));
    } catch (...) {
        // The toolkit calls this hook, and an exception must not unwind through its code, so
        // whatever is thrown ends here as a report.
        reportFailure(
            "static void Components::CreateNewRepositoryWindow::CheckNameAndLocalPath(Hook*, Object*, void**)");
    }
}

ULONG CreateNewRepositoryWindow::OnLeftButtonClick()
{
    // The window closes only on success, so after a failure the entries are still there for
    // another try.
    if (createRepository(trimmedContents(nameString), trimmedContents(parentString))) {
        Close();
    }
    return 0;
}

// Returns false only for an empty name, a failed init or a failed listing. A template that cannot
// be read, a file already present or a commit ending in MessageFileError is logged, and the result
// is still true.
bool CreateNewRepositoryWindow::createRepository(const std::string& name, std::string parentPath)
{
    // The disabled button does not cover direct calls of this public method. An empty name would
    // turn the parent drawer itself into the repository path.
    if (name.empty()) {
        return false;
    }
    // git reads the name on its own rules, relative to the drawer it runs
    // in: it gets the final path the check examined, made absolute.
    parentPath = AOS::Dos::absolutePath(parentPath);
    const std::string repositoryPath = FileUtils::addPathSeparator(parentPath) + name;
    {
        // The sleep covers init alone. The object goes out of scope with this block, on the early
        // return as well, so the later steps are outside it.
        const MUI::ApplicationSleepScope sleep;
        if (!Git::ServiceManager().init(repositoryPath, parentPath)) {
            messageRequest(*this, Text::Errors[CreateFailedError]);
            return false;
        }
    }

    // A null entry means the listing failed. The method stops there, and what git has already made
    // stays on disk.
    const Repository* entry = addToRepositoryList(*this, Repository(name, repositoryPath, Repository::Kind::Git),
                                                  Text::Errors[CreateNewRepositoryOperationFailedError]);
    if (entry == nullptr) {
        return false;
    }
    // The steps below work on this copy, while the pointer to the listed entry is kept for the
    // announcement at the end.
    const Repository repository = *entry;
    // The files must come before the commit: addFile stages what it writes, and the commit takes
    // in what is staged.
    if (gitIgnoreCheck.getSelected()) {
        addGitIgnore(repository);
    }
    if (licenseCheck.getSelected()) {
        addLicense(repository);
    }
    if (readmeCheck.getSelected()) {
        // For the name "demo" the file holds the heading "# demo" followed by one empty line.
        addFile(repository, "README.md", "# " + name + "\n\n");
    }
    if (initialCommitCheck.getSelected()) {
        // Only MessageFileError is absorbed here. Any other exception leaves the method and skips
        // the announcement.
        try {
            Git::ServiceManager().commit(repository, "Initial commit");
        } catch (const Git::MessageFileError& failure) {
            // The repository is made and listed all the same.
            logError(failure.what());
        }
    }
    // Comes last, so the repository is announced with its files and first commit already dealt
    // with.
    announceRepository(entry, true);
    return true;
}

void CreateNewRepositoryWindow::addGitIgnore(const Repository& repository) const
{
    const std::string templateName = gitIgnoreName.getContents();
    // A set mark without a chosen template is no error: nothing is written and nothing is logged.
    if (templateName.empty()) {
        return;
    }
    const GitIgnoreFilesManagerCore& templates = GitIgnoreFilesManagerCore::instance();
    const std::optional<std::string> content = templates.readContent(templateName);
    // A missing value means the template could not be read. An empty string is still a value and
    // goes on to addFile.
    if (!content) {
        logError("Error opening file: " + templates.getPath(templateName));
        return;
    }
    addFile(repository, GitIgnoreFile::Name, *content);
}

void CreateNewRepositoryWindow::addLicense(const Repository& repository) const
{
    const std::string templateName = licenseName.getContents();
    if (templateName.empty()) {
        return;
    }
    // The project, year and organization come from the picker, which is a member and so can be
    // asked whether or not its window is open.
    const LicenseFilesManagerCore::Template filled = LicenseFilesManagerCore::instance().fillTemplate(
        templateName, licenseTemplates.getProject(), licenseTemplates.getYear(), licenseTemplates.getOrganization());
    if (!filled.loaded) {
        // When loading fails, content carries the text to log in place of the licence, so loaded
        // must be tested before content is used.
        logError(filled.content);
        return;
    }
    addFile(repository, "LICENSE", filled.content);
}

void CreateNewRepositoryWindow::addFile(const Repository& repository, const std::string& file,
                                        const std::string& text) const
{
    const std::string path = FileUtils::addPathSeparator(repository.path) + file;
    // A lock that can be had means the name is taken. The temporary ends with the condition, so
    // its lock is not still held when the file is written below.
    if (AOS::Dos::LockScope(path, false).lock != 0) {
        logError(ExistingFileText + path);
        return;
    }
    // Written as a plain file of the new repository only: never through a
    // link that an existing drawer may hold under that name.
    std::string reason;
    // The .gitignore writer takes the drawer and adds the name itself, while storeFile takes the
    // full path. Both leave the cause of a failure in reason.
    const bool written = file == GitIgnoreFile::Name ? GitIgnoreFile::write(repository.path, text, reason)
                                                     : FileUtils::storeFile(path, text, reason);
    if (!written) {
        logError(reason);
        return;
    }
    // Reached only after a successful write, so a kept older file is not staged. The file is named
    // relative to the repository, as in "LICENSE", not by its full path.
    Git::ServiceManager().add(repository, {file});
}

}  // namespace Components
