#pragma once

// A shell behind "newshell" on the console handler, served by the fake
// shell service (../FakeService.hpp): the bridge, the handler and the shell
// run for real; the test types by answering the bridge's READs and reads
// what the shell wrote from the service's flushes. Parameterised by the
// shell: "sh" (/bin/sh) or "bash" (skipped where bash is missing). HOME is
// a directory of the test's own.
//
// The waits never poll at a fast pace: on a loaded machine a test thread
// that wakes every millisecond can keep the scheduler from running the shell
// (in a session of its own) for seconds. What the service sees is waited
// for on its changes; what only /proc shows is looked at ever more rarely.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <standin/bridge.h>

#include "../ConsoleFixture.hpp"
#include "dos/shell/HostProcess.h"
#include "support/FailureStacks.hpp"
#include "support/HostProcesses.hpp"
#include "support/PacedClock.hpp"

class BridgeFixture : public ConsoleFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "bash" && standin::shell::findProgram("bash").empty())
            GTEST_SKIP() << "bash is not installed";
        ConsoleFixture::SetUp();
        dir.makeDirectory("home");
        ::setenv("HOME", dir.file("home").c_str(), 1);
        standin::setShellProgram(std::string(GetParam()) == "sh" ? "/bin/sh" : "");
        {
            std::ifstream script(std::string(QUILLMERE_SOURCE_DIR) + "/data/skelda/morvash-startup");
            std::stringstream text;
            text << script.rdbuf();
            dir.write("morvash-startup", text.str());
        }
        standin::taskAlive(nullptr);  // the Workbench record (and its descriptor) made now, not later
        descriptorsBefore = openDescriptors();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        printStacksAfterAFailure();
        // A shell still running is hung up as a closed page does it.
        if (FindTask("Shell Process"))
            waitForHost([&] { return FindTask("Shell Process") == nullptr || service->answerRead(""); }, 1000);
        EXPECT_TRUE(waitForHost([] { return FindTask("Shell Process") == nullptr; })) << "the bridge still runs";
        ConsoleFixture::TearDown();
        standin::setShellProgram("");
    }

    // Starts the shell; its prompt has been written once this returns.
    void startShell(const std::string& keyword = "FROM") {
        ASSERT_EQ(run("newshell " + service->openName(device) + " " + keyword + " " + dir.platformPath() +
                      "/morvash-startup"),
                  0)
            << dir.read(".output");
        ASSERT_TRUE(waitForOutput("$ ")) << output();
    }

    // What the shell wrote, as the flushes handed it over.
    std::string output() {
        std::string text;
        for (const auto& record : service->records())
            for (const auto& write : record.writes) text += write;
        return text;
    }
    // The end of what the shell wrote, at most that many bytes.
    std::string lastOutput(size_t bytes) {
        const std::string text = output();
        return text.substr(text.size() - std::min(text.size(), bytes));
    }
    size_t writeCount() {
        size_t count = 0;
        for (const auto& record : service->records()) count += record.writes.size();
        return count;
    }
    bool waitForOutput(const std::string& text, size_t from = 0, int milliseconds = 10000) {
        return waitForService([&] { return output().find(text, from) != std::string::npos; }, milliseconds);
    }

    // Waits until `done` holds, looking again each time the service records
    // a message or answers one; false when it did not hold in time.
    // The time is counted at the pace the machine runs this thread
    // (PacedClock): each look waits a short slice at most.
    bool waitForService(const std::function<bool()>& done, int milliseconds = 10000) {
        constexpr std::chrono::milliseconds Slice(50);
        PacedClock clock;
        const auto until = clock.now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const std::uint64_t seen = service->changes();
            if (done()) return true;
            clock.turn();
            if (clock.now() > until) return false;
            service->waitForChange(seen, std::chrono::system_clock::now() + Slice);
        }
    }
    // Waits until `done` holds, looking from every millisecond to every 20,
    // at the machine's pace as above.
    static bool waitForHost(const std::function<bool()>& done, int milliseconds = 5000) {
        PacedClock clock;
        const auto until = clock.now() + std::chrono::milliseconds(milliseconds);
        std::chrono::milliseconds pause(1);
        while (!done()) {
            clock.turn();
            if (clock.now() > until) return false;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
        return true;
    }
    // Prompts written after the given place.
    size_t promptsAfter(size_t from) {
        const std::string text = output();
        size_t count = 0;
        for (size_t at = text.find("$ ", from); at != std::string::npos; at = text.find("$ ", at + 2)) ++count;
        return count;
    }

    // Typed bytes, as the page answers the bridge's READ.
    void type(const std::string& text) {
        ASSERT_TRUE(waitForService([&] { return service->answerRead(text); })) << "no READ came";
    }

    // The console's reader: the bridge.
    Task* bridge() {
        for (const auto& record : service->records())
            if (record.command == LINK_READ && record.console) {
                MsgPort* reader = record.console->readerPort.load();
                return reader ? reader->mp_SigTask : nullptr;
            }
        return nullptr;
    }
    // A break key; the typed lines before it have reached the bridge (it
    // asks for more), as a person's keys would have.
    void sendBreak(ULONG signal) {
        EXPECT_TRUE(waitForService([&] { return service->heldRequests() > 0; }));
        service->breakKey(bridge(), signal);
    }

    // The SET_MODE arguments the service got, in order.
    std::vector<IPTR> modes() {
        std::vector<IPTR> out;
        for (const auto& record : service->records())
            if (record.command == LINK_SET_MODE) out.push_back(record.argument);
        return out;
    }

    // Processes below this one that have not ended (zombies count as ended).
    static std::set<pid_t> liveDescendants() {
        std::set<pid_t> out;
        for (const auto& [pid, entry] : hostprocesses::liveDescendants()) out.insert(pid);
        return out;
    }
    // Waits until a program of that name runs below this process in the
    // terminal's foreground: typed lines and break keys reach it only then,
    // as they reach what a person sees run.
    static bool waitForProgram(const std::string& name) {
        return waitForHost([&] { return hostprocesses::inForeground(name); });
    }

    // What programs of that name write to the terminal waits there: one is
    // asleep in a write to its terminal (the terminal is full), or none runs
    // any more.
    static bool writesWaitInTerminal(const std::string& name) {
        bool running = false;
        for (const auto& [pid, e] : hostprocesses::liveDescendants()) {
            if (e.name != name) continue;
            running = true;
            if (e.state == 'S' && writingToTerminal(pid)) return true;
        }
        return !running;
    }
    // The process is in a write(2) to a pseudo-terminal.
    static bool writingToTerminal(pid_t pid) {
        // "<number> <first argument in hex> ..." while in a system call.
        std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
        long number = -1;
        std::string fd;
        if (!(file >> number >> fd) || number != SYS_write) return false;
        std::error_code error;
        const std::string target =
            std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" +
                                              std::to_string(std::stol(fd, nullptr, 16)),
                                          error)
                .string();
        return !error && target.starts_with("/dev/pts/");
    }

    static size_t openDescriptors() {
        size_t count = 0;
        DIR* fds = opendir("/proc/self/fd");
        while (fds && readdir(fds)) ++count;
        if (fds) closedir(fds);
        return count;
    }

    size_t descriptorsBefore = 0;
};

inline std::string shellName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

#define BRIDGE_SHELLS ::testing::Values("sh", "bash"), shellName
