#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "AOS/Dos/HostPath.hpp"

#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"

namespace Git {

namespace {

const std::string notARepository = "fatal: not a git repository";

// Whether the repository's own configuration may name a working tree
// elsewhere (core.worktree): read as text, no git run for every status.
// A ".git" file (a submodule's, a linked working tree's) names a working
// tree that is its drawer.
bool mayWorkElsewhere(const Repository& repository)
{
    std::string config;
    if (!FileUtils::readFile(config, FileUtils::addPathSeparator(repository.path) + ".git/config", 1 << 20, "")) {
        return false;
    }
    std::transform(config.begin(), config.end(), config.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return config.find("worktree") != std::string::npos;
}

}  // namespace

// The status's names are relative to git's top of the working tree, and the
// program takes them in the drawer: a repository whose working tree lies
// elsewhere is refused.
std::string GitService::elsewhereTopLevel(const Repository& repository) const
{
    if (!mayWorkElsewhere(repository)) {
        return {};
    }
    const auto result = run(requestIn(repository, Command::showTopLevel).published(Publishing::Held));
    std::string topLevel = result.output.text;
    if (topLevel.ends_with('\n')) {
        topLevel.pop_back();
    }
    if (!isClean(result) || topLevel.empty()) {
        return {};
    }
    std::error_code error;
    if (std::filesystem::equivalent(AOS::Dos::hostPath(repository.path), topLevel, error)) {
        return {};
    }
    return "the drawer is not the top of git's working tree (core.worktree names another): git works in " +
           topLevel + ", whose files the program would take in the drawer";
}

// git, confined to the drawer, finds no repository there; git left free
// tells whether the drawer lies inside another repository's working tree.
std::string GitService::outsideTopLevel(const Repository& repository, const AOS::Dos::ExecutionResult& failed) const
{
    if (!StringUtils::startsWith(failureLine(failed), notARepository)) {
        return {};
    }
    // Unpublished, and unconfined: it only reads where git would work.
    GitRequest request = requestIn(repository, Command::showTopLevel);
    request.confined = false;
    const auto result = run(request.published(Publishing::Held));
    if (!isClean(result)) {
        return {};
    }
    // One line: the path as it is, blanks and all.
    std::string topLevel = result.output.text;
    if (topLevel.ends_with('\n')) {
        topLevel.pop_back();
    }
    if (topLevel.empty()) {
        return {};
    }
    return "the drawer is not the top level of a repository: git works in " + topLevel;
}

CurrentStatus GitService::getStatus(const Repository& repository) const
{
    traceSignature("virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const");
    auto result = run(statusRequest(repository));
    if (!isClean(result)) {
        CurrentStatus failed;
        failed.error = outsideTopLevel(repository, result);
        if (failed.error.empty()) {
            failed.error = failureLine(result);
        }
        if (failed.error.empty()) {
            failed.error = "git status failed";
        }
        return failed;
    }
    if (isSilent(result)) {
        CurrentStatus none;
        none.drawer = result.drawer;
        return none;
    }
    if (std::string elsewhere = elsewhereTopLevel(repository); !elsewhere.empty()) {
        publishRefusal("Not read: " + elsewhere + ".");
        CurrentStatus refused;
        refused.error = std::move(elsewhere);
        return refused;
    }
    // git's output becomes the files' text: the names are not copied.
    CurrentStatus status = parseTraced([&](std::ostream* trace) {
        return Parsers::StatusParser::parse(std::move(result.output.text), trace);
    });
    status.drawer = result.drawer;
    return status;
}

}  // namespace Git
