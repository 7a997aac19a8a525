#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Git {

// How a git run shows in the output log.
enum class Publishing {
    // The command line as git starts, its result once it has ended.
    Whole,
    // The command line as git starts; what its result shows is the caller's
    // choice (GitService::publishResult).
    LineFirst,
    // Nothing: the caller shows the finished attempt with
    // GitService::publishAttempt, or never (a first try that a fallback may
    // stand in for, a question of the program's own).
    Held,
};

// Whose environment git runs in.
enum class GitEnvironment {
    // The program's (GitService::commandEnvironment), with the settings that
    // fix git's output on the line run.
    Program,
    // The user's as the program received it (GitService::userEnvironment),
    // the line run as shown: for a git that starts the user's editor, which
    // gets git's environment.
    User,
};

// One git run, as the runner (GitService::start and run) takes it.
struct GitRequest {
    // The command line as the output log shows it; with files, it ends in
    // the template's "-- {}" for them.
    std::string line;
    // The drawer git runs in (a platform path).
    std::string drawer = "PROGDIR:";
    // git looks for no repository above the drawer.
    bool confined = false;
    // The file names for the line's closing "-- {}".
    std::optional<std::vector<std::string>> files;
    // The names reach their own paths only, never what lies under them:
    // git gets them as Command::exactPathspecs, the output log as given.
    bool exactPaths = false;
    // Of those names, the ones git gets literally alone: nothing lies under
    // them that the command could reach.
    std::set<std::string> nothingUnder;
    // Without files: the line git runs in place of the line shown, its names
    // already exact pathspecs (Command::fillExact).
    std::string exactLine;
    // "NAME=value" (or "NAME", removed) over the environment, applied last.
    std::vector<std::string> variables;
    GitEnvironment environment = GitEnvironment::Program;
    // An exit code that answers rather than fails (0: none).
    int answerCode = 0;
    // The beginnings of git's error lines on its error stream.
    std::vector<std::string> errorPrefixes{"fatal:", "error:"};
    Publishing publishing = Publishing::Whole;
    // Whole: git's plain output is not shown.
    bool quiet = false;

    // The same run in every respect (a run started ahead answers only the
    // very request it was started for).
    bool operator==(const GitRequest&) const = default;

    GitRequest& withFiles(std::vector<std::string> names)
    {
        files = std::move(names);
        return *this;
    }
    // The files (or, without files, the line given) run as exact paths.
    GitRequest& exactly(std::string lineRun = {})
    {
        exactPaths = true;
        exactLine = std::move(lineRun);
        return *this;
    }
    GitRequest& quietly()
    {
        quiet = true;
        return *this;
    }
    GitRequest& answering(int code)
    {
        answerCode = code;
        return *this;
    }
    GitRequest& published(Publishing how)
    {
        publishing = how;
        return *this;
    }
};

}  // namespace Git
