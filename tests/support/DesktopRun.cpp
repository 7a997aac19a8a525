/*
 * Runs a program on a worker thread while the test's thread goes on, and collects its result once.
 * The constructors return after the worker has reported a process id or the run's end through
 * markForked. From then on waitForBoxes and finish poll ended(), and finish or the destructor
 * kills a run that is still going.
 */
#include "DesktopRun.hpp"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include <standin/children.h>

#include "WaitUntil.hpp"

DesktopRun::DesktopRun(const XServer& server, sim::ProgramOptions options, std::string scriptText)
{
    options.desktopDisplay = server.display();
    options.started = [this](int pid) { markForked(pid); };
    result_ = std::async(std::launch::async, [this, options = std::move(options), script = std::move(scriptText)] {
        sim::ProgramResult result = sim::runProgram(options, script);
        // Releases the constructor even if no process was ever reported; 0 leaves a stored id
        // alone.
        markForked(0);
        return result;
    });
    forked_.wait(false);
}

DesktopRun::DesktopRun(const XServer& server, sim::ProgramOptions options, sim::Script script)
{
    options.desktopDisplay = server.display();
    options.started = [this](int pid) { markForked(pid); };
    // Mutable, since moving the captured script out changes the closure.
    result_ = std::async(std::launch::async, [this, options = std::move(options), script = std::move(script)]() mutable {
        sim::ProgramResult result = sim::runProgram(options, std::move(script));
        markForked(0);
        return result;
    });
    forked_.wait(false);
}

void DesktopRun::markForked(int pid)
{
    // The id is stored before the flag, so the woken constructor's caller already sees it.
    if (pid > 0) pid_ = pid;
    forked_ = true;
    forked_.notify_all();
}

DesktopRun::~DesktopRun()
{
    if (!collected_ && result_.valid()) {
        // An id of 0 would make kill signal the test's own process group.
        if (!ended() && pid_ > 0) ::kill(pid_, SIGKILL);
        // The worker uses this object's members, so it must finish before they go.
        result_.wait();
    }
}

bool DesktopRun::ended() const
{
    // get() leaves the future invalid, hence the look at collected_ first; the zero wait only
    // polls.
    return collected_ || (result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

sim::ProgramResult DesktopRun::finish(int timeoutMs)
{
    if (collected_) return finished_;
    if (!waitUntil([this] { return ended(); }, timeoutMs) && pid_ > 0) {
        std::cerr << "the program (process " << pid_ << ") did not end; every thread's stack:\n"
                  << sim::threadStacks(pid_, std::chrono::seconds(20)) << std::flush;
        ::kill(pid_, SIGKILL);
    }
    finished_ = result_.get();
    collected_ = true;
    return finished_;
}

ScreenBoxes DesktopRun::waitForBoxes(const std::string& file, const std::function<bool(const ScreenBoxes&)>& ready,
                                     int timeoutMs) const
{
    ScreenBoxes boxes;
    const bool found = waitUntil(
        [&] {
            boxes = ScreenBoxes::read(file);
            if (!boxes.empty() && (!ready || ready(boxes))) return true;
            return ended();
        },
        timeoutMs);
    // A run that ended also stops the polling, so the last boxes read are tested again.
    if (!found || boxes.empty() || (ready && !ready(boxes))) return ScreenBoxes{};
    return boxes;
}

long processCpuMilliseconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks: fields count from after its ")".
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    // The text after ") " starts with field 3, the state.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    if (utime < 0 || stime < 0) return -1;
    // Multiplying first keeps short times: at 100 ticks a second, 3 ticks give 30 ms, not 0.
    return (utime + stime) * 1000 / ::sysconf(_SC_CLK_TCK);
}
