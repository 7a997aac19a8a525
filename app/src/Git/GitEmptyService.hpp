/*
 * Declares a git service that runs no git: it implements ServiceInterface with empty answers, so
 * code that holds the interface can call it like a working service. The class adds no fields, so
 * no call depends on an earlier one and their order does not matter; getCurrentBranch, for
 * example, is as empty after createBranch as before it. Each signature has to match its
 * counterpart in ServiceInterface, const included, since override turns a mismatch into a compile
 * error.
 */
#pragma once

#include "Git/ServiceInterface.hpp"

namespace Git {

// Serves repositories that no git service handles: every query answers an
// empty value and every action does nothing, so the views need no special
// cases. Actions that report success answer false, since nothing was done.
class GitEmptyService : public ServiceInterface {
public:
    // Takes no path, repository or git program, so one object can answer for any number of
    // repositories.
    GitEmptyService() = default;

    // Takes a plain path and not a Repository; the path is not looked at, so it need not exist.
    std::string getRepositoryName(const std::string& path) const override;
    std::string version() const override;
    std::vector<SubCommand> helpAll() const override;
    std::string help(const std::string& command) const override;
    void editConfig() const override;
    std::string getConfigValue(const std::string& key) const override;
    void setConfigValue(const std::string& key, const std::string& value) const override;
    // These three share their names with the forms above that take no Repository. Overriding only
    // one form of a name would hide the other from calls made through this class, so both are
    // declared.
    void editConfig(const Repository& repository) const override;
    std::string getConfigValue(const Repository& repository, const std::string& key) const override;
    void setConfigValue(const Repository& repository, const std::string& key,
                        const std::string& value) const override;
    // The bool is all that a caller learns: there is no error text beside it, and no directory has
    // been made when it is false.
    bool init(const std::string& path, const std::string& directory) const override;
    bool clone(const std::string& url, const std::string& directory) const override;
    std::string getDefaultRemoteName(const Repository& repository) const override;
    std::vector<Remote> getAllRemote(const Repository& repository) const override;
    // The remote name is not checked, so an unknown remote and a known one give the same result.
    TypedRemote::Url getCurrentRemoteUrl(const Repository& repository,
                                         const std::string& remoteName) const override;
    TypedRemote::Url getRemoteUrl(const Repository& repository,
                                  const std::string& remoteName) const override;
    std::string getCurrentRemoteBranchName(const Repository& repository) const override;
    std::string getCurrentBranch(const Repository& repository) const override;
    // Neither mode nor withoutCurrent has an effect: the list is empty for each combination of
    // them.
    std::vector<Branch> getBranches(const Repository& repository, const BranchListMode& mode,
                                    bool withoutCurrent) const override;
    CurrentStatus getStatus(const Repository& repository) const override;
    // Only wordDiff reaches the result. linesOfContext, staged and option change nothing, and the
    // Diff's file is empty, not the name that was asked for.
    Diff getDiff(const Repository& repository, const std::string& file,
                 long unsigned int linesOfContext, bool wordDiff, bool staged,
                 const std::string& option) const override;
    // count and skip select a page of the log; a caller that loads pages until one comes back
    // empty stops after the first.
    std::vector<Log> getLog(const Repository& repository, const std::string& dateFormat,
                            unsigned int count, unsigned int skip) const override;
    std::string getLogMessage(const Repository& repository,
                              const std::string& commit) const override;
    std::vector<DiffTreeFileStatus> getDiffTree(const Repository& repository,
                                                const std::string& commit) const override;
    // Shares its name with the list form above but gives one file's diff. The file comes before
    // the commit hash and both are strings, so swapped arguments would still compile.
    Diff getDiffTree(const Repository& repository, const std::string& file,
                     const std::string& commitHash, bool wordDiff) const override;
    std::string lsFileStage(const Repository& repository, const std::string& file) const override;
    std::string lsTreeHead(const Repository& repository, const std::string& file) const override;
    // The optional separates no answer from an answer without matches, so callers must test it
    // before they read the set.
    std::optional<std::set<std::string>> pathsInHead(const Repository& repository,
                                                     const std::vector<std::string>& files) const override;
    // The result would go to outputFile and not to the caller, and the void return leaves no way
    // to report that nothing was written.
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile) const override;
    // The commit hash comes last here, after the output file, unlike the commit in getDiffTree,
    // which directly follows the file.
    void catFile(const Repository& repository, const std::string& file,
                 const std::string& outputFile, const std::string& commitHash) const override;
    void show(const Repository& repository, const std::string& gitObject,
              const std::string& outputFile) const override;
    // False stands for no exchange with the remote, whether or not the repository has one. Code
    // that refreshes its views only after a success therefore leaves them alone.
    bool fetch(const Repository& repository) const override;
    bool pull(const Repository& repository) const override;
    bool push(const Repository& repository) const override;
    // The whole-tree form and the form with a file list differ by the vector in the middle. An
    // empty vector still picks the second form.
    void stash(const Repository& repository, const std::string& message) override;
    void stash(const Repository& repository, const std::vector<std::string>& files,
               const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::string& message) override;
    void stashWithUntracked(const Repository& repository, const std::vector<std::string>& files,
                            const std::string& message) override;
    // const here and missing on stashPop, as the interface has them. It speaks of the service
    // object only, not of the repository, so it does not mark a call as read-only.
    void stashApply(const Repository& repository) const override;
    void stashApply(const Repository& repository, const std::string& stashId) const override;
    void stashPop(const Repository& repository) override;
    void stashPop(const Repository& repository, const std::string& stashId) override;
    // Needs an id, while apply and pop also have a form without one.
    void stashDrop(const Repository& repository, const std::string& stashId) override;
    void stashClear(const Repository& repository) override;
    std::vector<Stash> getStashList(const Repository& repository) const override;
    long unsigned int stashesCount(const Repository& repository) const override;
    // Default-built, with no lookup of the id; an id that does not exist gives the same summary.
    StashSummary getStashSummary(const Repository& repository,
                                 const std::string& stashId) const override;
    Content getStash(const Repository& repository, const std::string& stashId) const override;
    // Returns void where restore and discard return a bool, so only those two can tell the caller
    // that nothing was done.
    void add(const Repository& repository, const std::vector<std::string>& files) const override;
    bool restore(const Repository& repository,
                 const std::vector<std::string>& files) const override;
    bool discard(const Repository& repository,
                 const std::vector<std::string>& files) const override;
    void addAll(const Repository& repository) const override;
    void restoreAll(const Repository& repository) const override;
    // False lets the caller keep the message the user typed.
    bool commit(const Repository& repository, const std::string& message) const override;
    bool undoLastCommit(const Repository& repository) override;
    void checkoutCommit(const Repository& repository, const std::string& commit) const override;
    void createBranch(const Repository& repository, const std::string& branchName) override;
    // The new name comes before the starting point; both are strings, so the compiler does not
    // catch a swap.
    void createBranchFrom(const Repository& repository, const std::string& branchName,
                          const std::string& from) override;
    void renameBranch(const Repository& repository, const std::string& branchName) override;
    // The result is the same with and without force.
    ErrorCode deleteBranch(const Repository& repository, const std::string& branchName,
                           bool force) override;
    // Remote name first, then branch name, the same order as in isBranchRemote.
    void publishBranch(const Repository& repository, const std::string& remoteName,
                       const std::string& branchName) const override;
    void switchBranch(const Repository& repository, const Branch& branch) override;
    bool isBranchRemote(const Repository& repository, const std::string& remoteName,
                        const std::string& branchName) const override;
    // Always 0, so exchanging branchA and branchB makes no difference here, though a caller should
    // not rely on that through the interface.
    long unsigned int commitsCountBetweenBranches(const Repository& repository,
                                                  const std::string& branchA,
                                                  const std::string& branchB) const override;
    long unsigned int commitsCount(const Repository& repository,
                                   const std::string& branchName) const override;
    std::string previousCommit(const Repository& repository,
                               const std::string& commit) const override;
    // The empty hash is not a commit; check for it before passing it on as one.
    std::string currentCommit(const Repository& repository, bool shortForm) const override;
};

} // namespace Git
