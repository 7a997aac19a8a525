#include "dos/shell/HostProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/SpawnScopes.h"
#include "dos/shell/FoundPrograms.h"
#include "launch/GlOffEnvironment.h"

namespace standin::shell {

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string_view nameOf(std::string_view entry)
{
    return entry.substr(0, entry.find('='));
}

// Whether a name is among names or starts with one of prefixes.
bool namedIn(std::string_view name, const std::vector<std::string_view>& names,
             const std::vector<std::string_view>& prefixes)
{
    return std::find(names.begin(), names.end(), name) != names.end() ||
           std::any_of(prefixes.begin(), prefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// The first executable file of that name in PATH's directories (an empty
// one standing for the current directory).
std::string lookAlong(const std::string& name, const std::string& path)
{
    const std::string_view directories = path;
    std::size_t begin = 0;
    while (begin <= directories.size()) {
        std::size_t end = directories.find(':', begin);
        if (end == std::string_view::npos) {
            end = directories.size();
        }
        std::string directory(directories.substr(begin, end - begin));
        if (directory.empty()) {
            directory = ".";
        }
        const std::string candidate = directory + "/" + name;
        if (isExecutableFile(candidate)) {
            return candidate;
        }
        begin = end + 1;
    }
    return {};
}

FoundPrograms& foundPrograms()
{
    // Never destroyed: a command started with "run" may still start a
    // program while the process exits.
    static FoundPrograms* const found = new FoundPrograms(lookAlong, isExecutableFile);
    return *found;
}

}  // namespace

std::string findProgram(const std::string& name)
{
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        return isExecutableFile(name) ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    // A relative directory on PATH names another one wherever the process
    // moves: such a PATH is looked along every time.
    const std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    bool relative = false;
    for (std::size_t begin = 0; begin <= directories.size() && !relative;) {
        const std::size_t end = std::min(directories.find(':', begin), directories.size());
        relative = end == begin || directories[begin] != '/';
        begin = end + 1;
    }
    return relative ? lookAlong(name, directories) : foundPrograms().find(name, directories);
}

// The command's variables (SYS_HostVariables) apply in turn: "NAME=value"
// takes the place of NAME, "NAME" removes it, "NAME*" removes every variable
// whose name starts with NAME. In one pass from the last: an entry stays
// unless a variable after it sets or removes its name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& variables)
{
    std::vector<std::string_view> laterNames;
    std::vector<std::string_view> laterPrefixes;
    std::vector<const std::string*> keptSettings;  // the last first
    for (auto variable = variables.rbegin(); variable != variables.rend(); ++variable) {
        const std::string_view name = nameOf(*variable);
        if (name.size() < variable->size()) {
            if (!namedIn(name, laterNames, laterPrefixes)) {
                keptSettings.push_back(&*variable);
            }
            laterNames.push_back(name);
        } else if (name.ends_with('*')) {
            laterPrefixes.push_back(name.substr(0, name.size() - 1));
        } else {
            laterNames.push_back(name);
        }
    }
    std::vector<std::string> environment;
    for (std::string& entry : sim::GlOffEnvironment::asReceived()) {
        if (!namedIn(nameOf(entry), laterNames, laterPrefixes)) {
            environment.push_back(std::move(entry));
        }
    }
    for (auto setting = keptSettings.rbegin(); setting != keptSettings.rend(); ++setting) {
        environment.push_back(**setting);
    }
    return environment;
}

pid_t spawnProgram(const SpawnRequest& request, std::string& error, const std::vector<std::string>& variables)
{
    spawn::FileActions actions;
    // The standard streams; a stream without a descriptor reads or writes
    // /dev/null. Every other descriptor of ours is close-on-exec.
    const int streams[3] = {request.input, request.output, request.error};
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0) {
            ::posix_spawn_file_actions_adddup2(actions.get(), streams[target], target);
        } else {
            ::posix_spawn_file_actions_addopen(actions.get(), target, "/dev/null",
                                               target == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    // A held drawer is entered itself: its name may lead elsewhere by now.
    if (request.directoryDescriptor >= 0) {
        ::posix_spawn_file_actions_addfchdir_np(actions.get(), request.directoryDescriptor);
    } else if (!request.directory.empty()) {
        ::posix_spawn_file_actions_addchdir_np(actions.get(), request.directory.c_str());
    }

    spawn::Attributes attributes;
    attributes.newSessionWithDefaultSignals();

    std::vector<char*> argv = spawn::pointersTo(request.arguments);
    const std::vector<std::string> environment = childEnvironment(variables);
    std::vector<char*> envp = spawn::pointersTo(environment);

    pid_t pid = -1;
    const int status = ::posix_spawn(&pid, request.program.c_str(), actions.get(), attributes.get(),
                                     argv.data(), envp.data());
    if (status != 0) {
        error = std::strerror(status);
        return -1;
    }
    return pid;
}

ProgramEnd waitProgramEnd(pid_t pid)
{
    ProgramEnd end;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return end;
        }
    }
    if (WIFEXITED(status)) {
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

int waitProgram(pid_t pid)
{
    return waitProgramEnd(pid).code;
}

std::string signalNote(const std::string& name, int signal)
{
    const char* description = ::strsignal(signal);
    return name + " ended by signal " + std::to_string(signal) + " (" +
           (description != nullptr ? description : "unknown") + ")";
}

}  // namespace standin::shell
