// Working-tree changes and remote transfer of the git service.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <string>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/MessageFileError.hpp"
#include "Git/Parsers/StagedRenamesParser.hpp"

namespace Git {

// fetch, pull and push report through isDone, as commit does, while the operations on chosen files
// judge their runs by isClean.
bool GitService::fetch(const Repository& repository) const
{
    traceSignature("virtual bool Git::GitService::fetch(const Repository&) const");
    return isDone(run(repository, Command::fetch, false));
}

bool GitService::pull(const Repository& repository) const
{
    traceSignature("virtual bool Git::GitService::pull(const Repository&) const");
    return isDone(run(repository, Command::pull, false));
}

bool GitService::push(const Repository& repository) const
{
    traceSignature("virtual bool Git::GitService::push(const Repository&) const");
    return isDone(run(repository, Command::push, false));
}

// Stages the files group by group and returns nothing. When git refuses a group, the groups before
// it stay staged.
void GitService::add(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::add(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return;
    }
    // Names under other chosen names go to git in commands of their own
    // (Command::coverGroups); a refusal ends the action there.
    // A file or link in the working tree has nothing under it there, and
    // staging it drops what the index holds under its name in any case:
    // such names need no exclusion, which would cost git as much again.
    std::set<std::string> plainFiles;
    const std::filesystem::path drawer = AOS::Dos::hostPath(FileUtils::addPathSeparator(repository.path));
    for (const std::string& file : files) {
        std::error_code error;
        // symlink_status does not follow links, so a link to a directory counts as a link and not
        // as the directory. With the error argument, a name missing on disk throws nothing and
        // just stays out of the set.
        const auto kind = std::filesystem::symlink_status(drawer / file, error).type();
        if (kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::symlink) {
            plainFiles.insert(file);
        }
    }
    bool first = true;
    for (const auto& group : Command::coverGroups(files)) {
        // An earlier group can change what git knows of a later one. When the file "a" has
        // replaced a directory, staging "a" drops "a/b" from the index; "a/b" is then neither on
        // disk nor in the index, and git would refuse it.
        const std::vector<std::string> names = first ? group : stillKnown(repository, group, false);
        first = false;
        if (names.empty()) {
            continue;
        }
        GitRequest request = requestIn(repository, Command::add).withFiles(names).exactly();
        request.nothingUnder = plainFiles;
        if (!isClean(run(request))) {
            return;
        }
    }
}

// Keeps the names git can still match, so that one vanished name does not make git refuse its
// whole group. The result does not keep the order of the input: names settled by the disk come
// before those that git had to be asked about.
std::vector<std::string> GitService::stillKnown(const Repository& repository, const std::vector<std::string>& names,
                                                bool inHead) const
{
    const std::filesystem::path drawer = AOS::Dos::hostPath(FileUtils::addPathSeparator(repository.path));
    std::vector<std::string> unsure;
    std::vector<std::string> known;
    for (const std::string& name : names) {
        std::error_code error;
        // Being on disk settles a name only for staging. With inHead set, each name goes to the
        // unsure ones, because a file on disk may be unknown to both the index and HEAD.
        const bool onDisk = std::filesystem::symlink_status(drawer / name, error).type() != std::filesystem::file_type::not_found;
        (onDisk && !inHead ? known : unsure).push_back(name);
    }
    // No git run is needed when the disk has settled each name.
    if (unsure.empty()) {
        return known;
    }
    std::set<std::string> held;
    const auto listed = run(requestIn(repository, Command::lsFilesNames).withFiles(unsure).quietly());
    const std::string& text = listed.output.text;
    // Each name ends with a NUL byte, so names with spaces or line breaks stay whole. Text after
    // the last NUL is not taken as a name.
    for (std::size_t from = 0, end = text.find('\0'); end != std::string::npos; from = end + 1, end = text.find('\0', from)) {
        held.insert(text.substr(from, end - from));
    }
    // Without a value there is no answer from HEAD. That matters only with inHead set, and then
    // the names are kept rather than dropped.
    std::optional<std::set<std::string>> head;
    if (inHead) {
        head = pathsInHead(repository, unsure);
    }
    for (const std::string& name : unsure) {
        const auto under = held.lower_bound(name);
        const bool inIndex = under != held.end() && (*under == name || under->starts_with(name + "/"));
        // Without an answer, the name goes to git, which says what it finds.
        if (!isClean(listed) || inIndex || (inHead && (!head || head->count(name) != 0))) {
            known.push_back(name);
        }
    }
    return known;
}

// Returns true only when each group that had names left was restored. An empty list gives false,
// and a failure stops the work with the earlier groups already restored.
bool GitService::restore(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::restore(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return false;
    }
    // The partners are added before the grouping, so that they are split into groups by the same
    // rule as the chosen names.
    const std::vector<std::string> names = withRenamePartners(repository, files);
    bool first = true;
    for (const auto& group : Command::coverGroups(names)) {
        // Restoring takes its content from HEAD, so later groups are checked with inHead set: a
        // name gone from the index but present in HEAD still has to be restored.
        const std::vector<std::string> known = first ? group : stillKnown(repository, group, true);
        first = false;
        if (!known.empty() && !restoreExactly(repository, known)) {
            return false;
        }
    }
    return true;
}

bool GitService::restoreExactly(const Repository& repository, const std::vector<std::string>& names) const
{
    // The run is held back because its own result decides whether it is shown: publishAttempt
    // shows it below, unless the fallback for a branch without commits takes its place.
    const Attempt restored =
        start(requestIn(repository, Command::restore).withFiles(names).exactly().published(Publishing::Held)).finish();
    // On a branch without commits git cannot read HEAD and refuses; there
    // reset takes the names out of the index, and only reset is shown.
    if (!isClean(restored.result) && currentCommit(repository, false).empty()) {
        return isClean(run(requestIn(repository, Command::restoreUnborn).withFiles(names).exactly()));
    }
    publishAttempt(restored, false);
    return isClean(restored.result);
}

// A staged rename is one change of two names: unstaging only its new name
// would leave the old one's deletion staged, unstaging only the old one the
// new file added.
std::vector<std::string> GitService::withRenamePartners(const Repository& repository,
                                                        const std::vector<std::string>& files) const
{
    // When the renames cannot be read, the chosen names go on unchanged and the restore is still
    // tried.
    const auto result = run(repository, Command::stagedRenames, true);
    std::vector<std::string> names = files;
    if (!isClean(result)) {
        return names;
    }
    // Looks in the growing list, not in the files given, so a partner added for one rename is seen
    // when the next is checked.
    const auto has = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const Parsers::StagedRename& rename : Parsers::StagedRenamesParser::parse(result.output.text)) {
        if (rename.index != 'R') {
            continue;
        }
        const bool hasNew = has(rename.newName);
        // Exactly one of the two names must be there. For a rename of "a" to "b", choosing "b"
        // adds "a" and choosing "a" adds "b"; when both were chosen nothing is added, so no name
        // comes twice.
        if (hasNew != has(rename.oldName)) {
            names.push_back(hasNew ? rename.oldName : rename.newName);
        }
    }
    return names;
}

// Hands the groups to git as they are, without the stillKnown check that add and restore make. The
// first group that fails ends the work, and what was discarded before it stays discarded.
bool GitService::discard(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::discard(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return false;
    }
    for (const auto& group : Command::coverGroups(files)) {
        if (!isClean(run(requestIn(repository, Command::discard).withFiles(group).exactly()))) {
            return false;
        }
    }
    return true;
}

void GitService::addAll(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::addAll(const Repository&) const");
    run(repository, Command::addAll, false);
}

void GitService::restoreAll(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::restoreAll(const Repository&) const");
    run(repository, Command::restoreAll, false);
}

bool GitService::commit(const Repository& repository, const std::string& message) const
{
    traceSignature("virtual bool Git::GitService::commit(const Repository&, const string&) const");
    // The message goes to git in a file, so its quotes and line breaks need no quoting on the
    // command line. T: is the Amiga's place for temporary files.
    const std::string messageFile = "T:" + AOS::Dos::Library::UniqueName("commitMessage");
    // Cleared first, so that a value other than zero after a failed write does not stem from an
    // earlier call.
    errno = 0;
    if (!FileUtils::writeNewFile(messageFile, message)) {
        // Saved at once, because deleting the file may change errno before the message is put
        // together.
        const int reason = errno;
        AOS::Dos::Library::DeleteFile(messageFile);
        throw MessageFileError("Could not write the commit message to " + messageFile + ": " +
                               (reason != 0 ? std::strerror(reason) : "unknown reason"));
    }
    // git needs the path in the host's form, not with the Amiga name T:.
    const auto line = Command::fill(Command::commitFile, {Command::text(AOS::Dos::hostPath(messageFile))});
    const auto result = run(repository, line, false);
    // git reads the file during the run, so it can go only now; it is deleted whether the commit
    // was made or not.
    AOS::Dos::Library::DeleteFile(messageFile);
    // "[branch hash] subject": the commit is made, whatever its hooks say
    // after it.
    return isDone(result) && StringUtils::startsWith(result.output.text, "[");
}

bool GitService::undoLastCommit(const Repository& repository)
{
    traceSignature("virtual bool Git::GitService::undoLastCommit(const Repository&)");
    const auto result = run(repository, Command::undoLastCommit, false);
    // Success here is a clean run that printed nothing: any output counts as a failure, even from
    // a clean run.
    return isClean(result) && result.output.text.empty();
}

// Checking out a commit leaves HEAD detached, after which getCurrentBranch gives an empty string.
void GitService::checkoutCommit(const Repository& repository, const std::string& commit) const
{
    traceSignature("virtual void Git::GitService::checkoutCommit(const Repository&, const string&) const");
    if (refuseOption("revision", commit)) {
        return;
    }
    run(repository, Command::fill(Command::checkoutCommit, {Command::text(commit)}), false);
}

}  // namespace Git
