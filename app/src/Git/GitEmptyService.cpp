/*
 * Answers every git request without running git or touching the repository. Queries return empty
 * strings, lists, zero counts or default values, and actions return at once. Parameters are left
 * unnamed because they are not read; wordDiff alone keeps its name, since both diff queries pass
 * it on to the Diff they build. Nothing is stored between calls, so an action never changes what a
 * later query answers.
 */
#include "Git/GitEmptyService.hpp"

#include "Core/Repository.hpp"

namespace Git {

std::string GitEmptyService::getRepositoryName(const std::string&) const { return {}; }

std::string GitEmptyService::version() const { return {}; }

// With no commands listed, a caller that looks for a git command in this list finds none.
std::vector<SubCommand> GitEmptyService::helpAll() const { return {}; }

std::string GitEmptyService::help(const std::string&) const { return {}; }

// Returns at once, with no editor started and nothing to wait for.
void GitEmptyService::editConfig() const {}

// An empty answer looks the same as a key that is set to an empty value.
std::string GitEmptyService::getConfigValue(const std::string&) const { return {}; }

// The value is dropped: setting a key and reading it back still gives an empty string.
void GitEmptyService::setConfigValue(const std::string&, const std::string&) const {}

void GitEmptyService::editConfig(const Repository&) const {}

std::string GitEmptyService::getConfigValue(const Repository&, const std::string&) const {
    return {};
}

void GitEmptyService::setConfigValue(const Repository&, const std::string&,
                                     const std::string&) const {}

// Nothing is created, cloned or committed here; saying so keeps a view from
// acting on a success that did not happen (such as clearing the message).
bool GitEmptyService::init(const std::string&, const std::string&) const { return false; }

bool GitEmptyService::clone(const std::string&, const std::string&) const { return false; }

std::string GitEmptyService::getDefaultRemoteName(const Repository&) const { return {}; }

std::vector<Remote> GitEmptyService::getAllRemote(const Repository&) const { return {}; }

TypedRemote::Url GitEmptyService::getCurrentRemoteUrl(const Repository&,
                                                      const std::string&) const {
    // The result is built from an empty string, so what its parts hold is decided by Url's own
    // constructor.
    return TypedRemote::Url(std::string());
}

TypedRemote::Url GitEmptyService::getRemoteUrl(const Repository&, const std::string&) const {
    return TypedRemote::Url(std::string());
}

std::string GitEmptyService::getCurrentRemoteBranchName(const Repository&) const { return {}; }

// Empty for a repository on any branch, so the result must not be put into a git command as a
// branch name without a check.
std::string GitEmptyService::getCurrentBranch(const Repository&) const { return {}; }

std::vector<Branch> GitEmptyService::getBranches(const Repository&, const BranchListMode&,
                                                 bool) const {
    return {};
}

// A default status has no branch names, zero for ahead and behind, and an empty error, which by
// CurrentStatus's convention means that no failure is reported.
CurrentStatus GitEmptyService::getStatus(const Repository&) const { return {}; }

Diff GitEmptyService::getDiff(const Repository&, const std::string&, long unsigned int,
                              bool wordDiff, bool, const std::string&) const {
    // Provided a default Content has no lines and is not marked tooLarge, the Diff constructor
    // sets invalid and returns before it reaches its message on std::cerr. headerOnly then keeps
    // its default of true, so a view has to test invalid first.
    return Diff(std::string(), Content(), wordDiff);
}

// Empty for every count and skip, which agrees with the 0 that commitsCount gives.
std::vector<Log> GitEmptyService::getLog(const Repository&, const std::string&, unsigned int,
                                         unsigned int) const {
    return {};
}

std::string GitEmptyService::getLogMessage(const Repository&, const std::string&) const {
    return {};
}

// An empty list is also what a commit without changed files would give, so it does not tell
// whether the commit exists.
std::vector<DiffTreeFileStatus> GitEmptyService::getDiffTree(const Repository&,
                                                             const std::string&) const {
    return {};
}

Diff GitEmptyService::getDiffTree(const Repository&, const std::string&, const std::string&,
                                  bool wordDiff) const {
    // Ends in the same state as getDiff's result; the file and commit asked for are not recorded
    // in it.
    return Diff(std::string(), Content(), wordDiff);
}

std::string GitEmptyService::lsFileStage(const Repository&, const std::string&) const {
    return {};
}

std::string GitEmptyService::lsTreeHead(const Repository&, const std::string&) const {
    return {};
}

std::optional<std::set<std::string>> GitEmptyService::pathsInHead(const Repository&,
                                                              const std::vector<std::string>&) const {
    // Not an empty set: that would say that the paths were looked up and none of them is in HEAD.
    return std::nullopt;
}

// The output file is neither created nor emptied. A caller that opens it afterwards may find no
// file, or the content left there by an earlier call.
void GitEmptyService::catFile(const Repository&, const std::string&, const std::string&) const {}

void GitEmptyService::catFile(const Repository&, const std::string&, const std::string&,
                              const std::string&) const {}

// As with catFile, whatever stands at the output path stays as it was.
void GitEmptyService::show(const Repository&, const std::string&, const std::string&) const {}

// Nothing is exchanged with a remote here either.
bool GitEmptyService::fetch(const Repository&) const { return false; }

bool GitEmptyService::pull(const Repository&) const { return false; }

bool GitEmptyService::push(const Repository&) const { return false; }

// Returns nothing, so the caller gets no sign that the changes are still in the working tree.
void GitEmptyService::stash(const Repository&, const std::string&) {}

void GitEmptyService::stash(const Repository&, const std::vector<std::string>&,
                            const std::string&) {}

void GitEmptyService::stashWithUntracked(const Repository&, const std::string&) {}

void GitEmptyService::stashWithUntracked(const Repository&, const std::vector<std::string>&,
                                         const std::string&) {}

void GitEmptyService::stashApply(const Repository&) const {}

void GitEmptyService::stashApply(const Repository&, const std::string&) const {}

void GitEmptyService::stashPop(const Repository&) {}

void GitEmptyService::stashPop(const Repository&, const std::string&) {}

void GitEmptyService::stashDrop(const Repository&, const std::string&) {}

void GitEmptyService::stashClear(const Repository&) {}

// Must stay in step with stashesCount: an empty list here, 0 there.
std::vector<Stash> GitEmptyService::getStashList(const Repository&) const { return {}; }

long unsigned int GitEmptyService::stashesCount(const Repository&) const { return 0; }

StashSummary GitEmptyService::getStashSummary(const Repository&, const std::string&) const {
    return {};
}

Content GitEmptyService::getStash(const Repository&, const std::string&) const { return {}; }

// The files stay unstaged; a caller sees this only by asking for the status again, not from the
// call.
void GitEmptyService::add(const Repository&, const std::vector<std::string>&) const {}

// False keeps a caller from treating the files as restored.
bool GitEmptyService::restore(const Repository&, const std::vector<std::string>&) const { return false; }

bool GitEmptyService::discard(const Repository&, const std::vector<std::string>&) const { return false; }

void GitEmptyService::addAll(const Repository&) const {}

void GitEmptyService::restoreAll(const Repository&) const {}

bool GitEmptyService::commit(const Repository&, const std::string&) const { return false; }

bool GitEmptyService::undoLastCommit(const Repository&) { return false; }

void GitEmptyService::checkoutCommit(const Repository&, const std::string&) const {}

void GitEmptyService::createBranch(const Repository&, const std::string&) {}

void GitEmptyService::createBranchFrom(const Repository&, const std::string&, const std::string&) {
}

void GitEmptyService::renameBranch(const Repository&, const std::string&) {}

ErrorCode GitEmptyService::deleteBranch(const Repository&, const std::string&, bool) {
    return ErrorCode::None;
}

void GitEmptyService::publishBranch(const Repository&, const std::string&,
                                    const std::string&) const {}

void GitEmptyService::switchBranch(const Repository&, const Branch&) {}

bool GitEmptyService::isBranchRemote(const Repository&, const std::string&,
                                     const std::string&) const {
    // Says that the branch is not on the remote, without asking the remote.
    return false;
}

long unsigned int GitEmptyService::commitsCountBetweenBranches(const Repository&,
                                                               const std::string&,
                                                               const std::string&) const {
    // 0 is also the answer for two branches at the same commit, so it does not prove that they are
    // level.
    return 0;
}

long unsigned int GitEmptyService::commitsCount(const Repository&, const std::string&) const {
    return 0;
}

// Empty for any commit, so a walk back through history that stops at an empty hash ends at its
// first step.
std::string GitEmptyService::previousCommit(const Repository&, const std::string&) const {
    return {};
}

// The long and the short form are the same here: both empty.
std::string GitEmptyService::currentCommit(const Repository&, bool) const { return {}; }

} // namespace Git
