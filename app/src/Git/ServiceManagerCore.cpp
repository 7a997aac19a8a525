/*
 * Routes each git operation to one of three services: the mock while mock mode is on, the git
 * service for Git and GitHub repositories, the empty service for other kinds. Arguments that must
 * not be empty are checked before the service is chosen, so a refused call throws
 * std::runtime_error with nothing forwarded. Operations without a repository go through global(),
 * except init and clone, which use the git service directly. The manager also starts some git
 * queries before they are asked for; these belong to the git service alone, so entering mock or
 * debug mode discards them.
 */
#include "Git/ServiceManagerCore.hpp"

#include <optional>
#include <stdexcept>
#include <utility>

#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"

namespace Git {

namespace {

// Throws the operation's signature followed by the message when the check
// failed; nothing has been forwarded at that point.
void require(bool passed, const char* signature, const char* message) {
    // Signature and message come in as plain pointers, so a check that passes builds no string.
    if (!passed) {
        // The std::string around the signature is needed: two char pointers cannot be added. A
        // refused empty remote name in isBranchRemote, for example, reads as that signature,
        // ending in "const", followed by " empty remote name!".
        throw std::runtime_error(std::string(signature) + message);
    }
}

// What counts as empty is decided by StringUtils::isEmpty for the name checks together, so a
// change there shifts what these operations accept.
bool named(const std::string& text) { return !StringUtils::isEmpty(text); }

// These messages start with a space because require() appends them straight to the signature.
// Texts needed by one operation only are written at their check instead.
constexpr const char* EmptyRemoteName = " empty remote name!";
constexpr const char* EmptyFileName = " empty file name!";
constexpr const char* EmptyOutputFileName = " empty output file name!";
constexpr const char* EmptyStashId = " empty stashId!";
constexpr const char* EmptyFiles = " empty files!";
constexpr const char* EmptyBranchName = " empty branch name!";

} // namespace

// The git service receives the address of aheadRuns, not a copy, so the object has to stay where
// it is for as long as the service may use it. Requests go in through gitService.startAhead, while
// ending them is done on aheadRuns directly.
ServiceManagerCore::ServiceManagerCore() { gitService.keepRunsAheadIn(&aheadRuns); }

// Nothing in this code switches mock mode off again. The flag is set first, so startEarlyQueries
// and startAhead already refuse new work by the time the old work is discarded.
void ServiceManagerCore::enableMock() {
    mock = true;
    // version() and helpAll() look for an early answer before they consider mock mode. One left
    // here would let them report the real git while the mock is meant to answer.
    early.drop();
    aheadRuns.end();
}

// Early queries are only started while debug is off, so their runs began without tracing.
// Discarding them makes version() and helpAll() ask again, this time with the trace on.
void ServiceManagerCore::enableDebug() {
    early.drop();
    aheadRuns.end();
    // The manager's own flag is the one startEarlyQueries and startAhead test; the two services
    // below carry separate flags that have to be set as well.
    debug = true;
    mockService.debug = true;
    gitService.debug = true;
}

ServiceInterface* ServiceManagerCore::get(const Repository& repository) {
    // std::as_const selects the const overload, which holds the actual choice; without it this
    // function would call itself for ever. The cast then takes off the constness that was added
    // for that call.
    return const_cast<ServiceInterface*>(std::as_const(*this).get(repository));
}

// Returns the address of a service the manager keeps, so the result is never null, callers use it
// unchecked, and nobody may delete it.
const ServiceInterface* ServiceManagerCore::get(const Repository& repository) const {
    // Mock mode comes before the repository kind, so even a kind that would get the empty service
    // is answered by the mock.
    if (mock) {
        return &mockService;
    }
    switch (repository.kind) {
    case Repository::Kind::Git:
    case Repository::Kind::GitHub:
        return &gitService;
    // A kind added later also lands here and gets the empty service until it has a case of its own
    // above.
    default:
        return &emptyService;
    }
}

// With no repository there is no kind to look at, so the choice is only between mock and git; the
// empty service is never picked here.
const ServiceInterface& ServiceManagerCore::global() const {
    if (mock) {
        return mockService;
    }
    return gitService;
}

bool ServiceManagerCore::hasRemote(const Repository& repository) const {
    // Rests entirely on the name lookup: "origin" gives true, an empty name gives false. It asks
    // the service anew on each call, so keep the answer if it is needed repeatedly.
    return !getDefaultRemoteName(repository).empty();
}

// --- operations without a repository ------------------------------------

std::string ServiceManagerCore::getRepositoryName(const std::string& path) const {
    return global().getRepositoryName(path);
}

// Does nothing in mock or debug mode, so enableMock and enableDebug have the same effect whether
// they are called before or after this. The answers are collected by version() and helpAll().
void ServiceManagerCore::startEarlyQueries() {
    if (!mock && !debug) {
        early.start(gitService);
    }
}

// For a caller that will not ask for the version or the help list after all; both still work
// afterwards by way of global().
void ServiceManagerCore::dropEarlyQueries() { early.drop(); }

void ServiceManagerCore::startAhead(const Repository& repository, const std::vector<GitRequest>& requests) {
    // The repository serves only to find out which service would answer. If that is not the git
    // service, runs started ahead would have nobody to use them. The requests themselves are
    // passed on without the repository, so they have to be complete as they are.
    if (mock || debug || get(repository) != &gitService) {
        return;
    }
    // Requests are started in list order, and an empty list starts nothing.
    for (const GitRequest& request : requests) {
        gitService.startAhead(request);
    }
}

// Ends the runs through the object shared with the git service since construction. Early queries
// are separate and stay; dropEarlyQueries handles those.
void ServiceManagerCore::endAhead() { aheadRuns.end(); }

std::string ServiceManagerCore::version() const {
    // The early attempt is moved out of early and on into versionOf, so it serves one call.
    // Without one, the query goes to the mock or git service in the ordinary way.
    if (std::optional<GitService::StartedAttempt> started = early.takeVersion()) {
        return gitService.versionOf(std::move(*started));
    }
    return global().version();
}

std::vector<SubCommand> ServiceManagerCore::helpAll() const {
    // Works as in version(): an attempt started early is finished by the git service that started
    // it, otherwise the list is asked for now. The two queries are taken separately, so using one
    // leaves the other in place.
    if (std::optional<GitService::StartedAttempt> started = early.takeHelpAll()) {
        return gitService.helpAllOf(std::move(*started));
    }
    return global().helpAll();
}

// Only the full list has an early form; help for a single command is always asked for at the time
// of the call.
std::string ServiceManagerCore::help(const std::string& command) const {
    return global().help(command);
}

void ServiceManagerCore::editConfig() const { global().editConfig(); }

// The form without a repository is not affected by any repository's kind, so it never reaches the
// empty service.
std::string ServiceManagerCore::getConfigValue(const std::string& key) const {
    return global().getConfigValue(key);
}

void ServiceManagerCore::setConfigValue(const std::string& key, const std::string& value) const {
    global().setConfigValue(key, value);
}

// --- repository configuration -------------------------------------------

void ServiceManagerCore::editConfig(const Repository& repository) const {
    get(repository)->editConfig(repository);
}

// Here the kind does matter: a repository that is neither Git nor GitHub has its key looked up by
// the empty service. The key is not checked in either form.
std::string ServiceManagerCore::getConfigValue(const Repository& repository,
                                               const std::string& key) const {
    return get(repository)->getConfigValue(repository, key);
}

void ServiceManagerCore::setConfigValue(const Repository& repository, const std::string& key,
                                        const std::string& value) const {
    get(repository)->setConfigValue(repository, key, value);
}

// Creating and cloning run git in mock mode too.
bool ServiceManagerCore::init(const std::string& path, const std::string& directory) const {
    // Goes around get() and global() on purpose: the result is a real directory on disk, whatever
    // the mode. Path and directory are handed over unchecked.
    return gitService.init(path, directory);
}

// The result is git's own; nothing is cleaned up or tried again here when it is false.
bool ServiceManagerCore::clone(const std::string& url, const std::string& directory) const {
    return gitService.clone(url, directory);
}

// --- remotes and branches -----------------------------------------------

std::string ServiceManagerCore::getDefaultRemoteName(const Repository& repository) const {
    return get(repository)->getDefaultRemoteName(repository);
}

// Needs no name and so has no check, which makes it usable on a repository whose default remote
// name is empty.
std::vector<Remote> ServiceManagerCore::getAllRemote(const Repository& repository) const {
    return get(repository)->getAllRemote(repository);
}

TypedRemote::Url ServiceManagerCore::getCurrentRemoteUrl(const Repository& repository,
                                                         const std::string& remoteName) const {
    // The check stands before get(), so an empty name throws in mock mode and for repositories of
    // the empty service too. The signature is spelled out by hand and does not follow a change to
    // the parameter list.
    require(named(remoteName),
            "virtual Git::TypedRemote::Url Git::ServiceManagerCore::getCurrentRemoteUrl(const "
            "Repository&, const string&) const",
            EmptyRemoteName);
    return get(repository)->getCurrentRemoteUrl(repository, remoteName);
}

TypedRemote::Url ServiceManagerCore::getRemoteUrl(const Repository& repository,
                                                  const std::string& remoteName) const {
    // Same rule as getCurrentRemoteUrl, with its own signature, so that the exception text tells
    // which of the two was called.
    require(named(remoteName),
            "virtual Git::TypedRemote::Url Git::ServiceManagerCore::getRemoteUrl(const "
            "Repository&, const string&) const",
            EmptyRemoteName);
    return get(repository)->getRemoteUrl(repository, remoteName);
}

std::string ServiceManagerCore::getCurrentRemoteBranchName(const Repository& repository) const {
    return get(repository)->getCurrentRemoteBranchName(repository);
}

std::string ServiceManagerCore::getCurrentBranch(const Repository& repository) const {
    return get(repository)->getCurrentBranch(repository);
}

// Mode and withoutCurrent are left to the service; the list is returned as it arrives, without
// filtering or sorting here.
std::vector<Branch> ServiceManagerCore::getBranches(const Repository& repository,
                                                    const BranchListMode& mode,
                                                    bool withoutCurrent) const {
    return get(repository)->getBranches(repository, mode, withoutCurrent);
}

// --- status, history and diffs ------------------------------------------

CurrentStatus ServiceManagerCore::getStatus(const Repository& repository) const {
    return get(repository)->getStatus(repository);
}

Diff ServiceManagerCore::getDiff(const Repository& repository, const std::string& file,
                                 long unsigned int linesOfContext, bool wordDiff, bool staged,
                                 const std::string& option) const {
    // Only the file name is required. The option may be empty, and zero lines of context is passed
    // on like any other number.
    require(named(file),
            "virtual Git::Diff Git::ServiceManagerCore::getDiff(const Repository&, const string&, "
            "long unsigned int, bool, bool, const string&) const",
            EmptyFileName);
    return get(repository)->getDiff(repository, file, linesOfContext, wordDiff, staged, option);
}

// This override is needed for feeding to work at all: the inherited version would call the
// manager's own getDiff, and the sink would stay unfed even when the git service can feed it.
Diff ServiceManagerCore::getDiffFeeding(const Repository& repository, const std::string& file,
                                        long unsigned int linesOfContext, bool wordDiff, bool staged,
                                        const std::string& option, DiffSink& sink) const {
    // Names getDiff in the text, so a missing file name reads the same whichever form was called.
    require(named(file),
            "virtual Git::Diff Git::ServiceManagerCore::getDiff(const Repository&, const string&, "
            "long unsigned int, bool, bool, const string&) const",
            EmptyFileName);
    // The sink is filled by the service while this call runs, so it has to outlive the call, and
    // its contents may be in use before the Diff is returned.
    return get(repository)->getDiffFeeding(repository, file, linesOfContext, wordDiff, staged, option, sink);
}

// A count of zero has no special meaning at this level; the service receives the numbers as given.
std::vector<Log> ServiceManagerCore::getLog(const Repository& repository,
                                            const std::string& dateFormat, unsigned int count,
                                            unsigned int skip) const {
    return get(repository)->getLog(repository, dateFormat, count, skip);
}

// The commit is not checked for emptiness here, nor in the commit listing of getDiffTree below, so
// an empty one reaches the service.
std::string ServiceManagerCore::getLogMessage(const Repository& repository,
                                              const std::string& commit) const {
    return get(repository)->getLogMessage(repository, commit);
}

std::vector<DiffTreeFileStatus> ServiceManagerCore::getDiffTree(const Repository& repository,
                                                                const std::string& commit) const {
    return get(repository)->getDiffTree(repository, commit);
}

Diff ServiceManagerCore::getDiffTree(const Repository& repository, const std::string& file,
                                     const std::string& commitHash, bool wordDiff) const {
    // Kept in one constant because two checks use it; both messages then start with the same text.
    constexpr const char* signature = "virtual Git::Diff Git::ServiceManagerCore::getDiffTree(const "
                                      "Repository&, const string&, const string&, bool) const";
    // The order of the checks decides what is reported: with file and hash both empty, the
    // exception speaks of the file name only.
    require(named(file), signature, EmptyFileName);
    require(named(commitHash), signature, " empty commitHash!");
    return get(repository)->getDiffTree(repository, file, commitHash, wordDiff);
}

std::string ServiceManagerCore::lsFileStage(const Repository& repository,
                                            const std::string& file) const {
    // Without a name there would be no single file to ask about, so the call stops here and an
    // empty answer always comes from the service.
    require(named(file),
            "virtual std::string Git::ServiceManagerCore::lsFileStage(const Repository&, const "
            "string&) const",
            EmptyFileName);
    return get(repository)->lsFileStage(repository, file);
}

std::string ServiceManagerCore::lsTreeHead(const Repository& repository,
                                           const std::string& file) const {
    // Differs from lsFileStage in the signature and the method called; keep the two in step when
    // the rule for file names changes.
    require(named(file),
            "virtual std::string Git::ServiceManagerCore::lsTreeHead(const Repository&, const "
            "string&) const",
            EmptyFileName);
    return get(repository)->lsTreeHead(repository, file);
}

void ServiceManagerCore::catFile(const Repository& repository, const std::string& file,
                                 const std::string& outputFile) const {
    constexpr const char* signature = "virtual void Git::ServiceManagerCore::catFile(const "
                                      "Repository&, const string&, const string&) const";
    // Both names are checked before the service is called, so a missing output name is found
    // before any work on the file begins.
    require(named(file), signature, EmptyFileName);
    require(named(outputFile), signature, EmptyOutputFileName);
    get(repository)->catFile(repository, file, outputFile);
}

void ServiceManagerCore::catFile(const Repository& repository, const std::string& file,
                                 const std::string& outputFile,
                                 const std::string& commitHash) const {
    // The overloads have separate signatures, so the number of "const string&" in the text tells
    // which one threw: two without a commit hash, three with one.
    constexpr const char* signature =
        "virtual void Git::ServiceManagerCore::catFile(const Repository&, const string&, const "
        "string&, const string&) const";
    require(named(file), signature, EmptyFileName);
    require(named(outputFile), signature, EmptyOutputFileName);
    // Checked last, so this message means that file and output file were both present. An empty
    // hash does not fall back to the form without one.
    require(named(commitHash), signature, " empty commit Hash!");
    get(repository)->catFile(repository, file, outputFile, commitHash);
}

void ServiceManagerCore::show(const Repository& repository, const std::string& gitObject,
                              const std::string& outputFile) const {
    constexpr const char* signature = "virtual void Git::ServiceManagerCore::show(const "
                                      "Repository&, const string&, const string&) const";
    // The object is only tested for being there; whether git knows it is found out by the service.
    require(named(gitObject), signature, " empty git object!");
    require(named(outputFile), signature, EmptyOutputFileName);
    get(repository)->show(repository, gitObject, outputFile);
}

// --- remote transfer ----------------------------------------------------

bool ServiceManagerCore::fetch(const Repository& repository) const {
    // The service's answer is passed on as it is, here and in pull and push. False is an ordinary
    // result, so callers have to test it; no exception is made from it.
    return get(repository)->fetch(repository);
}

bool ServiceManagerCore::pull(const Repository& repository) const {
    return get(repository)->pull(repository);
}

// No remote is demanded at this point. A caller that wants to know beforehand can use hasRemote().
bool ServiceManagerCore::push(const Repository& repository) const {
    return get(repository)->push(repository);
}

// --- stashes ------------------------------------------------------------

void ServiceManagerCore::stash(const Repository& repository, const std::string& message) {
    get(repository)->stash(repository, message);
}

// Neither list nor message is checked here, so a call that returns without an exception does not
// prove that any file was named.
void ServiceManagerCore::stash(const Repository& repository, const std::vector<std::string>& files,
                               const std::string& message) {
    get(repository)->stash(repository, files, message);
}

void ServiceManagerCore::stashWithUntracked(const Repository& repository,
                                            const std::string& message) {
    get(repository)->stashWithUntracked(repository, message);
}

void ServiceManagerCore::stashWithUntracked(const Repository& repository,
                                            const std::vector<std::string>& files,
                                            const std::string& message) {
    get(repository)->stashWithUntracked(repository, files, message);
}

// Names no stash, so the service settles which one is meant.
void ServiceManagerCore::stashApply(const Repository& repository) const {
    get(repository)->stashApply(repository);
}

void ServiceManagerCore::stashApply(const Repository& repository,
                                    const std::string& stashId) const {
    // An empty id is treated as a mistake by the caller, not as a wish for the form without an id.
    require(named(stashId),
            "virtual void Git::ServiceManagerCore::stashApply(const Repository&, const string&) "
            "const",
            EmptyStashId);
    get(repository)->stashApply(repository, stashId);
}

// Not const, so get() gives a non-const pointer. Through the const overload this call would not
// compile, because stashPop is a non-const operation of the interface.
void ServiceManagerCore::stashPop(const Repository& repository) {
    get(repository)->stashPop(repository);
}

void ServiceManagerCore::stashPop(const Repository& repository, const std::string& stashId) {
    // The id names an entry at the time of the call. Git renumbers the entries when one is
    // removed, so after popping stash@{0} the former stash@{1} is stash@{0}, and ids read earlier
    // have to be fetched again.
    require(named(stashId),
            "virtual void Git::ServiceManagerCore::stashPop(const Repository&, const string&)",
            EmptyStashId);
    get(repository)->stashPop(repository, stashId);
}

void ServiceManagerCore::stashDrop(const Repository& repository, const std::string& stashId) {
    // Git's own stash drop takes the newest entry when none is named. Stopping an empty id here
    // keeps a lost id from ending in the loss of another stash.
    require(named(stashId),
            "virtual void Git::ServiceManagerCore::stashDrop(const Repository&, const string&)",
            EmptyStashId);
    get(repository)->stashDrop(repository, stashId);
}

// Acts at once and on the whole list; any question to the user has to be asked before this call.
void ServiceManagerCore::stashClear(const Repository& repository) {
    get(repository)->stashClear(repository);
}

std::vector<Stash> ServiceManagerCore::getStashList(const Repository& repository) const {
    return get(repository)->getStashList(repository);
}

// The number is asked of the service separately instead of being taken from getStashList, so the
// two can differ if a stash is made or dropped between the calls.
long unsigned int ServiceManagerCore::stashesCount(const Repository& repository) const {
    return get(repository)->stashesCount(repository);
}

StashSummary ServiceManagerCore::getStashSummary(const Repository& repository,
                                                 const std::string& stashId) const {
    // The id goes to the service as given, with no test for emptiness.
    return get(repository)->getStashSummary(repository, stashId);
}

Content ServiceManagerCore::getStash(const Repository& repository,
                                     const std::string& stashId) const {
    // Unlike the summary, the content requires an id, so a caller without one gets an exception
    // and not an empty Content.
    require(named(stashId),
            "virtual Content Git::ServiceManagerCore::getStash(const Repository&, const string&) "
            "const",
            EmptyStashId);
    return get(repository)->getStash(repository, stashId);
}

// --- working-tree changes -----------------------------------------------

// Only the list's length is checked; the names in it go to the service as
// they are.
void ServiceManagerCore::add(const Repository& repository,
                             const std::vector<std::string>& files) const {
    // A list holding one empty string has length 1 and passes; an empty list has length 0 and
    // throws. Adding everything is a separate operation, addAll, and never follows from an empty
    // list.
    require(!files.empty(),
            "virtual void Git::ServiceManagerCore::add(const Repository&, const "
            "std::vector<std::__cxx11::basic_string<char> >&) const",
            EmptyFiles);
    get(repository)->add(repository, files);
}

std::optional<std::set<std::string>> ServiceManagerCore::pathsInHead(const Repository& repository,
                                                                 const std::vector<std::string>& files) const {
    // There are three outcomes to tell apart. An empty list throws; an empty optional means git
    // could not tell; an empty set means that none of the paths is in HEAD. With two paths asked
    // and one held, the set has one entry. Test the optional before treating a path as absent.
    require(!files.empty(),
            "virtual std::optional<std::set<std::string> > Git::ServiceManagerCore::pathsInHead(const "
            "Repository&, const std::vector<std::__cxx11::basic_string<char> >&) const",
            EmptyFiles);
    return get(repository)->pathsInHead(repository, files);
}

bool ServiceManagerCore::restore(const Repository& repository,
                                 const std::vector<std::string>& files) const {
    // Refusing an empty list keeps it apart from restoreAll, which is the call for the whole
    // repository.
    require(!files.empty(),
            "virtual void Git::ServiceManagerCore::restore(const Repository&, const "
            "std::vector<std::__cxx11::basic_string<char> >&) const",
            EmptyFiles);
    return get(repository)->restore(repository, files);
}

bool ServiceManagerCore::discard(const Repository& repository,
                                 const std::vector<std::string>& files) const {
    // Two kinds of failure reach the caller: an exception for an empty list, with nothing changed,
    // and false from the service once it has tried.
    require(!files.empty(),
            "virtual void Git::ServiceManagerCore::discard(const Repository&, const "
            "std::vector<std::__cxx11::basic_string<char> >&) const",
            EmptyFiles);
    return get(repository)->discard(repository, files);
}

void ServiceManagerCore::addAll(const Repository& repository) const {
    get(repository)->addAll(repository);
}

// Returns nothing, whereas restore reports success, so a step that depends on the outcome needs
// another way to find out.
void ServiceManagerCore::restoreAll(const Repository& repository) const {
    get(repository)->restoreAll(repository);
}

bool ServiceManagerCore::commit(const Repository& repository, const std::string& message) const {
    // An empty message is not refused here. Git::MessageFileError from the service passes through
    // uncaught, so the caller has to be ready for it besides a false result.
    return get(repository)->commit(repository, message);
}

// Makes no check that there is a commit to undo; the service's answer says whether it worked.
bool ServiceManagerCore::undoLastCommit(const Repository& repository) {
    return get(repository)->undoLastCommit(repository);
}

// The commit is forwarded even when empty, and no result comes back.
void ServiceManagerCore::checkoutCommit(const Repository& repository,
                                        const std::string& commit) const {
    get(repository)->checkoutCommit(repository, commit);
}

// --- branch changes -----------------------------------------------------

void ServiceManagerCore::createBranch(const Repository& repository,
                                      const std::string& branchName) {
    // Only emptiness is tested. Whether the name is valid for git or already taken is left to the
    // service.
    require(named(branchName),
            "virtual void Git::ServiceManagerCore::createBranch(const Repository&, const string&)",
            EmptyBranchName);
    get(repository)->createBranch(repository, branchName);
}

void ServiceManagerCore::createBranchFrom(const Repository& repository,
                                          const std::string& branchName,
                                          const std::string& from) {
    constexpr const char* signature = "virtual void Git::ServiceManagerCore::createBranchFrom("
                                      "const Repository&, const string&, const string&)";
    // The new name is checked before the starting point, so with both empty only the branch name
    // is reported.
    require(named(branchName), signature, EmptyBranchName);
    // An empty starting point is an error here; createBranch is the operation for a branch without
    // one.
    require(named(from), signature, " empty branch from!");
    get(repository)->createBranchFrom(repository, branchName, from);
}

void ServiceManagerCore::renameBranch(const Repository& repository,
                                      const std::string& branchName) {
    // Takes a single name, so the exception cannot leave open which of two names was missing.
    require(named(branchName),
            "virtual void Git::ServiceManagerCore::renameBranch(const Repository&, const string&)",
            EmptyBranchName);
    get(repository)->renameBranch(repository, branchName);
}

ErrorCode ServiceManagerCore::deleteBranch(const Repository& repository,
                                           const std::string& branchName, bool force) {
    // An empty name throws, while failures met by the service come back as an ErrorCode. Handling
    // only the code misses the first case.
    require(named(branchName),
            "virtual Git::ErrorCode Git::ServiceManagerCore::deleteBranch(const Repository&, "
            "const string&, bool)",
            EmptyBranchName);
    return get(repository)->deleteBranch(repository, branchName, force);
}

void ServiceManagerCore::publishBranch(const Repository& repository,
                                       const std::string& remoteName,
                                       const std::string& branchName) const {
    constexpr const char* signature = "virtual void Git::ServiceManagerCore::publishBranch(const "
                                      "Repository&, const string&, const string&) const";
    // Remote before branch, the order of the parameters as well. With both empty, the message is
    // about the remote.
    require(named(remoteName), signature, EmptyRemoteName);
    require(named(branchName), signature, EmptyBranchName);
    get(repository)->publishBranch(repository, remoteName, branchName);
}

void ServiceManagerCore::switchBranch(const Repository& repository, const Branch& branch) {
    // Only the name inside the Branch is tested; the whole object is forwarded, and its other
    // fields reach the service unexamined.
    require(named(branch.name),
            "virtual void Git::ServiceManagerCore::switchBranch(const Repository&, const "
            "Git::Branch&)",
            EmptyBranchName);
    get(repository)->switchBranch(repository, branch);
}

bool ServiceManagerCore::isBranchRemote(const Repository& repository,
                                        const std::string& remoteName,
                                        const std::string& branchName) const {
    constexpr const char* signature = "virtual bool Git::ServiceManagerCore::isBranchRemote(const "
                                      "Repository&, const string&, const string&) const";
    // Both names are needed for the question to make sense, so a missing one throws; false is thus
    // always an answer from the service and never stands for bad input.
    require(named(remoteName), signature, EmptyRemoteName);
    require(named(branchName), signature, EmptyBranchName);
    return get(repository)->isBranchRemote(repository, remoteName, branchName);
}

long unsigned int ServiceManagerCore::commitsCountBetweenBranches(const Repository& repository,
                                                                  const std::string& branchA,
                                                                  const std::string& branchB) const {
    constexpr const char* signature =
        "virtual long unsigned int Git::ServiceManagerCore::commitsCountBetweenBranches(const "
        "Repository&, const string&, const string&) const";
    // Each side has its own message, so the text shows which name was missing. The names are
    // forwarded in the given order and are not compared, so equal names go through as well.
    require(named(branchA), signature, " expected not empty branch name A!");
    require(named(branchB), signature, " expected not empty branch name B!");
    return get(repository)->commitsCountBetweenBranches(repository, branchA, branchB);
}

long unsigned int ServiceManagerCore::commitsCount(const Repository& repository,
                                                   const std::string& branchName) const {
    // A missing name throws instead of giving 0, which leaves 0 to mean a count the service really
    // returned.
    require(named(branchName),
            "virtual long unsigned int Git::ServiceManagerCore::commitsCount(const Repository&, "
            "const string&) const",
            " expected not empty branch name!");
    return get(repository)->commitsCount(repository, branchName);
}

// The commit is passed on unchecked, and an empty result is not turned into an error here, so
// callers should test the string before using it as a commit.
std::string ServiceManagerCore::previousCommit(const Repository& repository,
                                               const std::string& commit) const {
    return get(repository)->previousCommit(repository, commit);
}

// The short form is made by the service; nothing is cut to length here. Use the same form on both
// sides when comparing two commits, since a short and a full hash of one commit are different
// strings.
std::string ServiceManagerCore::currentCommit(const Repository& repository,
                                              bool shortForm) const {
    return get(repository)->currentCommit(repository, shortForm);
}

} // namespace Git
