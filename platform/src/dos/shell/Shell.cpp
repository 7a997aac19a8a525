#include "dos/shell/Shell.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dos/dosextens.h>
#include <proto/dos.h>

#include "dos/DosInternal.h"
#include "dos/shell/HostProcess.h"
#include "dos/shell/OpenDrawer.h"
#include "dos/shell/ProcessGroup.h"
#include "dos/shell/RunningPrograms.h"
#include "dos/shell/StandardPrograms.h"
#include "exec/TaskRecord.h"
#include "exec/Tasks.h"

namespace standin::shell {

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Registered {
    Builtin run;
    BuiltinKind kind = BuiltinKind::Plain;
};

struct Builtins {
    std::mutex mutex;
    std::map<std::string, Registered> commands;
};

Builtins& builtins()
{
    // Never destroyed: a command started with "run" may still look a name
    // up while the process exits.
    static Builtins* table = [] {
        auto* made = new Builtins;
        made->commands["open"] = {openDrawer, BuiltinKind::Plain};
        for (const StandardProgram& program : standardPrograms()) {
            made->commands[lowerCase(program.name)] = {program.run, BuiltinKind::Starter};
        }
        return made;
    }();
    return *table;
}

// The built-in of that name (case ignored); an empty one when there is none.
Registered builtinNamed(const std::string& name)
{
    auto& table = builtins();
    std::lock_guard lock(table.mutex);
    const auto found = table.commands.find(lowerCase(name));
    return found != table.commands.end() ? found->second : Registered{};
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// How long the streams are still read after the program has ended: a
// descendant that keeps them open must not hold the caller forever.
constexpr int DrainAfterExitMs = 250;

constexpr int PipeCapacity = 1 << 20;

// How often a quiet watch looks at its group, and how long a group it ends
// has to go after SIGTERM.
constexpr int QuietLookMs = 1000;
constexpr int QuietEndGraceMs = 2000;

std::string quietNote(const std::string& name, int seconds)
{
    return name + " ended: nothing moved on its connection for " + std::to_string(seconds) + " seconds";
}

// Waits until the program has ended, leaving it to be reaped.
void waitUntilEnded(pid_t pid)
{
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

// A program's output or error stream that is pumped into a shell stream.
struct Pump {
    Descriptor readEnd;
    Stream* target = nullptr;
    bool open = false;
};

}  // namespace

// A host program started and not yet waited for: the read ends of its
// streams' pipes, and its count among the running programs.
struct StartedHost {
    StartedHost() = default;
    StartedHost(const StartedHost&) = delete;
    StartedHost& operator=(const StartedHost&) = delete;
    ~StartedHost()
    {
        for (const int fd : readEnds) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    std::string name;
    pid_t pid = -1;
    int readEnds[2] = {-1, -1};  // -1: that stream is not pumped
    Stream* targets[2] = {nullptr, nullptr};
    std::optional<RunningProgram> counted;
};

namespace {

// Starts the program with the context's streams. Null when it could not be
// started, its reason written and failure set to its return code.
StartedHostPointer startHost(const std::string& program, const std::vector<std::string>& arguments,
                             const Context& context, int& failure)
{
    // Held until the program is counted: an ending either sees it or it
    // does not start.
    const ProgramStart gate;
    if (!gate.allowed()) {
        writeText(errorStream(context), arguments.front() + ": not started: the program is ending\n");
        failure = ReturnFail;
        return nullptr;
    }
    StartedHostPointer started(new StartedHost);
    SpawnRequest request;
    request.program = program;
    request.arguments = arguments;
    request.directory = context.directory;
    request.directoryDescriptor = context.directoryDescriptor;
    const std::string& name = arguments.front();
    Stream* const output = context.output;
    Stream* const error = context.error;
    Stream* const input = context.input;

    std::vector<Descriptor> childEnds;
    Pump pumps[2];
    Stream* const targets[2] = {output, error};
    int* const slots[2] = {&request.output, &request.error};
    for (int i = 0; i < 2; ++i) {
        Stream* target = targets[i];
        if (target == nullptr) {
            continue;
        }
        if (const int fd = target->hostDescriptor(); fd >= 0) {
            *slots[i] = fd;
            continue;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            writeText(errorStream(context), name + ": " + std::strerror(errno) + "\n");
            failure = ReturnFail;
            return nullptr;
        }
        // Room for a long output's next megabyte: the program writes on
        // while the pump hands the last read on, instead of waiting for it
        // at every 64 KB (best effort; the system may allow less).
        ::fcntl(ends[0], F_SETPIPE_SZ, PipeCapacity);
        pumps[i].readEnd = Descriptor(ends[0]);
        pumps[i].target = target;
        pumps[i].open = true;
        *slots[i] = ends[1];
        childEnds.emplace_back(ends[1]);
    }
    if (input != nullptr) {
        request.input = input->hostDescriptor();
    }

    std::string reason;
    const pid_t pid = spawnProgram(request, reason, context.variables);
    childEnds.clear();  // only the program writes into the pipes now
    if (pid < 0) {
        writeText(errorStream(context), name + ": " + reason + "\n");
        failure = ReturnFail;
        return nullptr;
    }
    started->name = name;
    started->pid = pid;
    for (int i = 0; i < 2; ++i) {
        if (pumps[i].open) {
            started->readEnds[i] = pumps[i].readEnd.release();
            started->targets[i] = pumps[i].target;
        }
    }
    // Ends with the program unless it is to go on by itself; counted until
    // its end has been seen, before its number is given back.
    if (!context.background) {
        started->counted.emplace(pid);
    }
    return started;
}

// Pumps the started program's streams into the context's until it has
// ended; its return code.
int finishHost(StartedHost& started, const Context& context)
{
    const pid_t pid = started.pid;
    const std::string name = started.name;
    Pump pumps[2];
    for (int i = 0; i < 2; ++i) {
        if (started.readEnds[i] >= 0) {
            pumps[i].readEnd = Descriptor(std::exchange(started.readEnds[i], -1));
            pumps[i].target = started.targets[i];
            pumps[i].open = true;
        }
    }
    QuietWatch quiet(pid, context.quiet);
    bool endedQuiet = false;
    // Tells when the program has ended, even while a descendant keeps its
    // streams open.
    Descriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    bool exited = false;
    char buffer[65536];
    while (pumps[0].open || pumps[1].open) {
        std::vector<pollfd> watched;
        std::vector<int> which;
        for (int i = 0; i < 2; ++i) {
            if (pumps[i].open) {
                watched.push_back({pumps[i].readEnd.get(), POLLIN, 0});
                which.push_back(i);
            }
        }
        if (!exited && exitWatch.get() >= 0) {
            watched.push_back({exitWatch.get(), POLLIN, 0});
            which.push_back(-1);
        }
        const bool watching = !exited && !endedQuiet && quiet.active();
        const int ready =
            ::poll(watched.data(), watched.size(), exited ? DrainAfterExitMs : watching ? QuietLookMs : -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watching && quiet.quietTooLong()) {
            endedQuiet = true;
            endGroup(pid, QuietEndGraceMs);
        }
        if (ready == 0) {
            if (exited) {
                break;  // ended, and the streams stayed silent
            }
            continue;
        }
        for (std::size_t w = 0; w < watched.size(); ++w) {
            if (watched[w].revents == 0) {
                continue;
            }
            if (which[w] < 0) {
                exited = true;
                continue;
            }
            Pump& pump = pumps[which[w]];
            const ssize_t count = ::read(pump.readEnd.get(), buffer, sizeof buffer);
            if (count > 0) {
                pump.target->write(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                pump.open = false;
            }
        }
    }
    waitUntilEnded(pid);
    started.counted.reset();
    const ProgramEnd end = waitProgramEnd(pid);
    started.pid = -1;  // reaped
    if (endedQuiet) {
        if (context.quiet.ended != nullptr) {
            *context.quiet.ended = 1;
        }
        writeText(errorStream(context), quietNote(name, quiet.seconds()) + "\n");
        return ReturnFail;
    }
    if (end.signal != 0) {
        // The return code alone cannot tell a crash or a kill from a refusal.
        writeText(context.output, signalNote(name, end.signal) + "\n");
    }
    return end.code;
}

}  // namespace

void StartedHostDeleter::operator()(StartedHost* started) const
{
    if (started != nullptr && started->pid > 0) {
        // Never waited for (no thread could be had to wait for it): it
        // ends with its group, after the grace git needs to take its lock
        // files away, and is reaped.
        endGroup(started->pid, EndGraceMs);
        started->counted.reset();
        waitProgramEnd(started->pid);
    }
    delete started;
}

int runHostProgram(const std::string& program, const std::vector<std::string>& arguments, const Context& context)
{
    int failure = ReturnFail;
    const StartedHostPointer started = startHost(program, arguments, context, failure);
    if (!started) {
        return failure;
    }
    return finishHost(*started, context);
}

namespace {

bool isReserved(const std::string& name)
{
    static const char* const reserved[] = {"newshell", "open"};
    return std::any_of(std::begin(reserved), std::end(reserved),
                       [&](const char* r) { return name == r; });
}

// The host program a command name stands for ("" when there is none): a
// name with ":" or "/" is a path; "newshell" and "open" never name one.
std::string hostProgramFor(const std::string& name, const Context& context)
{
    if (isReserved(lowerCase(name))) {
        return {};
    }
    return name.find_first_of(":/") != std::string::npos
               ? findProgram(context.environment->hostPath(name, context.directory))
               : findProgram(name);
}

// "run [DETACH] command": the command in a background process of its own (a
// CLI whose background flag is set, its streams on NIL: unless redirected, in
// the command's directory); returns at once. A starter, and a command that
// cannot be found, run here instead (Shell.h), so that their failures reach
// the caller.
int runBuiltin(const CommandLine& command, const Context& context)
{
    CommandLine background = command;
    background.words.erase(background.words.begin());
    if (background.words.size() > 1 && lowerCase(background.words.front()) == "detach") {
        background.words.erase(background.words.begin());
    }
    if (background.words.empty()) {
        return ReturnOk;
    }
    const std::string& name = background.words.front();
    const Registered builtin = builtinNamed(name);
    if (builtin.kind == BuiltinKind::Starter || (!builtin.run && hostProgramFor(name, context).empty())) {
        Context here = context;
        here.detached = true;
        return runCommand(background, here);
    }
    Context detached;
    detached.directory = context.directory;
    detached.environment = context.environment;
    detached.variables = context.variables;
    detached.quiet = context.quiet;
    // It outlives the command, and so the flag its caller reads.
    detached.quiet.ended = nullptr;
    detached.background = true;
    try {
        standin::exec::startProcess(
            "Background CLI",
            [background = std::move(background), detached = std::move(detached)]() {
                runCommand(background, detached);
            },
            true, true,
            [&](Process* process) {
                auto* cli = standin::exec::giveCli(process);
                cli->cli_Background = DOSTRUE;
                cli->cli_Interactive = DOSFALSE;
                auto* record = standin::exec::recordOf(&process->pr_Task);
                process->pr_CIS = Open("NIL:", MODE_OLDFILE);
                process->pr_COS = Open("NIL:", MODE_NEWFILE);
                process->pr_CES = 0;
                record->closeInput = record->closeOutput = true;
                const std::string directory =
                    context.directory.empty() ? dos::currentDirectoryHostPath() : context.directory;
                process->pr_CurrentDir = dos::makeLock(directory);
                record->ownsCurrentDir = true;
            });
    } catch (const std::exception& e) {
        writeText(errorStream(context), "run: " + std::string(e.what()) + "\n");
        writeText(context.output, "run failed returncode " + std::to_string(ReturnFail) + "\n");
        return ReturnFail;
    }
    return ReturnOk;
}

}  // namespace

bool startsHostProgram(const CommandLine& command, const Context& context)
{
    const std::vector<std::string>& words = command.words;
    std::size_t first = 0;
    if (!words.empty() && lowerCase(words.front()) == "run") {
        first = words.size() > 2 && lowerCase(words[1]) == "detach" ? 2 : 1;
    }
    if (first >= words.size()) {
        return false;
    }
    const std::string& name = words[first];
    return !builtinNamed(name).run && !hostProgramFor(name, context).empty();
}

void writeText(Stream* stream, const std::string& text)
{
    if (stream != nullptr && !text.empty()) {
        stream->write(text.data(), text.size());
    }
}

Stream* errorStream(const Context& context)
{
    return context.error != nullptr ? context.error : context.output;
}

void registerBuiltin(const std::string& name, Builtin builtin, BuiltinKind kind)
{
    auto& table = builtins();
    std::lock_guard lock(table.mutex);
    table.commands[lowerCase(name)] = {std::move(builtin), kind};
}

namespace {

// The shell's line after a command that failed (return code 10 or more),
// on the command's own output; the code.
int notedFailure(const std::string& name, int code, const Context& context)
{
    if (code >= ReturnError) {
        writeText(context.output, name + " failed returncode " + std::to_string(code) + "\n");
    }
    return code;
}

}  // namespace

int runCommand(const CommandLine& command, const Context& context)
{
    const std::string& name = command.words.front();
    if (lowerCase(name) == "run") {
        // Its redirections belong to the command it starts.
        return runBuiltin(command, context);
    }

    std::unique_ptr<Stream> redirectedInput;
    std::unique_ptr<Stream> redirectedOutput;
    if (command.input) {
        redirectedInput = context.environment->open(*command.input, OpenMode::Read, context.directory);
        if (!redirectedInput) {
            writeText(context.output, "Unable to open redirection file \"" + *command.input + "\"\n" + name +
                                          " failed returncode " + std::to_string(ReturnFail) + "\n");
            return ReturnFail;
        }
    }
    if (command.output) {
        redirectedOutput = context.environment->open(
            *command.output, command.appendOutput ? OpenMode::Append : OpenMode::Write, context.directory);
        if (!redirectedOutput) {
            writeText(context.output, "Unable to open redirection file \"" + *command.output + "\"\n" + name +
                                          " failed returncode " + std::to_string(ReturnFail) + "\n");
            return ReturnFail;
        }
    }
    Context own = context;
    if (redirectedInput) {
        own.input = redirectedInput.get();
    }
    if (redirectedOutput) {
        own.output = redirectedOutput.get();
    }

    int code = ReturnOk;
    if (const Registered builtin = builtinNamed(name); builtin.run) {
        code = builtin.run(command, own);
    } else if (const std::string program = hostProgramFor(name, context); !program.empty()) {
        // Its error stream stays the caller's when only the output is redirected.
        code = runHostProgram(program, command.words, own);
    } else {
        writeText(errorStream(context), name + ": Unknown command\n");
        code = ReturnFail;
    }
    return notedFailure(name, code, context);
}

StartedCommand startSimpleCommand(const std::string& text, const Context& context)
{
    StartedCommand command;
    const ParsedLines lines = parseCommandLines(text);
    if (!lines.error.empty() || lines.commands.size() != 1) {
        return command;
    }
    const CommandLine& line = lines.commands.front();
    if (line.input || line.output || line.words.empty()) {
        return command;
    }
    const std::string& name = line.words.front();
    if (lowerCase(name) == "run" || builtinNamed(name).run) {
        return command;
    }
    const std::string program = hostProgramFor(name, context);
    if (program.empty()) {
        return command;
    }
    command.taken = true;
    command.name = name;
    command.started = startHost(program, line.words, context, command.failure);
    return command;
}

int finishSimpleCommand(StartedCommand& command, const Context& context)
{
    int code = command.failure;
    if (command.started) {
        code = finishHost(*command.started, context);
        command.started.reset();
    }
    return notedFailure(command.name, code, context);
}

int runText(const std::string& text, const Context& context)
{
    const ParsedLines lines = parseCommandLines(text);
    if (!lines.error.empty()) {
        const std::string name = firstWordOf(text);
        writeText(context.output, name + ": " + lines.error + "\n" + name + " failed returncode " +
                                      std::to_string(ReturnFail) + "\n");
        return ReturnFail;
    }
    int code = ReturnOk;
    for (const auto& command : lines.commands) {
        code = runCommand(command, context);
    }
    return code;
}

}  // namespace standin::shell
