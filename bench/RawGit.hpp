#pragma once

// The baseline of the benchmarks that time git through the program: git
// started directly (posix_spawnp, no shell) with the same command line and
// environment as the program gives it, both of its streams read into
// memory; and the program's peak memory over a piece of work.

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <ostream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

// A command line split at blanks, with the double quotes around a word
// taken off (the benchmarks' lines name no path with a blank).
inline std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

// Bytes read at a time: more than a pipe holds, so one read takes all
// that waits.
constexpr std::size_t ReadSize = 1u << 20;

// A stream's bytes, read straight into the tail of a mapping that grows by
// remapping its pages (never copied) and asks for huge pages: 32 MB of
// output costs a few dozen page faults instead of thousands, and no copy
// into a string, so the baseline reads as fast as a plain pipe does.
class Bytes {
public:
    Bytes() = default;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    Bytes(Bytes&& other) noexcept
        : bytes(std::exchange(other.bytes, nullptr)), length(std::exchange(other.length, 0)),
          capacity(std::exchange(other.capacity, 0))
    {
    }
    Bytes& operator=(Bytes&& other) noexcept
    {
        std::swap(bytes, other.bytes);
        std::swap(length, other.length);
        std::swap(capacity, other.capacity);
        return *this;
    }
    ~Bytes()
    {
        if (bytes != nullptr) {
            ::munmap(bytes, capacity);
        }
    }

    // Room for at least room more bytes past the end; the start of it.
    char* tail(std::size_t room)
    {
        if (capacity - length < room) {
            const std::size_t wanted = std::max({capacity * 2, length + room, std::size_t{4} << 20});
            void* const grown = bytes == nullptr
                                    ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                    : ::mremap(bytes, capacity, wanted, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED) {
                throw std::bad_alloc();
            }
            ::madvise(grown, wanted, MADV_HUGEPAGE);
            bytes = static_cast<char*>(grown);
            capacity = wanted;
        }
        return bytes + length;
    }

    void grown(std::size_t count) { length += count; }

    std::size_t size() const { return length; }
    bool empty() const { return length == 0; }
    std::string_view view() const { return {bytes, length}; }
    operator std::string_view() const { return view(); }
    std::string text() const { return std::string(view()); }

private:
    char* bytes = nullptr;
    std::size_t length = 0;
    std::size_t capacity = 0;
};

inline std::ostream& operator<<(std::ostream& stream, const Bytes& bytes) { return stream << bytes.view(); }

struct RawRun {
    Bytes output;
    Bytes error;
    int status = -1;
};

// The environment the program's shell gives git: the variables that would
// point git at another repository, and the language ones, are left out;
// messages stay untranslated, characters UTF-8, and git never prompts.
inline std::vector<std::string> programEnvironment()
{
    static const char* const removed[] = {
        "GIT_DIR",       "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_OBJECT_DIRECTORY", "GIT_ALTERNATE_OBJECT_DIRECTORIES",
        "GIT_COMMON_DIR", "GIT_NAMESPACE", "LANGUAGE",       "LC_ALL",               "GIT_TERMINAL_PROMPT",
    };
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::none_of(std::begin(removed), std::end(removed), [&](const char* r) { return name == r; })) {
            environment.push_back(text);
        }
    }
    environment.emplace_back("LC_ALL=C.UTF-8");
    environment.emplace_back("GIT_TERMINAL_PROMPT=0");
    return environment;
}

// What a run may change: the whole environment (empty: the one the
// program's shell gives git), and a watcher called with the output read so
// far after each read of it, and one called with the process id once it
// has started.
struct RunOptions {
    std::vector<std::string> environment;
    std::function<void(std::string_view)> watchOutput;
    std::function<void(pid_t)> started;
};

// A git process started the benchmarks' way, the read ends of its two
// streams still to be read.
struct Started {
    pid_t pid = -1;
    int output = -1;
    int error = -1;
};

// Starts the words as git's argument vector in the directory. git gets
// what the program's shell gives it: the same environment (or the one
// given), no input, a session of its own, plain pipes. No pid when it
// could not start.
inline Started startRaw(const std::vector<std::string>& words, const std::string& directory,
                        const std::vector<std::string>& givenEnvironment = {})
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t every;
    sigset_t none;
    sigfillset(&every);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = givenEnvironment.empty() ? programEnvironment() : givenEnvironment;
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return {};
    }
    return Started{pid, out[0], err[0]};
}

// Reads the streams of the started processes as they come, each into its
// run, until all are closed, and waits for every process. watchOutput
// (when given) sees the first run's output after each read of it.
inline void readAll(const std::vector<Started>& started, std::vector<RawRun>& runs,
                    const std::function<void(std::string_view)>& watchOutput = {})
{
    std::vector<pollfd> fds;
    std::vector<Bytes*> into;
    for (std::size_t k = 0; k < started.size(); ++k) {
        if (started[k].pid < 0) {
            continue;
        }
        fds.push_back({started[k].output, POLLIN, 0});
        into.push_back(&runs[k].output);
        fds.push_back({started[k].error, POLLIN, 0});
        into.push_back(&runs[k].error);
    }
    std::size_t open = fds.size();
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t count = ::read(fds[i].fd, into[i]->tail(ReadSize), ReadSize);
            if (count > 0) {
                into[i]->grown(static_cast<std::size_t>(count));
                if (into[i] == &runs.front().output && watchOutput) {
                    watchOutput(runs.front().output.view());
                }
            } else if (count == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (std::size_t k = 0; k < started.size(); ++k) {
        if (started[k].pid >= 0) {
            ::waitpid(started[k].pid, &runs[k].status, 0);
        }
    }
}

// Runs the words as git's argument vector in the directory (startRaw),
// reading both streams as they come.
inline RawRun runRaw(const std::vector<std::string>& words, const std::string& directory,
                     const RunOptions& options = {})
{
    const std::vector<Started> started{startRaw(words, directory, options.environment)};
    std::vector<RawRun> runs(1);
    if (started.front().pid < 0) {
        return std::move(runs.front());
    }
    if (options.started) {
        options.started(started.front().pid);
    }
    readAll(started, runs, options.watchOutput);
    return std::move(runs.front());
}

// Runs several command lines at once (each words and a directory), as a
// program that starts them together and waits for all; their runs in the
// same order.
inline std::vector<RawRun> runRawTogether(const std::vector<std::pair<std::vector<std::string>, std::string>>& lines)
{
    std::vector<Started> started;
    for (const auto& [words, directory] : lines) {
        started.push_back(startRaw(words, directory));
    }
    std::vector<RawRun> runs(lines.size());
    readAll(started, runs);
    return runs;
}

inline RawRun runRaw(const std::string& line, const std::string& directory)
{
    return runRaw(wordsOf(line), directory);
}

// A size field of /proc/PROCESS/status ("VmHWM:", "VmRSS:"), in bytes.
inline std::size_t statusBytes(const std::string& field, const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoul(line.substr(field.size())) * 1024;
        }
    }
    return 0;
}

// The process's resident peak since the last reset, in bytes.
inline std::size_t residentPeak() { return statusBytes("VmHWM:"); }

inline std::size_t residentNow() { return statusBytes("VmRSS:"); }

// The growth of the resident set over a piece of work: freed memory goes
// back to the system first and the peak mark is reset, so the figure is
// what the work itself took at its highest.
class PeakGrowth {
public:
    PeakGrowth()
    {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        base = residentNow();
    }
    std::size_t bytes() const
    {
        const std::size_t peak = residentPeak();
        return peak > base ? peak - base : 0;
    }

private:
    std::size_t base = 0;
};

inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace bench
