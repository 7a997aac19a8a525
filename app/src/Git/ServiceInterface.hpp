/*
 * Declares the abstract set of git operations that lets callers work without knowing which service
 * answers them. The operations that take a repository act on that one alone; those without one
 * deal with git itself, its general configuration, or the making of a repository that does not
 * exist yet. Results come back as plain values, and operations that return nothing give the caller
 * no sign of their outcome except an exception. Constness is no promise that the repository stays
 * as it was, since add, commit and push are const too.
 */
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AOS/Content.hpp"
#include "Git/Branch.hpp"
#include "Git/BranchListMode.hpp"
#include "Git/CurrentStatus.hpp"
#include "Git/Diff.hpp"
#include "Git/DiffSink.hpp"
#include "Git/DiffTreeFileStatus.hpp"
#include "Git/ErrorCode.hpp"
#include "Git/Log.hpp"
#include "Git/Remote.hpp"
#include "Git/Stash.hpp"
#include "Git/StashSummary.hpp"
#include "Git/SubCommand.hpp"
#include "Git/TypedRemote.hpp"

// Repository lives in the global namespace, so this declaration has to stay outside Git; inside it
// would name a different type. The forward declaration is enough because the operations take it by
// reference only.
class Repository;

namespace Git {

// Every git operation of the program. The git, mock and empty services and
// the service manager implement it; they keep this one slot order.
// Implementations are held by value and never deleted through this class,
// hence the protected, non-virtual destructor.
class ServiceInterface {
public:
    // Each service object has its own copy of this flag. ServiceManagerCore::enableDebug writes it
    // directly on the git and mock services as well as on itself, so setting it on one object does
    // not reach the others.
    bool debug = false; // trace each operation on the standard output

    // Has to be written out, because the copy constructor declared below stops the compiler from
    // supplying a default one.
    ServiceInterface() = default;

    // This and the operations after it are pure apart from getDiffFeeding, so a new one has to be
    // added to each implementation before that class can be instantiated again.
    virtual std::string getRepositoryName(const std::string& path) const = 0;
    virtual std::string version() const = 0;
    virtual std::vector<SubCommand> helpAll() const = 0;
    virtual std::string help(const std::string& command) const = 0;
    virtual void editConfig() const = 0;
    virtual std::string getConfigValue(const std::string& key) const = 0;
    virtual void setConfigValue(const std::string& key, const std::string& value) const = 0;
    // Overloads of one name are told apart by the leading repository. A class that declares only
    // one of them hides the others from calls made through its own type.
    virtual void editConfig(const Repository& repository) const = 0;
    virtual std::string getConfigValue(const Repository& repository,
                                       const std::string& key) const = 0;
    virtual void setConfigValue(const Repository& repository, const std::string& key,
                                const std::string& value) const = 0;
    // There is no repository to pass yet, so init and clone take plain strings. The manager sends
    // both to the git service whatever mode it is in.
    virtual bool init(const std::string& path, const std::string& directory) const = 0;
    virtual bool clone(const std::string& url, const std::string& directory) const = 0;
    virtual std::string getDefaultRemoteName(const Repository& repository) const = 0;
    virtual std::vector<Remote> getAllRemote(const Repository& repository) const = 0;
    // An empty remote name is refused with an exception when this call or getRemoteUrl goes
    // through the manager; ask getDefaultRemoteName first and test its answer.
    virtual TypedRemote::Url getCurrentRemoteUrl(const Repository& repository,
                                                 const std::string& remoteName) const = 0;
    virtual TypedRemote::Url getRemoteUrl(const Repository& repository,
                                          const std::string& remoteName) const = 0;
    virtual std::string getCurrentRemoteBranchName(const Repository& repository) const = 0;
    virtual std::string getCurrentBranch(const Repository& repository) const = 0;
    virtual std::vector<Branch> getBranches(const Repository& repository,
                                            const BranchListMode& mode,
                                            bool withoutCurrent) const = 0;
    virtual CurrentStatus getStatus(const Repository& repository) const = 0;
    // The number and the two flags stand side by side and convert into each other without an
    // error, so arguments in the wrong order still compile. Keep to context, word diff, staged.
    virtual Diff getDiff(const Repository& repository, const std::string& file,
                         long unsigned int linesOfContext, bool wordDiff, bool staged,
                         const std::string& option) const = 0;
    // getDiff, git's text of a diff in line form fed to sink while git
    // writes it; the sink is marked taken when the diff returned is made of
    // the text fed last. A service without such a text feeds nothing.
    virtual Diff getDiffFeeding(const Repository& repository, const std::string& file,
                                long unsigned int linesOfContext, bool wordDiff, bool staged,
                                const std::string& option, DiffSink& sink) const
    {
        (void)sink;
        // The call is virtual, so a service that overrides getDiff alone answers both forms with
        // the same diff. The sink is left untouched here and therefore never marked taken, which
        // tells the caller to use the returned diff.
        return getDiff(repository, file, linesOfContext, wordDiff, staged, option);
    }
    // Both numbers are unsigned int, so swapping count and skip compiles without complaint.
    virtual std::vector<Log> getLog(const Repository& repository, const std::string& dateFormat,
                                    unsigned int count, unsigned int skip) const = 0;
    virtual std::string getLogMessage(const Repository& repository,
                                      const std::string& commit) const = 0;
    virtual std::vector<DiffTreeFileStatus> getDiffTree(const Repository& repository,
                                                        const std::string& commit) const = 0;
    // Shares its name with the listing above but returns a Diff for one file instead of the
    // statuses of a commit's files; the number of arguments picks the overload.
    virtual Diff getDiffTree(const Repository& repository, const std::string& file,
                             const std::string& commitHash, bool wordDiff) const = 0;
    virtual std::string lsFileStage(const Repository& repository,
                                    const std::string& file) const = 0;
    virtual std::string lsTreeHead(const Repository& repository, const std::string& file) const = 0;
    // Which of the paths HEAD holds at exactly that name, in one git run;
    // nothing when git could not tell.
    virtual std::optional<std::set<std::string>> pathsInHead(const Repository& repository,
                                                             const std::vector<std::string>& files) const = 0;
    virtual void catFile(const Repository& repository, const std::string& file,
                         const std::string& outputFile) const = 0;
    // Going through the manager, file, output file and commit hash must all be non-empty, and the
    // first one missing is the one reported.
    virtual void catFile(const Repository& repository, const std::string& file,
                         const std::string& outputFile, const std::string& commitHash) const = 0;
    virtual void show(const Repository& repository, const std::string& gitObject,
                      const std::string& outputFile) const = 0;
    virtual bool fetch(const Repository& repository) const = 0;
    virtual bool pull(const Repository& repository) const = 0;
    virtual bool push(const Repository& repository) const = 0;
    virtual void stash(const Repository& repository, const std::string& message) = 0;
    // The file list comes before the message here, while the shorter form has the message in
    // second place.
    virtual void stash(const Repository& repository, const std::vector<std::string>& files,
                       const std::string& message) = 0;
    virtual void stashWithUntracked(const Repository& repository, const std::string& message) = 0;
    virtual void stashWithUntracked(const Repository& repository,
                                    const std::vector<std::string>& files,
                                    const std::string& message) = 0;
    virtual void stashApply(const Repository& repository) const = 0;
    // Pass an id only when there is one: the manager throws on an empty id and does not fall back
    // to the form without it. The same holds for stashPop.
    virtual void stashApply(const Repository& repository, const std::string& stashId) const = 0;
    virtual void stashPop(const Repository& repository) = 0;
    virtual void stashPop(const Repository& repository, const std::string& stashId) = 0;
    virtual void stashDrop(const Repository& repository, const std::string& stashId) = 0;
    virtual void stashClear(const Repository& repository) = 0;
    virtual std::vector<Stash> getStashList(const Repository& repository) const = 0;
    virtual long unsigned int stashesCount(const Repository& repository) const = 0;
    virtual StashSummary getStashSummary(const Repository& repository,
                                         const std::string& stashId) const = 0;
    virtual Content getStash(const Repository& repository, const std::string& stashId) const = 0;
    // Returns nothing, unlike restore and discard, so a caller that has to know whether the files
    // were added must ask for the status afterwards.
    virtual void add(const Repository& repository, const std::vector<std::string>& files) const = 0;
    // Whether git did it (a caller that goes on with more changes, such as
    // deleting files, waits for that); the output log shows git's words.
    virtual bool restore(const Repository& repository,
                         const std::vector<std::string>& files) const = 0;
    virtual bool discard(const Repository& repository,
                         const std::vector<std::string>& files) const = 0;
    virtual void addAll(const Repository& repository) const = 0;
    virtual void restoreAll(const Repository& repository) const = 0;
    // Whether git made the commit. A message that cannot be written to its
    // file in T: throws Git::MessageFileError before anything runs.
    virtual bool commit(const Repository& repository, const std::string& message) const = 0;
    virtual bool undoLastCommit(const Repository& repository) = 0;
    virtual void checkoutCommit(const Repository& repository, const std::string& commit) const = 0;
    virtual void createBranch(const Repository& repository, const std::string& branchName) = 0;
    virtual void createBranchFrom(const Repository& repository, const std::string& branchName,
                                  const std::string& from) = 0;
    virtual void renameBranch(const Repository& repository, const std::string& branchName) = 0;
    // The one branch change that hands its outcome back, as an ErrorCode; creating, renaming,
    // publishing and switching return nothing.
    virtual ErrorCode deleteBranch(const Repository& repository, const std::string& branchName,
                                   bool force) = 0;
    // Remote name first, then branch name, as in isBranchRemote. Both are strings, so the compiler
    // does not notice a swap.
    virtual void publishBranch(const Repository& repository, const std::string& remoteName,
                               const std::string& branchName) const = 0;
    virtual void switchBranch(const Repository& repository, const Branch& branch) = 0;
    virtual bool isBranchRemote(const Repository& repository, const std::string& remoteName,
                                const std::string& branchName) const = 0;
    virtual long unsigned int commitsCountBetweenBranches(const Repository& repository,
                                                          const std::string& branchA,
                                                          const std::string& branchB) const = 0;
    virtual long unsigned int commitsCount(const Repository& repository,
                                           const std::string& branchName) const = 0;
    virtual std::string previousCommit(const Repository& repository,
                                       const std::string& commit) const = 0;
    virtual std::string currentCommit(const Repository& repository, bool shortForm) const = 0;

protected:
    ~ServiceInterface() = default;
    // Copying is protected so that only derived classes can copy their base part; outside code
    // cannot slice a service through a ServiceInterface reference. Since the copy operations are
    // declared, no move operations are generated, and moving the base part copies it.
    ServiceInterface(const ServiceInterface&) = default;
    ServiceInterface& operator=(const ServiceInterface&) = default;
};

} // namespace Git
