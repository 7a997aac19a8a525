// Stash operations of the git service.

#include <string>

#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StashParser.hpp"

namespace Git {

namespace {

// The message option for a stash message, or nothing for an empty message.
std::string messageOptionFor(const std::string& message)
{
    // The message is filled in as text here, once; the stash methods hand the finished option on
    // as own. An empty message gives an empty option, so the command line carries none.
    return message.empty() ? std::string() : Command::fill(Command::messageOption, {Command::text(message)});
}

}  // namespace

// Returns nothing about the outcome: the result of run is dropped here, as in the other methods
// that change the stash.
void GitService::stash(const Repository& repository, const std::string& message)
{
    traceSignature("virtual void Git::GitService::stash(const Repository&, const string&)");
    run(repository, Command::fill(Command::stash, {Command::own(messageOptionFor(message))}), false);
}

void GitService::stash(const Repository& repository, const std::vector<std::string>& files,
                       const std::string& message)
{
    traceSignature("virtual void Git::GitService::stash(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&, const string&)");
    // An empty selection must stop here: git stash push without paths takes all local changes, not
    // none.
    if (files.empty()) {
        return;
    }
    // The files travel with the request through withFiles; only the message option is filled into
    // the command line.
    run(requestIn(repository, Command::fill(Command::stashFiles, {Command::own(messageOptionFor(message))}))
            .withFiles(files));
}

void GitService::stashWithUntracked(const Repository& repository, const std::string& message)
{
    traceSignature("virtual void Git::GitService::stashWithUntracked(const Repository&, const string&)");
    run(repository, Command::fill(Command::stashWithUntracked, {Command::own(messageOptionFor(message))}), false);
}

void GitService::stashWithUntracked(const Repository& repository, const std::vector<std::string>& files,
                                    const std::string& message)
{
    traceSignature("virtual void Git::GitService::stashWithUntracked(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&, const string&)");
    // Same guard as in stash: an empty list means nothing to do, not the whole working tree.
    if (files.empty()) {
        return;
    }
    run(requestIn(repository,
                  Command::fill(Command::stashFilesWithUntracked, {Command::own(messageOptionFor(message))}))
            .withFiles(files));
}

// Without an id git takes the latest stash. Applying leaves the entry in the list, where stashPop
// removes it after a successful apply.
void GitService::stashApply(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::stashApply(const Repository&) const");
    run(repository, Command::stashApply, false);
}

void GitService::stashApply(const Repository& repository, const std::string& stashId) const
{
    traceSignature("virtual void Git::GitService::stashApply(const Repository&, const string&) const");
    // The id comes from the caller and is refused before the command is built, so git never sees
    // it as an option.
    if (refuseOption("stash id", stashId)) {
        return;
    }
    run(repository, Command::fill(Command::stashApplyId, {Command::text(stashId)}), false);
}

// Git keeps the entry when applying it ends in a conflict, so a pop does not guarantee a shorter
// list.
void GitService::stashPop(const Repository& repository)
{
    traceSignature("virtual void Git::GitService::stashPop(const Repository&)");
    run(repository, Command::stashPop, false);
}

void GitService::stashPop(const Repository& repository, const std::string& stashId)
{
    traceSignature("virtual void Git::GitService::stashPop(const Repository&, const string&)");
    if (refuseOption("stash id", stashId)) {
        return;
    }
    run(repository, Command::fill(Command::stashPopId, {Command::text(stashId)}), false);
}

// Git numbers stashes by position: once stash@{0} is dropped, the former stash@{1} is stash@{0}.
// Ids read before a drop or a pop must be read again before they are used.
void GitService::stashDrop(const Repository& repository, const std::string& stashId)
{
    traceSignature("virtual void Git::GitService::stashDrop(const Repository&, const string&)");
    if (refuseOption("stash id", stashId)) {
        return;
    }
    run(repository, Command::fill(Command::stashDrop, {Command::text(stashId)}), false);
}

// Removes all entries at once and asks nothing, so a confirmation is up to the caller.
void GitService::stashClear(const Repository& repository)
{
    traceSignature("virtual void Git::GitService::stashClear(const Repository&)");
    run(repository, Command::stashClear, false);
}

std::vector<Stash> GitService::getStashList(const Repository& repository) const
{
    traceSignature("virtual std::vector<Git::Stash> Git::GitService::getStashList(const Repository&) const");
    const auto result = run(stashListRequest(repository));
    // A silent answer and a failed one both give an empty list; the parser sees neither.
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    return Parsers::StashParser::parseList(result.output.text);
}

long unsigned int GitService::stashesCount(const Repository& repository) const
{
    traceSignature("virtual long unsigned int Git::GitService::stashesCount(const Repository&) const");
    const auto result = run(stashesCountRequest(repository));
    // Without any stash git answers with an error: that counts 0.
    if (isSilent(result) || !isClean(result)) {
        return 0;
    }
    // Reached only after both tests above, since std::stoul throws when the text does not begin
    // with a number. A trailing newline does no harm: "3\n" gives 3.
    return std::stoul(result.output.text);
}

// A refused id and a failed run both give a default-constructed summary, with no sign of which it
// was.
StashSummary GitService::getStashSummary(const Repository& repository, const std::string& stashId) const
{
    traceSignature("virtual Git::StashSummary Git::GitService::getStashSummary(const Repository&, const string&) const");
    if (refuseOption("stash id", stashId)) {
        return {};
    }
    const auto result = run(repository, Command::fill(Command::stashShow, {Command::text(stashId)}), true);
    if (!isClean(result)) {
        return {};
    }
    return Parsers::StashParser::parseSummary(result.output.text);
}

// Takes the same path as getStashSummary, but with the patch command, and wraps git's text
// unparsed in a Content.
Content GitService::getStash(const Repository& repository, const std::string& stashId) const
{
    traceSignature("virtual Content Git::GitService::getStash(const Repository&, const string&) const");
    if (refuseOption("stash id", stashId)) {
        return {};
    }
    // The reading calls pass true as the last argument here, the changing ones false.
    const auto result = run(repository, Command::fill(Command::stashShowPatch, {Command::text(stashId)}), true);
    if (!isClean(result)) {
        return {};
    }
    return Content(result.output.text, false);
}

}  // namespace Git
