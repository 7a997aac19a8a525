#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <standin/openurl.h>
#include <standin/script.h>

#include "support/HostProcesses.hpp"
#include "support/ProgramWorld.hpp"
#include "support/SilentServer.hpp"

namespace {

// The command line of a process (its arguments joined by blanks); empty
// when the process has gone, even between the open and the read (which
// then fails with ESRCH: getline takes that as a failed read, where a
// stream iterator would let the exception through).
std::string commandLineOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text;
    std::getline(file, text, '\n');
    for (char& c : text) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return text;
}

// The git programs below this test once a fetch's helper runs (empty when
// none came within the time).
std::set<pid_t> gitProgramsOfAFetch(std::chrono::seconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        std::set<pid_t> gits;
        bool fetching = false;
        bool helper = false;
        for (const auto& [pid, entry] : hostprocesses::liveDescendants()) {
            if (entry.name.starts_with("git")) {
                gits.insert(pid);
                fetching = fetching || commandLineOf(pid).find(" fetch") != std::string::npos;
                helper = helper || entry.name == "git-remote-http";
            }
        }
        if (fetching && helper) {
            return gits;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

// Ended by the host while a fetch waits on a silent https remote, the
// program takes the fetch's git and its helper with it.
TEST(EndedDuringFetch, NoGitProgramOutlivesTheProgram)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        standin::openurl::recordOnly();
        ProgramWorld world;
        const SilentServer server;
        world.git.init();
        world.git.commitFiles({{"a.txt", "one\n"}}, "first");
        world.git.git({"remote", "add", "origin", server.url("https")});
        world.git.git({"config", "branch.main.remote", "origin"});
        world.git.git({"config", "branch.main.merge", "refs/heads/main"});
        world.useRepository();

        std::set<pid_t> gits;
        std::thread ender;
        sim::ProgramOptions options = world.options();
        options.limit = std::chrono::seconds(60);
        options.started = [&gits, &ender, signal](int pid) {
            ender = std::thread([&gits, pid, signal] {
                gits = gitProgramsOfAFetch(std::chrono::seconds(20));
                ::kill(pid, signal);
            });
        };
        const sim::ProgramResult run = sim::runProgram(options, sim::parseScript("click \"Fetch origin\"\n"));
        ender.join();
        EXPECT_EQ(run.signal, signal) << run.standardError;
        ASSERT_GE(gits.size(), 2u);
        for (const pid_t pid : gits) {
            EXPECT_TRUE(hostprocesses::ended(pid)) << hostprocesses::entry(pid)->name;
        }
    }
}

}  // namespace
