#include "dos/shell/RunningPrograms.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "dos/DosInternal.h"
#include "dos/shell/ProcessGroup.h"

namespace standin::shell {

namespace {

// Slots rather than a container: the slots are read after a signal, by a
// thread that must not wait for a lock some other thread left held.
constexpr int ProgramSlots = 256;
std::array<std::atomic<pid_t>, ProgramSlots> programSlots{};

int endPipe[2] = {-1, -1};

// The end signal taken, 0 before one came.
std::atomic<int> endingSignal{0};

// Starts between their look at endingSignal and their count (ProgramStart).
std::atomic<int> startsUnderWay{0};

// How long the ending waits for such starts: a start takes a moment.
constexpr int StartWaitMs = 1000;

void onEndSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    const int saved = errno;
    int none = 0;
    endingSignal.compare_exchange_strong(none, signal);
    [[maybe_unused]] const auto written = ::write(endPipe[1], &number, 1);
    errno = saved;
}

void endCountedPrograms(int signal)
{
    // A start that saw no ending is counted by the time it is no longer
    // under way; every later one refuses.
    const auto startDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartWaitMs);
    while (startsUnderWay.load() > 0 && std::chrono::steady_clock::now() < startDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<pid_t> groups;
    for (auto& slot : programSlots) {
        if (const pid_t pid = slot.load(); pid > 0) {
            groups.push_back(pid);
        }
    }
    // No thread a group: they share one grace.
    endGroups(groups, EndGraceMs);
    standin::dos::endTemporaryDirectory();
    ::signal(signal, SIG_DFL);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    ::raise(signal);
}

// A program that reaches its exit while its running git commands are being
// ended (the main loop saw them end) waits for that thread, which ends the
// program by the signal it took: the host learns how it ended, and no git
// command outlives it.
void waitForTheEndAtExit()
{
    const int signal = endingSignal.load();
    if (signal == 0) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(EndGraceMs + 1000));
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

RunningProgram::RunningProgram(pid_t pid)
{
    for (int i = 0; i < ProgramSlots; ++i) {
        pid_t empty = 0;
        if (programSlots[static_cast<std::size_t>(i)].compare_exchange_strong(empty, pid)) {
            slot_ = i;
            return;
        }
    }
}

RunningProgram::~RunningProgram()
{
    if (slot_ >= 0) {
        programSlots[static_cast<std::size_t>(slot_)].store(0);
    }
}

ProgramStart::ProgramStart()
{
    startsUnderWay.fetch_add(1);
    allowed_ = endingSignal.load() == 0;
}

ProgramStart::~ProgramStart()
{
    startsUnderWay.fetch_sub(1);
}

void endProgramsWithProcess()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (::pipe2(endPipe, O_CLOEXEC) != 0) {
            return;
        }
        std::thread([] {
            unsigned char number = 0;
            ssize_t got = 0;
            while ((got = ::read(endPipe[0], &number, 1)) < 0 && errno == EINTR) {
            }
            if (got == 1) {
                endCountedPrograms(number);
            }
        }).detach();
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
        std::atexit(waitForTheEndAtExit);
    });
}

}  // namespace standin::shell
