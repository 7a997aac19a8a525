#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <standin/script.h>

#include "support/ProgramWorld.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// A T: that cannot be made (the host's temporary directory takes no new
// drawer; nothing can be made in /proc, not even by root) is said once at
// the start, in a requester and in the output log, and T: names nothing:
// no drawer that other users share stands in for it.
TEST(TemporaryDrawerRun, ATemporaryDrawerThatCannotBeMadeIsReportedAtStart)
{
    ProgramWorld world;
    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    script.act("log", ProgramReport::outputLog);
    sim::ProgramOptions options = world.options();
    options.temporaryDirectory.reset();
    options.environment["TMPDIR"] = "/proc";
    const sim::ProgramResult run = sim::runProgram(options, std::move(script));

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string out = run.standardOutput;
    const std::string shown = "requester: The temporary drawer T: could not be made";
    EXPECT_NE(out.find(shown), std::string::npos) << out;
    EXPECT_EQ(out.find(shown), out.rfind(shown)) << "said once";
    EXPECT_NE(out.find("|error| The temporary drawer T: could not be made"), std::string::npos) << out;
}

// With T: there, nothing is said.
TEST(TemporaryDrawerRun, NothingIsSaidWhenTheTemporaryDrawerIsThere)
{
    ProgramWorld world;
    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("temporary drawer"), std::string::npos) << run.standardOutput;
}

// The run's temporary drawers (quillmere-T-...) in the host's temporary
// directory.
std::vector<std::string> temporaryDrawersIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (const std::string name = entry.path().filename().string(); name.starts_with("quillmere-T-")) {
            names.push_back(name);
        }
    }
    return names;
}

// No temporary drawer of a run stays once it has ended: after a quit (a
// destructor that runs at the exit looks T: up, and nothing makes it again)
// and after SIGTERM or SIGHUP.
TEST(TemporaryDrawerRun, NoTemporaryDrawerOfTheRunStaysAfterItsEnd)
{
    for (const int signal : {0, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ProgramWorld world;
        const TemporaryDirectory host;
        sim::ProgramOptions options = world.options();
        options.temporaryDirectory.reset();
        options.environment["TMPDIR"] = host.path();
        options.limit = std::chrono::seconds(60);
        std::thread ender;
        std::string script = "menu \"Quillmere\" \"Quit\"\n";
        if (signal != 0) {
            // Ended once it has made its T:, while it waits on a text that
            // never comes.
            script = "wait \"never shown\" 30000\n";
            options.started = [&ender, &host, signal](int pid) {
                ender = std::thread([&host, pid, signal] {
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (temporaryDrawersIn(host.path()).empty() && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                    ::kill(pid, signal);
                });
            };
        }
        const sim::ProgramResult run = sim::runProgram(options, sim::parseScript(script));
        if (ender.joinable()) {
            ender.join();
        }
        EXPECT_EQ(run.signal, signal) << run.standardError;
        EXPECT_EQ(temporaryDrawersIn(host.path()), std::vector<std::string>{});
    }
}

}  // namespace
