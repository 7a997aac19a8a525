// The menu commands of the application as a whole.

#include <string>

#include "AOS/SafeFormat.hpp"
#include "AOS/Dos/ShellQuote.hpp"
#include "AOS/FileUtils.hpp"
#include "App/AppCore.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/Requesters/RunActionCommand.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/ReturnId.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace {

// handleReturnId() refuses ids outside these two ends before any switch sees them, so a command
// added beyond either end also needs the end moved.
constexpr ULONG FirstId = ReturnId::About;
constexpr ULONG LastId = ReturnId::Tutorials;

// The secondary window of a window command, or null for another id.
Components::WindowRoot* commandWindow(ULONG id)
{
    WindowRegistry& windows = WindowRegistry::instance();
    switch (id) {
    case ReturnId::About:
        return &windows.about;
    case ReturnId::WhatIsNew:
        return &windows.whatIsNew;
    case ReturnId::SwitchBranch:
        return &windows.switchBranch;
    case ReturnId::CreateBranchFrom:
        return &windows.createBranchFrom;
    case ReturnId::DeleteBranch:
        return &windows.deleteBranch;
    case ReturnId::GitHelp:
        return &windows.gitHelp;
    default:
        // Null is no error here: it sends handleReturnId() on to the next group of commands.
        return nullptr;
    }
}

// The windows that fill themselves before they open.
bool openFilledWindow(ULONG id)
{
    // Each window is opened through its own open(), not through the WindowRoot pointer and Open()
    // that serve the windows of commandWindow(). A window that must be filled first belongs in
    // this switch.
    WindowRegistry& windows = WindowRegistry::instance();
    switch (id) {
    case ReturnId::RepositorySettings:
        windows.repositorySettings.open();
        return true;
    case ReturnId::RenameBranch:
        windows.renameBranch.open();
        return true;
    case ReturnId::CreateBranch:
        windows.createBranch.open();
        return true;
    case ReturnId::AppSettings:
        windows.appSettings.open();
        return true;
    case ReturnId::GitConfigGlobal:
        windows.gitConfig.open();
        return true;
    default:
        return false;
    }
}

std::string hostAddress(ULONG id, const Git::TypedRemote::Url& url, const std::string& branch)
{
    switch (id) {
    case ReturnId::ViewOnHost:
        return url.getHostWebUrl();
    case ReturnId::CreateIssueOnHost:
        return url.getNewIssueUrl();
    case ReturnId::CompareOnHost:
        return url.getCompareBranchUrl(branch);
    case ReturnId::ViewBranchOnHost:
        return url.getViewBranchUrl(branch);
    default:
        // Only CreatePullRequestOnHost arrives here: handleReturnId() passes five ids to
        // openWebPage(), and the other four have their own cases. A sixth page id without a case
        // would open the pull request page.
        return url.getCreatePullRequestUrl(branch);
    }
}

bool onKnownHost(const Git::TypedRemote::Url& url)
{
    // The page addresses are asked for only when the remote is of one of these three types;
    // openWebPage() answers any other with the message it also uses for a missing remote.
    return url.type == Git::TypedRemote::Type::GitHub || url.type == Git::TypedRemote::Type::GitLab ||
           url.type == Git::TypedRemote::Type::Bitbucket;
}

void logError(const std::string& text)
{
    EventBus::instance().publish(EventId::LogError, StringEventArgument(text, true));
}

}  // namespace

bool AppCore::handleReturnId(ULONG id)
{
    // The groups are tried in turn: plain windows, windows that fill themselves, then the commands
    // that do work. An id belongs to one group only, since the first that knows it ends the
    // search.
    if (id < FirstId || id > LastId) {
        return false;
    }
    if (Components::WindowRoot* window = commandWindow(id)) {
        window->Open();
        return true;
    }
    if (openFilledWindow(id)) {
        return true;
    }
    switch (id) {
    case ReturnId::ViewOnHost:
    case ReturnId::CreateIssueOnHost:
    case ReturnId::CompareOnHost:
    case ReturnId::ViewBranchOnHost:
    case ReturnId::CreatePullRequestOnHost:
        openWebPage(id);
        return true;
    case ReturnId::OpenInShell:
    case ReturnId::ShowInAmbient:
    case ReturnId::OpenInEditor:
        runRepositoryCommand(id);
        return true;
    case ReturnId::PublishBranch:
        publishBranch();
        return true;
    case ReturnId::ProjectPage:
    case ReturnId::Tutorials:
        openProgramPage();
        return true;
    default:
        // An id within the range that no group knows is reported as not handled, and inputLoop()
        // then publishes it on the event bus.
        return false;
    }
}

bool AppCore::urlLibraryOpen() const
{
    // The message is shown here, so a caller that gets false just returns and tells the user
    // nothing more.
    if (OpenURLBaseScope::isOpen()) {
        return true;
    }
    messageRequest(application, Text::Messages[63]);
    return false;
}

void AppCore::openInBrowser(const std::string& url) const
{
    if (!openURL(url)) {
        messageRequest(application, Text::Errors[8]);
    }
}

void AppCore::openWebPage(ULONG id)
{
    // Checked before git is asked anything: without the library no address could be opened, and
    // the queries would be wasted.
    if (!urlLibraryOpen()) {
        return;
    }
    const Repository repository = RepositoryManagerCore::instance().getCurrent();
    Git::ServiceManagerCore& git = Git::ServiceManager();
    const std::string remoteName = git.getDefaultRemoteName(repository);
    // Without a remote there is no address to ask for; the service would
    // refuse the empty name.
    if (remoteName.empty()) {
        messageRequest(application, Text::Messages[64]);
        return;
    }
    // Only the pages that name a branch cost a branch query. For ViewOnHost and CreateIssueOnHost
    // the branch stays empty, and hostAddress() does not use it there.
    const bool branchPage = id == static_cast<ULONG>(ReturnId::CompareOnHost) ||
                            id == static_cast<ULONG>(ReturnId::ViewBranchOnHost) ||
                            id == static_cast<ULONG>(ReturnId::CreatePullRequestOnHost);
    const std::string branch = branchPage ? git.getCurrentBranch(repository) : std::string();
    const Git::TypedRemote::Url url = git.getCurrentRemoteUrl(repository, remoteName);
    if (!onKnownHost(url)) {
        messageRequest(application, Text::Messages[64]);
        return;
    }
    const std::string address = hostAddress(id, url, branch);
    // An empty address opens nothing and shows no message.
    if (!address.empty()) {
        openInBrowser(address);
    }
}

void AppCore::openProgramPage()
{
    if (urlLibraryOpen()) {
        // Taken now, not from the text table built at its first use.
        openInBrowser(Text::readmeAddress());
    }
}

void AppCore::runRepositoryCommand(ULONG id)
{
    // This command names the directory in its own line and runs with "PROGDIR:". The two others
    // name no directory in theirs and are given the repository's path beside the command instead.
    if (id == static_cast<ULONG>(ReturnId::ShowInAmbient)) {
        const std::string path = FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path);
        // Quoted as one argument: a directory name can hold any character.
        runActionCommand("open " + AOS::Dos::quoteArgument(path), "PROGDIR:");
        return;
    }
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    // With settings.cli "abc" the shell command becomes "run abc"; the editor setting is used
    // exactly as it stands.
    const std::string command =
        id == static_cast<ULONG>(ReturnId::OpenInShell) ? "run " + settings.cli : settings.editor;
    // Published before the start, so the line is sent even when the command then fails.
    EventBus::instance().publish(EventId::LogInfo, StringEventArgument(literalText(command), true));
    const std::string directory = FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path);
    runLoggedActionCommand(command, directory);
}

void AppCore::publishBranch()
{
    const Repository repository = RepositoryManagerCore::instance().getCurrent();
    Git::ServiceManagerCore& git = Git::ServiceManager();
    const std::string remoteName = git.getDefaultRemoteName(repository);
    // Both refusals go to the output log, not to a requester, and both come before
    // publishBranch(), which therefore gets neither an empty remote name nor an empty branch.
    if (remoteName.empty()) {
        logError("Publish Branch: no remote to publish to.");
        return;
    }
    const std::string branch = git.getCurrentBranch(repository);
    if (branch.empty()) {
        logError("Publish Branch: no current branch.");
        return;
    }
    git.publishBranch(repository, remoteName, branch);
    // AppEventMonitor answers this event by publishing the remote's name and address afresh and
    // asking the views to refresh. It comes after the publishing, so that those queries meet the
    // new state; if publishBranch() throws, it is not sent.
    EventBus::instance().publish(EventId::BranchesChanged);
}
