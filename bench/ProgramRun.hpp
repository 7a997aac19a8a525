#pragma once

// What the benchmarks that time the built program share: its environment
// (a program directory and a script), and a git wrapper that records every
// git command the program starts, so that raw git can run the same ones.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchWorld.hpp"
#include "RawGit.hpp"

extern char** environ;

namespace bench {

// One git command the program ran: its directory and its argument vector,
// and whether it started while the one before still ran (the program runs
// the two together).
struct GitRun {
    std::string directory;
    std::vector<std::string> words;
    bool withPrevious = false;
};

inline std::string realGit()
{
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const fs::path candidate = fs::path(directory.empty() ? "." : directory) / "git";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return fs::absolute(candidate).string();
        }
    }
    throw std::runtime_error("git is not on the PATH");
}

// This process's environment for the program: its directory, its script,
// and when given a drawer put before the others on the PATH (the wrapper's).
inline std::vector<std::string> programEnvironment(const fs::path& programDirectory, const fs::path& script,
                                                  const std::string& pathPrefix = "")
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("QUILLMERE_PROGRAM_DIR=", 0) != 0 && text.rfind("QUILLMERE_SCRIPT", 0) != 0 &&
            (pathPrefix.empty() || text.rfind("PATH=", 0) != 0)) {
            environment.push_back(text);
        }
    }
    environment.push_back("QUILLMERE_PROGRAM_DIR=" + programDirectory.string());
    environment.push_back("QUILLMERE_SCRIPT=" + script.string());
    if (!pathPrefix.empty()) {
        const char* path = std::getenv("PATH");
        environment.push_back("PATH=" + pathPrefix + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    }
    return environment;
}

// A drawer whose git records "S\0id\0count\0directory\0word\0..." at the
// end of the log, runs the real git and then records "E\0id\0": what
// started while another still ran is seen in the log.
inline void writeGitWrapper(const fs::path& drawer, const fs::path& log)
{
    fs::create_directories(drawer);
    writeFile(drawer / "git", "#!/bin/sh\nprintf '%s\\0' S \"$$\" \"$#\" \"$PWD\" \"$@\" >> '" + log.string() +
                                  "'\n'" + realGit() + "' \"$@\"\nstatus=$?\nprintf 'E\\0%s\\0' \"$$\" >> '" +
                                  log.string() + "'\nexit $status\n");
    fs::permissions(drawer / "git", fs::perms::owner_all);
}

// The commands recorded in the log from byte from up to byte to (the log's
// size at two moments), in the order they started; one that started while
// an earlier one had not ended runs with the one before.
inline std::vector<GitRun> recordedCommands(const fs::path& log, std::size_t from = 0,
                                            std::size_t to = std::string::npos)
{
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = text.substr(0, to).substr(std::min(from, text.size()));
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, '\0');) {
        fields.push_back(field);
    }
    std::vector<GitRun> commands;
    std::vector<std::string> running;
    for (std::size_t at = 0; at + 1 < fields.size();) {
        if (fields[at] == "E") {
            std::erase(running, fields[at + 1]);
            at += 2;
            continue;
        }
        if (fields[at] != "S" || at + 3 >= fields.size()) {
            break;
        }
        const std::size_t count = std::stoul(fields[at + 2]);
        GitRun run;
        run.directory = fields[at + 3];
        run.words.push_back("git");
        for (std::size_t i = 0; i < count && at + 4 + i < fields.size(); ++i) {
            run.words.push_back(fields[at + 4 + i]);
        }
        run.withPrevious = !running.empty() && !commands.empty();
        running.push_back(fields[at + 1]);
        commands.push_back(std::move(run));
        at += 4 + count;
    }
    return commands;
}

inline std::size_t fileSize(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// With QUILLMERE_BENCH_TRACE set, the command lines a case ran, one a line.
inline void printCommandsWhenTraced(const std::vector<GitRun>& commands)
{
    if (std::getenv("QUILLMERE_BENCH_TRACE") == nullptr) {
        return;
    }
    for (const GitRun& run : commands) {
        std::string line = run.withPrevious ? "(with the one before) " : "";
        for (const std::string& word : run.words) {
            line += word + " ";
        }
        std::printf("  %s\n", line.c_str());
    }
}

// Milliseconds raw git takes to run the commands as the program ran them:
// in turn, those the program ran together at once; each output read whole,
// as the program reads it.
inline double rawGitMs(const std::vector<GitRun>& commands)
{
    const auto begin = std::chrono::steady_clock::now();
    for (std::size_t first = 0; first < commands.size();) {
        std::vector<std::pair<std::vector<std::string>, std::string>> together;
        std::size_t next = first;
        do {
            together.emplace_back(commands[next].words, commands[next].directory);
            ++next;
        } while (next < commands.size() && commands[next].withPrevious);
        for (const RawRun& run : runRawTogether(together)) {
            benchmark::DoNotOptimize(run.output.size());
        }
        first = next;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// One round of the program and raw git, the one that went second last
// round going first: neither always finds the caches the other warmed.
template <typename Program, typename Raw>
void takeTurns(bool& programFirst, Program&& program, Raw&& raw)
{
    if (programFirst) {
        program();
        raw();
    } else {
        raw();
        program();
    }
    programFirst = !programFirst;
}

}  // namespace bench
