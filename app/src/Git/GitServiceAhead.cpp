// Runs started before an operation asks for them, and the requests of the
// operations that the first window asks.

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Repository.hpp"
#include "Git/AheadRuns.hpp"
#include "Git/Command.hpp"
#include "Git/GitCommandWords.hpp"
#include "Git/GitService.hpp"

namespace Git {

namespace {

bool holds(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The configuration is only read: a value asked, or the whole listed.
bool readsConfiguration(const std::vector<std::string>& words)
{
    const bool asks = holds(words, "--get") || holds(words, "--get-all") || holds(words, "--get-regexp") ||
                      holds(words, "--list") || holds(words, "-l");
    const bool changes = holds(words, "--edit") || holds(words, "-e") || holds(words, "--unset") ||
                         holds(words, "--unset-all") || holds(words, "--add") || holds(words, "--replace-all") ||
                         holds(words, "--rename-section") || holds(words, "--remove-section");
    return asks && !changes;
}

}  // namespace

void GitService::startAhead(const GitRequest& request) const
{
    // Only what reads can wait for its asker: nothing that changes a
    // repository runs before it is asked for.
    if (ahead == nullptr || !readsOnly(request)) {
        return;
    }
    // The same request asked twice gets the same answer: git runs once.
    if (ahead->share(request)) {
        return;
    }
    GitRequest held = request;
    held.publishing = Publishing::Held;
    ahead->add(request, startHere(held));
}

// A short list of what the program asks: a request not known here counts
// as one that changes the repository.
bool GitService::readsOnly(const GitRequest& request)
{
    if (request.environment != GitEnvironment::Program) {
        // git starts the user's editor: what it saves is the user's.
        return false;
    }
    const std::vector<std::string> words = gitCommandWords(request.line);
    if (words.empty()) {
        return false;
    }
    const std::string& command = words.front();
    const std::string second = words.size() > 1 ? words[1] : std::string();
    if (command == "version" || command == "help" || command == "status" || command == "log" ||
        command == "rev-parse" || command == "rev-list" || command == "for-each-ref" || command == "diff" ||
        command == "diff-tree" || command == "ls-files" || command == "ls-tree") {
        return true;
    }
    if (command == "remote") {
        return words.size() == 1 || second == "--verbose" || second == "-v" || second == "get-url";
    }
    if (command == "stash") {
        return second == "list" || second == "show";
    }
    if (command == "branch") {
        return words.size() == 2 && second == "--show-current";
    }
    if (command == "config") {
        return readsConfiguration(words);
    }
    return false;
}

GitRequest GitService::remoteNamesRequest(const Repository& repository)
{
    return requestIn(repository, Command::remote).quietly();
}

GitRequest GitService::statusRequest(const Repository& repository)
{
    return requestIn(repository, Command::status).quietly();
}

GitRequest GitService::stashesCountRequest(const Repository& repository)
{
    return requestIn(repository, Command::stashesCount).quietly();
}

GitRequest GitService::stashListRequest(const Repository& repository)
{
    return requestIn(repository, Command::stashList).quietly();
}

GitRequest GitService::currentCommitRequest(const Repository& repository, bool shortForm)
{
    const auto line = Command::fill(Command::revParseHead, {Command::own(shortForm ? "--short" : "")});
    return requestIn(repository, line).published(Publishing::LineFirst);
}

}  // namespace Git
