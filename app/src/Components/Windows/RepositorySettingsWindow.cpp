/*
 * Shows and edits the settings of one repository on two tabs, the git configuration and the
 * .gitignore text. The constructor builds the objects once; open() binds the window to the current
 * repository and fills them. What was read is kept beside the fields as a baseline, and saving
 * compares with it to write only what changed. Both button handlers ask the binding for the
 * repository to act on and do nothing when it gives none. A .gitignore that was refused on loading
 * stays refused until the next opening.
 */
#include "Components/Windows/RepositorySettingsWindow.hpp"

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/GitIgnoreFile.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "Git/TypedRemote.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

const std::string RepositorySettingsUserName = "user.name";
const std::string RepositorySettingsUserEmail = "user.email";
const std::string RemoteUrl = "remote.origin.url";
const std::string GitIgnoreDocumentation = "https://git-scm.com/docs/gitignore";
// The page of the generic git logo.
constexpr LONG GitLogoPage = 1;

// Each call makes a new object, since a MUI object can be the child of one group only.
MUI::Text framedText()
{
    return MUI::TextBuilder().tagFrame(MUIV_Frame_String).object();
}

// The logo page of a remote address: the hosting service's, else git's.
LONG logoPage(const std::string& remote)
{
    // A repository without an origin has an empty address, which is settled here before any
    // parsing.
    if (remote.empty()) {
        return GitLogoPage;
    }
    // For the three known hosts the enumerator's number is itself the page number. The order of
    // Git::TypedRemote::Type and the order of the pages in GitHostLogosGroup therefore have to
    // match; changing one means changing the other.
    switch (Git::TypedRemote::Url(remote).type) {
    case Git::TypedRemote::Type::GitHub:
    case Git::TypedRemote::Type::GitLab:
    case Git::TypedRemote::Type::Bitbucket:
        return static_cast<LONG>(Git::TypedRemote::Url(remote).type);
    default:
        return GitLogoPage;
    }
}

}  // namespace

// Objects are made from the inside out: a child must exist before the group that takes it, the
// pages before the tabs, the tabs before the window, and the editor and the template button before
// the picker is connected to them.
RepositorySettingsWindow::RepositorySettingsWindow()
{
    // Name, drawer and remote address are filled in each time the window
    // opens, from the repository current then.
    repositoryName = framedText();
    repositoryPath = framedText();
    remoteUrl = framedText();
    remoteGroup = MUI::GroupBuilder()
                      .tagFrame(MUIV_Frame_Group)
                      .tagFrameTitle(Text::Labels[187])
                      .tagBackground(MUII_GroupBack)
                      .tagChild(MUI::GroupBuilder()
                                    .tagHoriz(true)
                                    .tagChild(MUI::MakeObject::Label2(Text::Labels[188]))
                                    .tagChild(remoteUrl)
                                    .object())
                      .object();

    // The logos beside the texts open the remote's pages on its host.
    logos = std::make_unique<GitHostLogosGroup>();
    // The left column holds the texts and fields, the right one the logo, centred by the spaces
    // above and below it. userGroup and edit are not made here: they come from the base class,
    // whose constructor has finished before this body starts.
    configPage =
        MUI::GroupBuilder()
            .tagHoriz(true)
            .tagColumns(2)
            .tagChild(MUI::GroupBuilder()
                          .tagChild(MUI::MakeObject::HVSpace())
                          .tagChild(MUI::GroupBuilder()
                                        .tagHoriz(true)
                                        .tagChild(MUI::GroupBuilder()
                                                      .tagWeight(0)
                                                      .tagChild(StringLabel(Text::Labels[30]))
                                                      .tagChild(StringLabel(Text::Labels[29]))
                                                      .object())
                                        .tagChild(MUI::GroupBuilder()
                                                      .tagChild(repositoryName)
                                                      .tagChild(repositoryPath)
                                                      .object())
                                        .object())
                          .tagChild(remoteGroup)
                          .tagChild(userGroup)
                          .tagChild(MUI::TextBuilder().tagFont(MUIV_Font_Tiny).tagContents(Text::Labels[186]).object())
                          .tagChild(edit.object())
                          .tagChild(MUI::MakeObject::HVSpace())
                          .object())
            .tagChild(MUI::GroupBuilder()
                          .tagChild(MUI::MakeObject::HVSpace())
                          .tagChild(logos->object())
                          .tagChild(MUI::MakeObject::HVSpace())
                          .object())
            .object();

    // The repository's .gitignore, edited as one text.
    ignoreHelp = MUI::TextBuilder().tagContents(Text::Labels[190]).object();
    learnMore = std::make_unique<LinkButton>(Text::Labels[60], Text::Tooltips[17], GitIgnoreDocumentation, -1);
    template_ = MUI::Area(MUI::MakeObject::SimpleButton(Text::Labels[191]));
    template_.setCycleChain(1);
    // This editor is also handed to the template picker below, which is how a chosen template
    // reaches the text, so it has to be assigned before the picker is made.
    gitIgnore = MUI::StringBuilder().tagMultiLine(true).tagFrame(MUIV_Frame_String).tagCycleChain(1).object();
    ignoredFilesPage = MUI::GroupBuilder()
                           .tagChild(ignoreHelp)
                           .tagChild(MUI::GroupBuilder()
                                         .tagHoriz(true)
                                         .tagChild(learnMore->object())
                                         .tagChild(MUI::MakeObject::HVSpace())
                                         .object())
                           .tagChild(MUI::GroupBuilder()
                                         .tagHoriz(true)
                                         .tagChild(MUI::MakeObject::HVSpace())
                                         .tagChild(template_)
                                         .object())
                           .tagChild(MUI::GroupBuilder().tagHoriz(true).tagSpacing(0).tagChild(gitIgnore).object())
                           .object();

    // The tabs receive the addresses of the two pages, so these are members that live as long as
    // the window object and not locals of this constructor.
    tabs = std::make_unique<TabsContainer>(std::vector<TabsContainer::Tab>{
        {Text::Labels[185], &configPage},
        {Text::Labels[189], &ignoredFilesPage},
    });
    window = makeDialogWindow(Text::Labels[184], WindowIds::RepositorySettings, 400, 600,
                              MUI::GroupBuilder().tagChild(tabs->object()).tagChild(buttonRow).object(),
                              cancel);

    // The template picker is a window of its own; it is added to the
    // application with this one, so both live and go together.
    picker = std::make_unique<SelectGitIgnoreTemplateWindow>(WindowIds::SelectGitIgnoreTemplate, Text::Labels[192],
                                                             Text::Labels[14], MUI::Root(), gitIgnore,
                                                             Text::Labels[260], Text::Labels[261]);
    additionalWindows.push_back(picker->object());

    // A button's pressed state turns false when it is let go, so the picker opens on release and
    // not on the press.
    MUI::Notifier(template_, MUIA_Pressed, MCC::becomesFalse()).to(picker->root()).setOpen(true, true);
}

void RepositorySettingsWindow::open()
{
    // Binding comes first: if it throws, no field has been touched yet. Everything below reads
    // from this one copy, so the texts, the identity and the .gitignore belong to the same
    // repository.
    const Repository repository = repositoryBinding.bind();
    const Git::ServiceManagerCore& git = Git::ServiceManager();
    const std::string remote = git.getConfigValue(repository, RemoteUrl);
    repositoryName.setContents(literalText(repository.name));
    repositoryPath.setContents(literalText(FileUtils::addPathSeparator(repository.path)));
    remoteUrl.setContents(literalText(remote));
    // The two values are stored as well as shown, because OnLeftButtonClick tells an edited field
    // from an untouched one by comparing with them.
    readName = git.getConfigValue(repository, RepositorySettingsUserName);
    readEmail = git.getConfigValue(repository, RepositorySettingsUserEmail);
    nameField.setContents(readName);
    emailField.setContents(readEmail);
    // The logo follows the address just read; with no origin address it is the generic git page.
    MUI::Group(logos->object()).setActivePage(logoPage(remote));
    loadGitIgnore(repository);
    Open();
}

ULONG RepositorySettingsWindow::OnLeftButtonClick()
{
    // The trimmed text is what gets compared and written: with "Ann" read at opening, a field
    // holding " Ann " gives "Ann" again and nothing is written.
    const std::string name = trimmedContents(nameField);
    const std::string email = trimmedContents(emailField);
    const Repository* acting = repositoryBinding.actingRepository();
    if (acting == nullptr) {
        return 0;
    }
    // A copy, so the steps below do not depend on the list entry behind the pointer staying in
    // place.
    const Repository repository = *acting;
    const Git::ServiceManagerCore& git = Git::ServiceManager();
    // A field left as it was read writes nothing; an emptied one removes
    // its key.
    if (name != readName) {
        git.setConfigValue(repository, RepositorySettingsUserName, name);
    }
    if (email != readEmail) {
        git.setConfigValue(repository, RepositorySettingsUserEmail, email);
    }

    // The identity has been written by now and is not rolled back if this fails. readName and
    // readEmail keep their values from the opening, so another press of Save writes a changed name
    // or address again.
    if (!saveGitIgnore(repository)) {
        // The edited text stays in the window, where the user can copy it
        // or try again.
        return 0;
    }
    Close();
    return 0;
}

void RepositorySettingsWindow::loadGitIgnore(const Repository& repository)
{
    const GitIgnoreFile::Reading file = GitIgnoreFile::read(repository.path);
    // Only a refused file yields a reason. An empty gitIgnoreRefusal is what later lets
    // saveGitIgnore try to write, and assigning it on every load clears a refusal left from an
    // earlier opening.
    gitIgnoreRefusal = file.state == GitIgnoreFile::State::Refused ? file.reason : std::string();
    if (!gitIgnoreRefusal.empty()) {
        EventBus::instance().publish(EventId::LogError, StringEventArgument(gitIgnoreRefusal, false));
    }
    // The baseline for saving. The comparison there is exact, so a single added blank or line feed
    // counts as a change.
    loadedGitIgnore = file.text;
    gitIgnore.setContents(loadedGitIgnore);
}

bool RepositorySettingsWindow::saveGitIgnore(const Repository& repository) const
{
    // Only the user's own change is written, as typed: the file's escapes
    // (a blank kept at a line's end) and its last line feed are the user's.
    const std::string text = gitIgnore.getContents();
    // Both cases count as success, so the window may close, but the file is left alone and no
    // refresh is published. Emptying the editor therefore does not empty the file.
    if (text == loadedGitIgnore || StringUtils::isEmpty(text)) {
        return true;
    }
    // A refusal from the opening skips the write, and its text becomes the reason in the error
    // line. Otherwise write() is tried and receives the string to put its own reason in.
    std::string reason = gitIgnoreRefusal;
    if (reason.empty() && GitIgnoreFile::write(repository.path, text, reason)) {
        // Published only after a real write, so that views depending on the ignored files can
        // update.
        EventBus::instance().publish(EventId::Refresh);
        return true;
    }
    EventBus::instance().publish(EventId::LogError, StringEventArgument(Text::Errors[9] + " " + reason, false));
    return false;
}

ULONG RepositorySettingsWindow::OnMiddleButtonClick()
{
    // As with Save, the binding decides which repository is meant; without one the window stays
    // open and no editor starts.
    const Repository* repository = repositoryBinding.actingRepository();
    if (repository == nullptr) {
        return 0;
    }
    Git::ServiceManager().editConfig(*repository);
    Close();
    return 0;
}

}  // namespace Components
