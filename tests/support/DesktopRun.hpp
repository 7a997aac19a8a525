#pragma once

// A whole-program run shown on the test's own X server, going on in a
// thread while the test acts on the server as a person would (xdotool) and
// reads where things are from the run's `boxes` files.
//
//   XServer x;
//   ProgramWorld world;
//   ...
//   DesktopRun run(x, world.options(), "wait \"Ready\"\nboxes \"" + file + "\"\n");
//   const ScreenBoxes boxes = run.waitForBoxes(file, [](const ScreenBoxes& b) { return b.object("Stage"); });
//   x.click(...);
//   x.sendCloseRequest(boxes.window("Main")->xid);
//   const sim::ProgramResult result = run.finish();

#include <atomic>
#include <functional>
#include <future>
#include <string>

#include <standin/program.h>

#include "DesktopWaits.hpp"
#include "ScreenBoxes.hpp"
#include "XServer.hpp"

// The main window's title, as the window manager and the boxes file name it.
inline constexpr const char* MainTitle = "Quillmere";

class DesktopRun {
public:
    DesktopRun(const XServer& server, sim::ProgramOptions options, std::string scriptText);
    DesktopRun(const XServer& server, sim::ProgramOptions options, sim::Script script);
    // Ends a run that is still going (SIGKILL) and waits for it.
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // The run's host process id (0 until it has started).
    int pid() const { return pid_; }
    bool ended() const;
    // Waits for the run's end; a run still going after the time is killed
    // (its result then names the signal) once its threads' stacks are
    // printed. A start's time: in a sanitizer build the end holds the leak
    // check, which on loaded cores outlasted a step's 40 s.
    sim::ProgramResult finish(int timeoutMs = desktopwaits::StartMs);

    // Polls the file until it holds boxes that satisfy the condition (or
    // any boxes without one); empty boxes when the time ran out or the run
    // ended first.
    ScreenBoxes waitForBoxes(const std::string& file,
                             const std::function<bool(const ScreenBoxes&)>& ready = nullptr,
                             int timeoutMs = desktopwaits::StartMs) const;

private:
    // The run's process is made on its own thread while the test's thread
    // waits here: a fork while the test's thread holds one of the test
    // framework's locks would leave it held in the run, whose exit then
    // aborts destroying it.
    void markForked(int pid);

    std::atomic<int> pid_{0};
    std::atomic<bool> forked_{false};
    std::future<sim::ProgramResult> result_;
    sim::ProgramResult finished_;
    bool collected_ = false;
};

// The CPU time (user and system, all threads) the process has used so
// far, in milliseconds; -1 when it cannot be read.
long processCpuMilliseconds(int pid);
