// Bounded waits for a test's children. The stacks come from gdb attached in
// batch mode, itself bounded: a gdb that stalls must not outlast the test.

#include <standin/children.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace sim {

namespace {

constexpr int DefaultTestSeconds = 300;

// How long this process has run, from /proc/self/stat's start time.
std::chrono::milliseconds processAge()
{
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::chrono::milliseconds(0);
    }
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) {
        return std::chrono::milliseconds(0);
    }
    text[n] = '\0';
    // Field 22 (start time, in clock ticks after boot) is the 20th after
    // the name, which may hold blanks.
    const char *at = std::strrchr(text, ')');
    for (int field = 0; at && field < 20; ++field) {
        at = std::strchr(at + 1, ' ');
    }
    timespec now{};
    if (!at || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::chrono::milliseconds(0);
    }
    const double started = std::strtod(at + 1, nullptr) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double age = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
    return std::chrono::milliseconds(age > 0 ? static_cast<long>(age * 1000) : 0);
}

std::optional<int> reap(pid_t pid, bool block)
{
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (got == pid) {
            return status;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got < 0 ? std::optional<int>(0) : std::nullopt;  // not our child: nothing to wait for
    }
}

// When the running test started: its process's start, or the last
// startTestClock (a program that runs many tests starts each one's clock).
std::atomic<std::chrono::steady_clock::rep> testStartTicks{0};
// The running test's own time in seconds (setTestTime); 0: the one handed
// over.
std::atomic<long> ownTestSeconds{0};

Deadline testStart()
{
    const Deadline processStart = std::chrono::steady_clock::now() - processAge();
    const Deadline started{std::chrono::steady_clock::duration(testStartTicks.load())};
    return std::max(processStart, started);
}

// When the test's time ends (ctest's time-out unless the test set its own).
Deadline testEnd()
{
    return testStart() + testTime();
}

// Whether the child has ended, without reaping it.
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

std::string secondsText(std::chrono::steady_clock::duration span)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(span).count());
    return text;
}

}  // namespace

void startTestClock()
{
    testStartTicks.store(std::chrono::steady_clock::now().time_since_epoch().count());
    ownTestSeconds.store(0);
}

std::chrono::seconds testTime()
{
    if (const long own = ownTestSeconds.load(); own > 0) {
        return std::chrono::seconds(own);
    }
    const char *given = std::getenv("QUILLMERE_TEST_TIMEOUT");
    return std::chrono::seconds(given && std::atol(given) > 0 ? std::atol(given) : DefaultTestSeconds);
}

void setTestTime(std::chrono::seconds time)
{
    ownTestSeconds.store(static_cast<long>(time.count()));
}

Deadline testDeadline()
{
    // gdb takes some 5 s to attach and print on two busy cores.
    const Deadline end = testEnd();
    const auto budget = end - testStart();
    return end - std::min(std::max<std::chrono::steady_clock::duration>(budget / 4, std::chrono::seconds(10)),
                          budget / 2);
}

bool readToEnd(int fd, std::string &text, Deadline deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[8192];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return true;
        }
    }
}

std::string threadStacks(pid_t pid, std::chrono::milliseconds limit)
{
    // gdb writes to a file, not a pipe: attached to this very process it
    // stops the thread that would drain a pipe, and a full pipe would then
    // hold both.
    char name[] = "/tmp/quillmere-stacks-XXXXXX";
    const int file = ::mkostemp(name, O_CLOEXEC);
    if (file < 0) {
        return std::string("(no stacks: no temporary file: ") + std::strerror(errno) + ")\n";
    }
    ::unlink(name);
    const std::string target = std::to_string(pid);
    const char *argv[] = {"gdb", "-p", target.c_str(), "-batch", "-nx", "-iex", "set debuginfod enabled off",
                          "-ex", "set pagination off",
                          "-ex", "thread apply all bt", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, file, 1);
    posix_spawn_file_actions_adddup2(&actions, file, 2);
    pid_t gdb = -1;
    const int spawned = ::posix_spawnp(&gdb, "gdb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ::close(file);
        return std::string("(no stacks: gdb: ") + std::strerror(spawned) + ")\n";
    }
    const Deadline end = std::chrono::steady_clock::now() + limit;
    bool finished = false;
    while (!(finished = reap(gdb, false).has_value()) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!finished) {
        ::kill(gdb, SIGKILL);
        reap(gdb, true);
    }
    std::string text;
    ::lseek(file, 0, SEEK_SET);
    readToEnd(file, text, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    ::close(file);
    if (!finished) {
        text += "(gdb did not finish within " + std::to_string(limit.count()) + " ms)\n";
    }
    return text;
}

void reportAndKill(pid_t pid, const std::string &what, const std::string &note)
{
    const auto now = std::chrono::steady_clock::now();
    // Where the wait gave up: a child of a test that ran out of its time is
    // not one that hung.
    const std::string when = secondsText(now - testStart()) + " into the test, whose time is " +
                             secondsText(testTime()) + " (its waits end " + secondsText(testDeadline() - testStart()) +
                             " in)";
    if (hasEnded(pid)) {
        std::cerr << what << " (process " << pid << ") ended just as the wait for it gave up, " << when
                  << ": the wait ran out of time, not the process\n"
                  << note << std::flush;
        reap(pid, true);
        return;
    }
    // What is left of the test's time, less a margin for the kill itself.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(testEnd() - now);
    const auto limit = std::max(std::chrono::milliseconds(1000), left - std::chrono::milliseconds(1000));
    const std::string stacks = threadStacks(pid, limit);
    std::cerr << what << " (process " << pid << ") was still running when the wait for it gave up, " << when
              << "; every thread's stack:\n"
              << stacks
              << (hasEnded(pid) ? "(it ended while its stacks were read)\n" : "") << note << std::flush;
    ::kill(pid, SIGKILL);
    reap(pid, true);
}

std::optional<int> waitForChild(pid_t pid, Deadline deadline, const std::string &what)
{
    for (;;) {
        if (const std::optional<int> status = reap(pid, false)) {
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            reportAndKill(pid, what);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace sim
