// Working-tree changes and remote transfer of the git service.

#include <string>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"

namespace Git {

void GitService::fetch(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::fetch(const Repository&) const");
    run(repository, Command::fetch, false);
}

void GitService::pull(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::pull(const Repository&) const");
    run(repository, Command::pull, false);
}

void GitService::push(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::push(const Repository&) const");
    run(repository, Command::push, false);
}

void GitService::add(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::add(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return;
    }
    runWithFiles(repository, Command::add, files, false);
}

void GitService::restore(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::restore(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return;
    }
    const auto result = runWithFiles(repository, Command::restore, files, false);
    // On a branch without commits git cannot read HEAD and refuses; there
    // reset takes the names out of the index.
    if (!isClean(result) && currentCommit(repository, false).empty()) {
        runWithFiles(repository, Command::restoreUnborn, files, false);
    }
}

void GitService::discard(const Repository& repository, const std::vector<std::string>& files) const
{
    traceSignature("virtual void Git::GitService::discard(const Repository&, "
                   "const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return;
    }
    runWithFiles(repository, Command::discard, files, false);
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
    const std::string messageFile = "T:" + AOS::Dos::Library::UniqueName("commitMessage");
    if (!FileUtils::writeFile(messageFile, message)) {
        return false;
    }
    const auto line = Command::fill(Command::commitFile, {Command::text(AOS::Dos::hostPath(messageFile))});
    const auto result = run(repository, line, false);
    AOS::Dos::Library::DeleteFile(messageFile);
    return isClean(result) && StringUtils::startsWith(result.output.text, "[");
}

bool GitService::undoLastCommit(const Repository& repository)
{
    traceSignature("virtual bool Git::GitService::undoLastCommit(const Repository&)");
    const auto result = run(repository, Command::undoLastCommit, false);
    return isClean(result) && result.output.text.empty();
}

void GitService::checkoutCommit(const Repository& repository, const std::string& commit) const
{
    traceSignature("virtual void Git::GitService::checkoutCommit(const Repository&, const string&) const");
    if (refuseOption("revision", commit)) {
        return;
    }
    run(repository, Command::fill(Command::checkoutCommit, {Command::text(commit)}), false);
}

}  // namespace Git
