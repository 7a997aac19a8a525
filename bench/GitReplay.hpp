#pragma once

// Raw git run the way the program ran it: a git wrapper records when each
// command started and ended as well as its directory and argument vector;
// the replay starts each command once every command that had ended before
// it started has ended again, so commands the program ran at once run at
// once, and one the program started only after another had ended waits
// for that one. Each runs as raw git does (RawGit.hpp's runRaw: started
// directly, both streams read).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchWorld.hpp"
#include "ProgramRun.hpp"
#include "RawGit.hpp"

namespace bench {

// One command as the program ran it: the times are milliseconds since an
// arbitrary origin, the same for every command of a log.
struct TimedGitRun {
    GitRun run;
    double startedMs = 0;
    double endedMs = 0;
    // The commands (indices, all earlier) that had ended before this one
    // started.
    std::vector<std::size_t> after;
};

// A drawer whose git appends "started\0ended\0count\0directory\0word\0..."
// to the log once the real git has ended (bash for its clock; the times
// are seconds with a fraction).
inline void writeTimedGitWrapper(const fs::path& drawer, const fs::path& log)
{
    fs::create_directories(drawer);
    writeFile(drawer / "git", "#!/bin/bash\nstarted=$EPOCHREALTIME\n'" + realGit() +
                                  "' \"$@\"\nstatus=$?\nprintf '%s\\0' \"$started\" \"$EPOCHREALTIME\" \"$#\" \"$PWD\" "
                                  "\"$@\" >> '" +
                                  log.string() + "'\nexit $status\n");
    fs::permissions(drawer / "git", fs::perms::owner_all);
}

inline double secondsToMs(std::string text)
{
    // The clock's fraction follows the locale's decimal mark.
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text) * 1000.0;
}

// The commands of the log in the order they started, each with the ones it
// waited for.
inline std::vector<TimedGitRun> recordedTimedCommands(const fs::path& log)
{
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, '\0');) {
        fields.push_back(field);
    }
    std::vector<TimedGitRun> runs;
    for (std::size_t at = 0; at + 3 < fields.size();) {
        TimedGitRun timed;
        timed.startedMs = secondsToMs(fields[at]);
        timed.endedMs = secondsToMs(fields[at + 1]);
        const std::size_t count = std::stoul(fields[at + 2]);
        timed.run.directory = fields[at + 3];
        timed.run.words.push_back("git");
        for (std::size_t i = 0; i < count && at + 4 + i < fields.size(); ++i) {
            timed.run.words.push_back(fields[at + 4 + i]);
        }
        runs.push_back(std::move(timed));
        at += 4 + count;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TimedGitRun& a, const TimedGitRun& b) { return a.startedMs < b.startedMs; });
    for (std::size_t j = 0; j < runs.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (runs[i].endedMs <= runs[j].startedMs) {
                runs[j].after.push_back(i);
            }
        }
    }
    return runs;
}

inline std::vector<GitRun> commandsOf(const std::vector<TimedGitRun>& runs)
{
    std::vector<GitRun> commands;
    for (const TimedGitRun& timed : runs) {
        commands.push_back(timed.run);
    }
    return commands;
}

// How many commands ran beside another one (started before it ended).
inline std::size_t overlappingCommands(const std::vector<TimedGitRun>& runs)
{
    std::size_t count = 0;
    for (std::size_t j = 0; j < runs.size(); ++j) {
        count += runs[j].after.size() < j ? 1 : 0;
    }
    return count;
}

// Milliseconds raw git takes to run the commands as the program ran them.
// A command whose successor waits for it and that runs alone runs on the
// calling thread, so a run of commands one after the other costs what
// rawGitMs costs; the others get a thread each.
inline double replayGitMs(const std::vector<TimedGitRun>& runs)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> ended(runs.size(), false);
    std::size_t running = 0;
    const auto runOne = [&](std::size_t k) {
        benchmark::DoNotOptimize(runRaw(runs[k].run.words, runs[k].run.directory).output.size());
        const std::lock_guard lock(mutex);
        ended[k] = true;
        --running;
        changed.notify_all();
    };
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        bool alone = false;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] {
                return std::all_of(runs[k].after.begin(), runs[k].after.end(), [&](std::size_t i) { return ended[i]; });
            });
            const bool nextWaits = k + 1 == runs.size() ||
                                   std::find(runs[k + 1].after.begin(), runs[k + 1].after.end(), k) !=
                                       runs[k + 1].after.end();
            alone = running == 0 && nextWaits;
            ++running;
        }
        if (alone) {
            runOne(k);
        } else {
            threads.emplace_back(runOne, k);
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// With QUILLMERE_BENCH_TRACE set, the commands with their times in the
// program's run (from the first start) and the ones each waited for.
inline void printTimedCommandsWhenTraced(const std::vector<TimedGitRun>& runs)
{
    if (std::getenv("QUILLMERE_BENCH_TRACE") == nullptr || runs.empty()) {
        return;
    }
    const double origin = runs.front().startedMs;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // The settings every command carries ("-c key=value") are left out.
        std::string line;
        const std::vector<std::string>& words = runs[k].run.words;
        for (std::size_t w = 0; w < words.size(); ++w) {
            if (words[w] == "-c" && w + 1 < words.size()) {
                ++w;
            } else {
                line += words[w] + " ";
            }
        }
        const bool waited = runs[k].after.size() == k;
        std::printf("  %2zu %7.1f-%7.1f ms %s %s\n", k, runs[k].startedMs - origin, runs[k].endedMs - origin,
                    waited ? "after all before it" : "beside others    ", line.c_str());
    }
}

}  // namespace bench
