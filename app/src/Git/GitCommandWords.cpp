#include "Git/GitCommandWords.hpp"

#include <set>

#include "AOS/Dos/CommandWords.hpp"

namespace Git {

namespace {

// git's own options that take the next word as their value.
bool takesValue(const std::string& option)
{
    static const std::set<std::string> options = {"-c", "-C", "--git-dir", "--work-tree", "--namespace",
                                                  "--config-env", "--super-prefix"};
    return options.count(option) != 0;
}

}  // namespace

std::vector<std::string> gitCommandWords(const std::string& commandLine)
{
    const auto commands = AOS::Dos::commandWords(commandLine);
    if (commands.empty()) {
        return {};
    }
    const std::vector<std::string>& words = commands.front();
    std::size_t at = 0;
    // "run git": a command the shell leaves running.
    if (at < words.size() && words[at] == "run") {
        ++at;
    }
    if (at >= words.size() || words[at] != "git") {
        return {};
    }
    ++at;
    while (at < words.size() && words[at].starts_with('-')) {
        at += takesValue(words[at]) ? 2 : 1;
    }
    if (at >= words.size()) {
        return {};
    }
    return {words.begin() + static_cast<std::ptrdiff_t>(at), words.end()};
}

}  // namespace Git
