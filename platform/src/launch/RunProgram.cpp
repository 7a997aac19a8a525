// Whole-program runs: the test forks; the child takes the run's environment,
// directories and script, runs the start-up and the program's main, and
// exits with main's return code, so that the program's static destructors
// run. Its standard streams go to pipes that the parent drains together;
// the protocol errors and failed checks follow through a third pipe,
// written at exit after the program's own statics are gone; failed checks
// go as they are recorded, so that a run that hangs still tells them. A
// run past its deadline is reported with its threads' stacks and killed.

#include <standin/program.h>

#include <chrono>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dos/dos.h>
#include <standin/children.h>
#include <standin/dos.h>

#include "desktop/Desktop.h"
#include "launch/GlOffEnvironment.h"
#include "launch/ProgramStart.h"
#include "mui/Script.h"
#include "render/Measure.h"

// LeakSanitizer's, when the build has it.
extern "C" void __lsan_register_root_region(const void *begin, size_t size) __attribute__((weak));

namespace sim {

namespace {

// Records as "<length>:<bytes>" fields.
void putField(std::string &out, const std::string &field)
{
    out += std::to_string(field.size()) + ":" + field;
}

bool takeField(const std::string &in, size_t &at, std::string &field)
{
    const size_t colon = in.find(':', at);
    if (colon == std::string::npos) {
        return false;
    }
    const size_t length = std::strtoul(in.substr(at, colon - at).c_str(), nullptr, 10);
    if (colon + 1 + length > in.size()) {
        return false;
    }
    field = in.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

int resultDescriptor = -1;

void writeAll(const std::string &out)
{
    for (size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(resultDescriptor, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
}

void writeFailedCheck(const std::string &failure)
{
    std::string out = "C";
    putField(out, failure);
    writeAll(out);
}

void writeResults()
{
    std::string out;
    for (const ProtocolError &error : errors()) {
        out += "E";
        putField(out, error.kind);
        putField(out, error.message);
    }
    writeAll(out);
    ::close(resultDescriptor);
}

void readResults(const std::string &in, ProgramResult &result)
{
    size_t at = 0;
    while (at < in.size()) {
        const char kind = in[at++];
        std::string first;
        if (!takeField(in, at, first)) {
            return;
        }
        if (kind == 'E') {
            std::string message;
            if (!takeField(in, at, message)) {
                return;
            }
            result.protocolErrors.push_back({first, message, nullptr});
        } else {
            result.failedChecks.push_back(first);
        }
    }
}

// LeakSanitizer's note, in a run forked from a test process that had other
// threads (pools and loaders left by earlier tests of the same process),
// that it could not stop those threads for its check: the run does not
// have them. It is no output of the program's; the blocks only those
// threads held are named in scripts/lsan.supp.
void dropUnstoppedThreadNotes(std::string &text)
{
    if (!__lsan_register_root_region) {
        return;
    }
    // "==PID==Running thread TID was not suspended. False leaks are
    // possible.\n", which may follow output that ended without a newline.
    static constexpr std::string_view Middle = "==Running thread ";
    static constexpr std::string_view End = " was not suspended. False leaks are possible.\n";
    const auto digitsEnd = [&](std::size_t at) {
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at;
    };
    for (std::size_t found = text.find(Middle); found != std::string::npos; found = text.find(Middle, found)) {
        std::size_t begin = found;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
        const std::size_t tidEnd = digitsEnd(found + Middle.size());
        if (begin >= 2 && begin < found && text.compare(begin - 2, 2, "==") == 0 &&
            tidEnd > found + Middle.size() && text.compare(tidEnd, End.size(), End) == 0) {
            text.erase(begin - 2, tidEnd + End.size() - (begin - 2));
            found = begin - 2;
        } else {
            found += Middle.size();
        }
    }
}

// A run forked from a thread other than the test's main one (a desktop run)
// has lost the main thread, but not its stack: what the test holds there
// is no leak of the run's.
void keepMainStackAsLeakRoot()
{
    if (!__lsan_register_root_region) {
        return;
    }
    std::FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps) {
        return;
    }
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        if (std::strstr(line, "[stack]") && std::sscanf(line, "%lx-%lx", &begin, &end) == 2) {
            __lsan_register_root_region(reinterpret_cast<const void *>(begin), end - begin);
        }
    }
    std::fclose(maps);
}

void replaceEnvironment(const ProgramOptions &options)
{
    std::map<std::string, std::string> environment = options.environment;
    environment.erase("QUILLMERE_WORKBENCH");
    environment.erase("QUILLMERE_TOOLTYPES");
    if (options.toolTypes) {
        environment["QUILLMERE_WORKBENCH"] = "1";
        if (!options.toolTypes->empty()) {
            std::string joined;
            for (const std::string &toolType : *options.toolTypes) {
                joined += toolType + "\n";
            }
            environment["QUILLMERE_TOOLTYPES"] = joined;
        }
    }
    if (!options.programDir.empty()) {
        environment["QUILLMERE_PROGRAM_DIR"] = options.programDir;
    }
    // A test's run never reaches a display it did not start itself.
    environment.erase("WAYLAND_DISPLAY");
    environment.erase("DISPLAY");
    if (options.desktopDisplay) {
        environment["DISPLAY"] = *options.desktopDisplay;
        for (const auto &[name, value] : desktopRunSettings()) {
            environment[name] = value;  // over what the test's shell holds
        }
    }
    clearenv();
    for (const auto &[name, value] : environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    // The run receives this environment: its settings are made anew.
    GlOffEnvironment::prepare();
}

// The program's start with its arguments; they are gone when it returns,
// before the exit's leak check.
int startWithArguments(const ProgramOptions &options, ProgramMain main, const std::string &programName)
{
    std::string name = programName;
    std::vector<char *> argv{name.data()};
    std::vector<std::string> args = options.args;
    for (std::string &arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    try {
        return standin::launch::startProgram(static_cast<int>(args.size() + 1), argv.data(), main);
    } catch (const std::exception &error) {
        std::cerr << "uncaught exception: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "uncaught exception" << std::endl;
    }
    return RETURN_FAIL;
}

[[noreturn]] void runChild(const ProgramOptions &options, Script *script, const std::string *scriptText,
                           ProgramMain main, const std::string &programName, int out, int err, int results)
{
    // The runner's gdb attaches past the deadline, also where only a
    // process's ancestors may.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    keepMainStackAsLeakRoot();
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    resultDescriptor = results;

    replaceEnvironment(options);
    if (options.currentDirectory && ::chdir(options.currentDirectory->c_str()) != 0) {
        std::cerr << "cannot enter " << *options.currentDirectory << ": " << std::strerror(errno) << std::endl;
        std::_Exit(RETURN_FAIL);
    }
    if (!options.programDir.empty()) {
        standin::setProgramDirectory(options.programDir);
    }
    if (options.temporaryDirectory) {
        standin::setTemporaryDirectory(*options.temporaryDirectory);
    }

    // Whole-program runs stay headless whatever the environment holds (a
    // developer's display never gets a test's windows), unless the test
    // hands the run a server of its own.
    standin::desktop::setMode(options.desktopDisplay ? standin::desktop::Mode::Display
                                                     : standin::desktop::Mode::Headless);

    // The run's own records only; the lists are built before the writer is
    // registered, so they outlive it.
    clearErrors();
    clearFailedChecks();
    detail::onFailedCheck(writeFailedCheck);
    std::atexit(writeResults);

    if (scriptText) {
        try {
            Driver().runScript(parseScript(*scriptText));
        } catch (const ScriptError &error) {
            std::cerr << "script: " << error.what() << std::endl;
            std::exit(RETURN_FAIL);
        }
    } else if (script) {
        Driver().runScript(std::move(*script));
    }

    std::exit(startWithArguments(options, main, programName));
}

ProgramResult run(const ProgramOptions &options, Script *script, const std::string *scriptText, ProgramMain main,
                  const std::string &programName)
{
    ProgramResult result;
    int out[2], err[2], results[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(results, O_CLOEXEC) != 0) {
        result.exitStatus = -1;
        result.standardError = std::string("runProgram: pipe: ") + std::strerror(errno);
        return result;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // A render module load under way on a thread holds the module's
    // initialisation, which a child without that thread would wait on for
    // ever: the child starts after it.
    detail::finishRenderModulePreload();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::close(err[0]);
        ::close(results[0]);
        runChild(options, script, scriptText, main, programName, out[1], err[1], results[1]);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::close(results[1]);
    if (pid < 0) {
        result.exitStatus = -1;
        result.standardError = std::string("runProgram: fork: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(err[0]);
        ::close(results[0]);
        return result;
    }

    if (options.started) {
        options.started(static_cast<int>(pid));
    }

    // Drains the three pipes together, so that a program that fills one
    // never blocks. A host program that the run left behind may keep the
    // streams open: once the child has ended, what is left is read without
    // waiting for their end.
    const Deadline deadline =
        options.limit ? std::chrono::steady_clock::now() + *options.limit : testDeadline();
    std::string resultText;
    struct Pipe {
        int fd;
        std::string *into;
    } pipes[3] = {{out[0], &result.standardOutput}, {err[0], &result.standardError}, {results[0], &resultText}};
    int status = 0;
    bool ended = false;
    bool killed = false;
    for (;;) {
        pollfd fds[3];
        nfds_t count = 0;
        for (const Pipe &p : pipes) {
            if (p.fd >= 0) {
                fds[count++] = {p.fd, POLLIN, 0};
            }
        }
        if (count == 0) {
            break;
        }
        const int ready = ::poll(fds, count, ended ? 0 : 50);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready == 0 && ended) {
            break;
        }
        for (Pipe &p : pipes) {
            if (p.fd < 0) {
                continue;
            }
            for (nfds_t i = 0; i < count; ++i) {
                if (fds[i].fd != p.fd || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    continue;
                }
                char buffer[65536];
                const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                if (n > 0) {
                    p.into->append(buffer, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(p.fd);
                    p.fd = -1;
                }
            }
        }
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
        }
        if (!ended && std::chrono::steady_clock::now() >= deadline &&
            ::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;  // it ended just now
        }
        if (!ended && std::chrono::steady_clock::now() >= deadline) {
            // Whatever it wrote so far tells where it was; the streams stay
            // open in what it left running, so they are read no further.
            ProgramResult sofar;
            readResults(resultText, sofar);
            std::string note = "failed checks so far:" + std::string(sofar.failedChecks.empty() ? " none" : "") + "\n";
            for (const std::string &failure : sofar.failedChecks) {
                note += "  " + failure + "\n";
            }
            reportAndKill(pid, "the program", note);
            killed = true;
            ended = true;
            status = SIGKILL;  // as the host reports a killed process
        }
    }
    for (Pipe &p : pipes) {
        if (p.fd >= 0) {
            ::close(p.fd);
        }
    }
    if (!ended) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.exitStatus = 128 + result.signal;
    }
    dropUnstoppedThreadNotes(result.standardError);
    readResults(resultText, result);
    if (killed) {
        result.failedChecks.push_back(ProgramNotEnded);
    }
    return result;
}

}  // namespace

std::map<std::string, std::string> desktopRunSettings()
{
    return {{"GDK_BACKEND", "x11"}, {"GTK_A11Y", "none"}, {"GSETTINGS_BACKEND", "memory"}, {"GSK_RENDERER", "cairo"}};
}

ProgramOptions::ProgramOptions()
{
    // As the test program received it, without the settings made for its
    // own desktop host.
    for (const std::string &entry : GlOffEnvironment::asReceived()) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            environment[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
}

ProgramResult runProgram(const ProgramOptions &options, Script script, ProgramMain main,
                         const std::string &programName)
{
    return run(options, &script, nullptr, main, programName);
}

ProgramResult runProgram(const ProgramOptions &options, const std::string &scriptText, ProgramMain main,
                         const std::string &programName)
{
    return run(options, nullptr, &scriptText, main, programName);
}

}  // namespace sim
