#pragma once

#include <vector>

#include "Git/AheadRuns.hpp"
#include "Git/EarlyQueries.hpp"
#include "Git/GitRequest.hpp"
#include "Git/GitEmptyService.hpp"
#include "Git/GitMockService.hpp"
#include "Git/GitService.hpp"
#include "Git/ServiceInterface.hpp"

namespace Git {

// The facade through which the views run git operations. It checks the
// arguments that name something (a blank name throws before any service is
// called, in mock mode too) and forwards each call unchanged: to the mock
// service in mock mode, otherwise to the git service for repositories of
// kind git and github and to the empty service for every other kind.
// Creating and cloning a repository always run git.
class ServiceManagerCore : public ServiceInterface {
public:
    ServiceManagerCore();
    ServiceManagerCore(const ServiceManagerCore&) = delete;
    ServiceManagerCore& operator=(const ServiceManagerCore&) = delete;
    ~ServiceManagerCore() = default;

    // Answer the operations with canned records instead of running git.
    void enableMock();
    // Trace every git command and its results on the standard output. The
    // empty service runs nothing and stays silent.
    void enableDebug();
    // Starts git's version and command list in the background, where git
    // runs and no trace is asked for; version() and helpAll() take them.
    void startEarlyQueries();
    // Waits for what startEarlyQueries() started and was not taken.
    void dropEarlyQueries();
    // Starts the requests in the repository's drawer ahead of the
    // operations that will ask them (GitService::startAhead), where git
    // serves the repository and no trace is asked for; each operation then
    // takes its run as if it started it itself.
    void startAhead(const Repository& repository, const std::vector<GitRequest>& requests);
    // Ends every run started ahead and not taken (waiting for git).
    void endAhead();
    // How many runs started ahead wait for their asker.
    std::size_t runsAhead() const { return aheadRuns.size(); }

    // The service that serves an operation on this repository.
    ServiceInterface* get(const Repository& repository);
    const ServiceInterface* get(const Repository& repository) const;

    // Whether the repository has a remote, asked through the same routing.
    bool hasRemote(const Repository& repository) const;

    std::string getRepositoryName(const std::string& path) const override;
    std::string version() const override;
    std::vector<SubCommand> helpAll() const override;
    std::string help(const std::string& command) const override;
    void editConfig() const override;
    std::string getConfigValue(const std::string& key) const override;
    void setConfigValue(const std::string& key, const std::string& value) const override;
    void editConfig(const Repository& repository) const override;
    std::string getConfigValue(const Repository& repository, const std::string& key) const override;
    void setConfigValue(const Repository& repository, const std::string& key,
                        const std::string& value) const override;
    bool init(const std::string& path, const std::string& directory) const override;
    bool clone(const std::string& url, const std::string& directory) const override;
    std::string getDefaultRemoteName(const Repository& repository) const override;
    std::vector<Remote> getAllRemote(const Repository& repository) const override;
    TypedRemote::Url getCurrentRemoteUrl(const Repository& repository,
                                         const std::string& remoteName) const override;
    TypedRemote::Url getRemoteUrl(const Repository& repository,
                                  const std::string& remoteName) const override;
    std::string getCurrentRemoteBranchName(const Repository& repository) const override;
    std::string getCurrentBranch(const Repository& repository) const override;
    std::vector<Branch> getBranches(const Repository& repository, const BranchListMode& mode,
                                    bool withoutCurrent) const override;
    CurrentStatus getStatus(const Repository& repository) const override;
    Diff getDiff(const Repository& repository, const std::string& file,
                 long unsigned int linesOfContext, bool wordDiff, bool staged,
                 const std::string& option) const override;
    Diff getDiffFeeding(const Repository& repository, const std::string& file,
                        long unsigned int linesOfContext, bool wordDiff, bool staged,
                        const std::string& option, DiffSink& sink) const override;
    std::vector<Log> getLog(const Repository& repository, const std::string& dateFormat,
                            unsigned int count, unsigned int skip) const override;
    std::string getLogMessage(const Repository& repository,
                              const std::string& commit) const override;
    std::vector<DiffTreeFileStatus> getDiffTree(const Repository& repository,
                                                const std::string& commit) const override;
    Diff getDiffTree(const Repository& repository, const std::string& file,
                     const std::string& commitHash, bool wordDiff) const override;
    std::string lsFileStage(const Repository& repository, const std::string& file) const override;
    std::string lsTreeHead(const Repository& repository, const std::string& file) const override;
    std::optional<std::set<std::string>> pathsInHead(const Repository& repository,
                                                     const std::vector<std::string>& files) const override;
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile) const override;
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile, const std::string& commitHash) const override;
    void show(const Repository& repository, const std::string& gitObject,
              const std::string& outputFile) const override;
    bool fetch(const Repository& repository) const override;
    bool pull(const Repository& repository) const override;
    bool push(const Repository& repository) const override;
    void stash(const Repository& repository, const std::string& message) override;
    void stash(const Repository& repository, const std::vector<std::string>& files,
               const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::vector<std::string>& files,
                            const std::string& message) override;
    void stashApply(const Repository& repository) const override;
    void stashApply(const Repository& repository, const std::string& stashId) const override;
    void stashPop(const Repository& repository) override;
    void stashPop(const Repository& repository, const std::string& stashId) override;
    void stashDrop(const Repository& repository, const std::string& stashId) override;
    void stashClear(const Repository& repository) override;
    std::vector<Stash> getStashList(const Repository& repository) const override;
    long unsigned int stashesCount(const Repository& repository) const override;
    StashSummary getStashSummary(const Repository& repository,
                                 const std::string& stashId) const override;
    Content getStash(const Repository& repository, const std::string& stashId) const override;
    void add(const Repository& repository, const std::vector<std::string>& files) const override;
    bool restore(const Repository& repository,
                 const std::vector<std::string>& files) const override;
    bool discard(const Repository& repository,
                 const std::vector<std::string>& files) const override;
    void addAll(const Repository& repository) const override;
    void restoreAll(const Repository& repository) const override;
    bool commit(const Repository& repository, const std::string& message) const override;
    bool undoLastCommit(const Repository& repository) override;
    void checkoutCommit(const Repository& repository, const std::string& commit) const override;
    void createBranch(const Repository& repository, const std::string& branchName) override;
    void createBranchFrom(const Repository& repository, const std::string& branchName,
                          const std::string& from) override;
    void renameBranch(const Repository& repository, const std::string& branchName) override;
    ErrorCode deleteBranch(const Repository& repository, const std::string& branchName,
                           bool force) override;
    void publishBranch(const Repository& repository, const std::string& remoteName,
                       const std::string& branchName) const override;
    void switchBranch(const Repository& repository, const Branch& branch) override;
    bool isBranchRemote(const Repository& repository, const std::string& remoteName,
                        const std::string& branchName) const override;
    long unsigned int commitsCountBetweenBranches(const Repository& repository,
                                                  const std::string& branchA,
                                                  const std::string& branchB) const override;
    long unsigned int commitsCount(const Repository& repository,
                                   const std::string& branchName) const override;
    std::string previousCommit(const Repository& repository,
                               const std::string& commit) const override;
    std::string currentCommit(const Repository& repository, bool shortForm) const override;

    bool mock = false; // set once at start, never cleared

private:
    // Where the operations that take no repository go.
    const ServiceInterface& global() const;

    // Before the git service, which keeps its runs ahead here.
    AheadRuns aheadRuns;
    GitEmptyService emptyService;
    GitMockService mockService;
    GitService gitService;
    // Taken by the first version() and helpAll(), which are const.
    mutable EarlyQueries early;
};

// The process-wide manager, built on first use and destroyed at exit.
inline ServiceManagerCore& ServiceManager() {
    static ServiceManagerCore manager;
    return manager;
}

} // namespace Git
