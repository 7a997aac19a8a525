// Branch and remote operations of the git service.

#include <algorithm>
#include <iostream>
#include <string>

#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/BranchParser.hpp"
#include "Git/Parsers/RemoteParser.hpp"

namespace Git {

namespace {

// The trimmed output of a clean run that printed something, else empty.
std::string trimmedOutput(const AOS::Dos::ExecutionResult& result)
{
    // A failed run and a run with nothing to say both end as the same empty string, so callers
    // test for empty and cannot tell the two apart.
    if (GitService::isSilent(result) || !GitService::isClean(result)) {
        return {};
    }
    // The result is const, so the trimming works on a copy of its text.
    std::string text = result.output.text;
    return StringUtils::trim(text);
}

}  // namespace

// Needs one git run when there is at most one remote, and a second one, for the upstream remotes,
// only when there is a choice to make. The answer is empty when no remote could be read.
std::string GitService::getDefaultRemoteName(const Repository& repository) const
{
    traceSignature("virtual std::string Git::GitService::getDefaultRemoteName(const Repository&) const");
    const auto names = StringUtils::splitLines(trimmedOutput(run(remoteNamesRequest(repository))));
    // front() needs at least one name, so the empty case is answered first. A single remote is
    // returned whatever the current branch follows.
    if (names.size() < 2) {
        return names.empty() ? std::string() : names.front();
    }
    // The remote the user works with: the current branch's upstream remote,
    // else "origin", else the first by name (git lists them sorted).
    const auto isRemote = [&](const std::string& name) {
        // The test for empty keeps a lone "*", a current branch without an upstream remote, from
        // counting as a name.
        return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
    };
    // The current branch's line starts with "*" and the remote's name follows. With the remotes
    // "fork" and "origin", the line "*fork" returns "fork"; a line "*gone" names no listed remote
    // and leaves the choice to the fallback below.
    for (const auto& line : StringUtils::splitLines(trimmedOutput(run(repository, Command::upstreamRemotes, true)))) {
        if (line.starts_with('*') && isRemote(line.substr(1))) {
            return line.substr(1);
        }
    }
    // At least two names are left here, so front() is valid: "alpha" and "beta" without a usable
    // upstream give "alpha".
    return isRemote("origin") ? std::string("origin") : names.front();
}

std::vector<Remote> GitService::getAllRemote(const Repository& repository) const
{
    traceSignature("virtual std::vector<Git::Remote> Git::GitService::getAllRemote(const Repository&) const");
    const auto result = run(repository, Command::remoteVerbose, true);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    // The lambda refers to the result by reference, so it has to be called before this method
    // returns.
    return parseTraced([&](std::ostream* trace) {
        return Parsers::RemoteParser::parse(result.output.text, trace);
    });
}

// Reads the address from the configuration, where getRemoteUrl asks git's remote command. A remote
// without that key gives a Url made from an empty string.
TypedRemote::Url GitService::getCurrentRemoteUrl(const Repository& repository, const std::string& remoteName) const
{
    traceSignature("virtual Git::TypedRemote::Url Git::GitService::getCurrentRemoteUrl(const Repository&, "
                   "const string&) const");
    // The name sits inside the key "remote.<name>.url", which no option can be.
    const auto line = Command::fill(Command::getRemoteUrlConfig, {Command::text(remoteName)});
    // git config ends with a code other than zero when a key is not set. That is an ordinary
    // answer here, so run is told which code it is.
    return TypedRemote::Url(trimmedOutput(run(repository, line, false, notSetCode)));
}

TypedRemote::Url GitService::getRemoteUrl(const Repository& repository, const std::string& remoteName) const
{
    traceSignature("virtual Git::TypedRemote::Url Git::GitService::getRemoteUrl(const Repository&, "
                   "const string&) const");
    // Here the name is an argument of its own, and git would take one that begins with a dash for
    // an option. The check comes before the line is built, so a refused name starts no git run.
    if (refuseOption("remote name", remoteName)) {
        return TypedRemote::Url(std::string());
    }
    const auto line = Command::fill(Command::remoteGetUrl, {Command::text(remoteName)});
    return TypedRemote::Url(trimmedOutput(run(repository, line, true)));
}

// Empty both when the branch has no upstream and when git could not be asked.
std::string GitService::getCurrentRemoteBranchName(const Repository& repository) const
{
    traceSignature("virtual std::string Git::GitService::getCurrentRemoteBranchName(const Repository&) const");
    return trimmedOutput(run(repository, Command::upstreamBranch, true));
}

// Empty on a detached HEAD too: git then has no branch to show and prints nothing.
std::string GitService::getCurrentBranch(const Repository& repository) const
{
    traceSignature("virtual std::string Git::GitService::getCurrentBranch(const Repository&) const");
    return trimmedOutput(run(repository, Command::showCurrentBranch, true));
}

// Gives a whole list or none: when one of the readings fails, the result is empty even if the
// other one found branches.
std::vector<Branch> GitService::getBranches(const Repository& repository, const BranchListMode& mode,
                                            bool withoutCurrent) const
{
    trace("virtual std::vector<Git::Branch> Git::GitService::getBranches(const Repository&, "
          "const Git::BranchListMode&, bool) const",
          "(" + std::to_string(static_cast<unsigned>(mode)) + ", " + (withoutCurrent ? "1" : "0") + ")");
    std::vector<Branch> branches;
    bool read = false;
    // Each half is read with its own mode, local branches first, and a failed local reading skips
    // the remote one. The current branch is a local one, so withoutCurrent matters only to the
    // first half.
    if (mode == BranchListMode::All) {
        read = readBranches(branches, repository, BranchListMode::Local, withoutCurrent) &&
               readBranches(branches, repository, BranchListMode::Remote, false);
    } else {
        read = readBranches(branches, repository, mode, withoutCurrent);
    }
    if (!read) {
        return {};
    }
    return branches;
}

// Appends to the list and replaces nothing, so that getBranches can call it twice on the same
// list. When it returns false the list is as it was before the call.
bool GitService::readBranches(std::vector<Branch>& list, const Repository& repository,
                              const BranchListMode& mode, bool withoutCurrent) const
{
    // The option stays empty for a mode other than Local and Remote. getBranches splits All into
    // these two before it calls here.
    std::string option;
    if (mode == BranchListMode::Local) {
        option = "--list";
    } else if (mode == BranchListMode::Remote) {
        option = "--remotes";
    }
    const auto result = run(repository, Command::fill(Command::branchList, {Command::own(option)}), true);
    // A clean listing that prints nothing is a listing without branches (no
    // remote-tracking branches in a repository without remotes): the local
    // branches read before it stay.
    if (!isClean(result)) {
        return false;
    }
    auto branches = parseTraced([&](std::ostream* trace) {
        return Parsers::BranchParser::parse(result.output.text, mode, withoutCurrent, trace);
    });
    list.insert(list.end(), branches.begin(), branches.end());
    return true;
}

void GitService::createBranch(const Repository& repository, const std::string& branchName)
{
    traceSignature("virtual void Git::GitService::createBranch(const Repository&, const string&)");
    // A refused name ends the operation without a git run. The method returns nothing, so the
    // caller learns of neither a refusal nor a failure from it.
    if (refuseOption("branch name", branchName)) {
        return;
    }
    run(repository, Command::fill(Command::createBranch, {Command::text(branchName)}), false);
}

void GitService::createBranchFrom(const Repository& repository, const std::string& branchName,
                                  const std::string& from)
{
    traceSignature("virtual void Git::GitService::createBranchFrom(const Repository&, const string&, const string&)");
    // The second name is checked only when the first one passed, so one call refuses at most one
    // name.
    if (refuseOption("branch name", branchName) || refuseOption("start point", from)) {
        return;
    }
    run(repository, Command::fill(Command::createBranchFrom, {Command::text(branchName), Command::text(from)}),
        false);
}

// Takes only the new name: the branch that gets it is the current one.
void GitService::renameBranch(const Repository& repository, const std::string& branchName)
{
    traceSignature("virtual void Git::GitService::renameBranch(const Repository&, const string&)");
    if (refuseOption("branch name", branchName)) {
        return;
    }
    run(repository, Command::fill(Command::renameBranch, {Command::text(branchName)}), false);
}

ErrorCode GitService::deleteBranch(const Repository& repository, const std::string& branchName, bool force)
{
    traceSignature("virtual Git::ErrorCode Git::GitService::deleteBranch(const Repository&, const string&, bool)");
    if (refuseOption("branch name", branchName)) {
        // A refusal is reported as a general error, never as None, which would read as a deleted
        // branch.
        return ErrorCode::Error;
    }
    // The values fill the line's places in order, so the first one is given even when it is empty;
    // without it the branch name would land in the option's place.
    const auto line = Command::fill(Command::deleteBranch,
                                    {Command::own(force ? "--force" : ""), Command::text(branchName)});
    const auto result = run(repository, line, false);
    // The code comes from the text git printed. The error text is looked at only when the output
    // gave None, so a code found in the output wins.
    const auto code = errorCodeFromOutput(result.output.text);
    return code != ErrorCode::None ? code : errorCodeFromOutput(result.error.text);
}

void GitService::publishBranch(const Repository& repository, const std::string& remoteName,
                               const std::string& branchName) const
{
    traceSignature("virtual void Git::GitService::publishBranch(const Repository&, const string&, "
                   "const string&) const");
    if (refuseOption("remote name", remoteName) || refuseOption("branch name", branchName)) {
        return;
    }
    run(repository,
        Command::fill(Command::publishBranch, {Command::text(remoteName), Command::text(branchName)}), false);
}

void GitService::switchBranch(const Repository& repository, const Branch& branch)
{
    traceSignature("virtual void Git::GitService::switchBranch(const Repository&, const Git::Branch&)");
    if (refuseOption("branch name", branch.name)) {
        return;
    }
    // A remote-tracking branch "<remote>/<name>" is switched to through a new
    // local branch <name> that starts there.
    std::string createOption;
    // The cut is at the first slash: "origin/feature/login" gives the local name "feature/login".
    // A local branch "feature/login" is not marked remote and keeps its whole name.
    const auto slash = branch.name.find('/');
    if (branch.remote && slash != std::string::npos) {
        const std::string localName = branch.name.substr(slash + 1);
        // The whole name passed the check above, but its end can still look like an option:
        // "origin/-x" leaves "-x".
        if (refuseOption("branch name", localName)) {
            return;
        }
        // An empty local name, from "origin/", is written as a quoted empty argument. Otherwise
        // --create would take the next word, the remote-tracking branch, as its value.
        createOption = "--create " + (localName.empty() ? std::string("\"\"") : Command::bareArgument(localName));
    }
    // For "origin/fix" the option is "--create fix" and the branch name after it is the start
    // point. For a local branch the option is empty and git simply switches.
    run(repository, Command::fill(Command::switchBranch, {Command::own(createOption), Command::text(branch.name)}),
        false);
}

// Asks the remote itself, not the remote-tracking branches kept here, so the answer needs a
// connection. False means "not found" as well as "could not be asked".
bool GitService::isBranchRemote(const Repository& repository, const std::string& remoteName,
                                const std::string& branchName) const
{
    traceSignature("virtual bool Git::GitService::isBranchRemote(const Repository&, const string&, "
                   "const string&) const");
    if (refuseOption("remote name", remoteName) || refuseOption("branch name", branchName)) {
        return false;
    }
    const auto result = run(
        repository, Command::fill(Command::lsRemoteHeads, {Command::text(remoteName), Command::text(branchName)}),
        false);
    // git lists the head when the branch is there and prints nothing
    // otherwise; a failed run (an unreachable remote) carries the shell's
    // failure note in its output, so it must not count.
    return isClean(result) && !result.output.text.empty();
}

}  // namespace Git
