#include "App/StartAheadScope.hpp"

#include <optional>
#include <utility>

#include "AOS/Dos/LockScope.hpp"
#include "AOS/FileUtils.hpp"

#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Git/GitService.hpp"
#include "Git/ServiceManagerCore.hpp"

// What the first window asks, by whom: the application event monitor the
// remote's name (its address only once the name is known: not ahead), the
// no-local-changes page the stash count on Refresh and again on
// StashesChanged, the changes list the status, the history its first page
// with the settings of the start, the stash page the list and the status
// bar the short hash of HEAD.
std::vector<Git::GitRequest> StartAheadScope::requests(const Repository& repository)
{
    using Git::GitService;
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    std::vector<Git::GitRequest> list;
    list.push_back(GitService::statusRequest(repository));
    if (std::optional<Git::GitRequest> log =
            GitService::logRequest(repository, settings.logDateFormat, settings.logBatchSize, 0)) {
        list.push_back(std::move(*log));
    }
    list.push_back(GitService::remoteNamesRequest(repository));
    list.push_back(GitService::stashesCountRequest(repository));
    list.push_back(GitService::stashesCountRequest(repository));
    list.push_back(GitService::stashListRequest(repository));
    list.push_back(GitService::currentCommitRequest(repository, true));
    return list;
}

StartAheadScope::StartAheadScope()
{
    const Repository* current = RepositoryManagerCore::instance().current();
    if (current == nullptr) {
        return;
    }
    // A drawer that is gone is the run's to report (AppCore::run): nothing
    // starts in it.
    const AOS::Dos::LockScope drawer(FileUtils::addPathSeparator(current->path), false,
                                     AOS::Dos::LockScope::Contents::Unread);
    if (drawer.lock == 0 || !drawer.examined) {
        return;
    }
    Git::ServiceManager().startAhead(*current, requests(*current));
}

StartAheadScope::~StartAheadScope()
{
    Git::ServiceManager().endAhead();
}
