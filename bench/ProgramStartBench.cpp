// The program's start on a big working tree, as a person starts it: from
// the exec of the built program in its drawer (its shared libraries loaded,
// its static initialisers run) to the first idle pass of its input loop,
// beside the git commands that the start ran, each run alone the program's
// way and started directly (posix_spawnp, both streams read). The commands
// are learnt once from a start inside the benchmark's process. The program
// and git take turns and swap places every round. Goal: the start takes at
// most 1.2 times raw git's commands of the start.
// QUILLMERE_BENCH_ROUNDS (default 15) sets the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/program.h>
#include <standin/script.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "BenchWorld.hpp"
#include "RawGit.hpp"
#include "Components/WindowIds.hpp"
#include "Git/GitService.hpp"

extern "C" int quillmere_program_main(int argc, char** argv);
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string IdleMark = "bench idle at ";
const std::string CommandMark = "bench command ";
const std::string LoggedCommand = "|info| > ";

// The working tree of the git service benchmark: 50k modified and 50k
// untracked files, current in the program's repository list.
class World {
public:
    World()
    {
        files = 50000 / bench::scale();
        bench::makeWorkingTree(temporary, root / "tree", files);
        fs::create_directories(root / "program/settings");
        bench::writeFile(root / "program/settings/quillmere.repositories.json",
                         "{\"repositories\":[{\"current\":\"\",\"kind\":\"git\",\"name\":\"tree\",\"path\":\"" +
                             bench::platformPathOf((root / "tree").string()) + "\"}]}");
        // Its one step runs when the program first asks for input: the
        // main window printed, then the quit request.
        bench::writeFile(root / "start.script", "show\n");
    }

    std::string scriptFile() const { return (root / "start.script").string(); }

    std::string treeHost() const { return (root / "tree").string(); }
    std::string treeDirectory() const { return bench::platformPathOf((root / "tree").string()) + "/"; }
    std::string programDirectory() const { return (root / "program").string(); }

    int files = 0;

private:
    bench::BenchDirectory temporary;
    const fs::path& root = temporary.root;
};

World& world()
{
    static World instance;
    return instance;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One start; its time to the first idle pass, and the git command lines the
// output log shows by then.
double startOnce(std::vector<std::string>& commands)
{
    sim::ProgramOptions options;
    options.programDir = world().programDirectory();
    sim::Script script;
    script.onIdle([](Object* app) {
        const auto now = Clock::now().time_since_epoch();
        std::cout << IdleMark << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << std::endl;
        const sim::Inspector inspector;
        Object* log = inspector.byUserData(app, WindowIds::OutputLog.id).front();
        for (const std::vector<std::string>& row : inspector.rows(log)) {
            std::string text;
            for (const std::string& column : row) {
                text += column;
            }
            text = sim::Inspector::plainText(text);
            const std::size_t at = text.find(LoggedCommand);
            if (at != std::string::npos) {
                std::cout << CommandMark << text.substr(at + LoggedCommand.size()) << std::endl;
            }
        }
    });
    const auto begin = Clock::now();
    const sim::ProgramResult run = sim::runProgram(options, std::move(script), &quillmere_program_main, "Quillmere");
    if (std::getenv("QUILLMERE_BENCH_TRACE") != nullptr) {
        std::cerr << run.standardOutput << run.standardError;
    }
    std::istringstream out(run.standardOutput);
    double ms = -1;
    commands.clear();
    for (std::string line; std::getline(out, line);) {
        if (line.rfind(IdleMark, 0) == 0) {
            const Clock::time_point idle{Clock::duration(std::stoll(line.substr(IdleMark.size())))};
            ms = std::chrono::duration<double, std::milli>(idle - begin).count();
        } else if (line.rfind(CommandMark, 0) == 0) {
            commands.push_back(line.substr(CommandMark.size()));
        }
    }
    if (ms < 0 || run.exitStatus != 0) {
        std::cerr << run.standardError << "\n";
        throw std::runtime_error("the program did not reach its input loop");
    }
    return ms;
}

// One start of the built program in its drawer: from just before its exec
// to the first idle pass, which the script's `show` marks by printing the
// main window.
double execOnce()
{
    const std::string program = QUILLMERE_PROGRAM_FILE;
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("QUILLMERE_PROGRAM_DIR=", 0) != 0 && text.rfind("QUILLMERE_SCRIPT", 0) != 0) {
            environment.push_back(text);
        }
    }
    environment.push_back("QUILLMERE_PROGRAM_DIR=" + world().programDirectory());
    environment.push_back("QUILLMERE_SCRIPT=" + world().scriptFile());
    Clock::time_point idle{};
    bench::RunOptions options;
    options.environment = environment;
    options.watchOutput = [&idle](const std::string& output) {
        const bool shown = output.rfind("Quillmere\n", 0) == 0 || output.find("\nQuillmere\n") != std::string::npos;
        if (idle == Clock::time_point{} && shown) {
            idle = Clock::now();
        }
    };
    const auto begin = Clock::now();
    const bench::RawRun run = bench::runRaw({program}, fs::path(program).parent_path().string(), options);
    if (idle == Clock::time_point{} || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        std::cerr << run.output << run.error << "\n";
        throw std::runtime_error("the program did not reach its input loop");
    }
    return std::chrono::duration<double, std::milli>(idle - begin).count();
}

// The same commands, one after the other, as the git service runs them.
double gitAlone(const std::vector<std::string>& commands)
{
    const auto begin = Clock::now();
    for (const std::string& command : commands) {
        benchmark::DoNotOptimize(AOS::Dos::Library::ExecuteSystem(
            Git::GitService::lineToRun(command), world().treeDirectory(), Git::GitService::errorPrefixes()));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The same commands started directly, without the program's shell.
double gitRaw(const std::vector<std::string>& commands)
{
    const std::string directory = world().treeHost();
    const auto begin = Clock::now();
    for (const std::string& command : commands) {
        benchmark::DoNotOptimize(bench::runRaw(Git::GitService::lineToRun(command), directory).output.size());
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void ProgramStart(benchmark::State& state)
{
    world();
    standin::openurl::recordOnly();
    std::vector<double> starts;
    std::vector<double> gits;
    std::vector<double> raws;
    std::vector<std::string> commands;
    const double inProcess = startOnce(commands);
    bool startFirst = true;
    for (auto _ : state) {
        // Each goes first every other time, so that neither profits from
        // the other's warm caches.
        double git = 0;
        double raw = 0;
        if (!startFirst) {
            git = gitAlone(commands);
            raw = gitRaw(commands);
        }
        const double start = execOnce();
        if (startFirst) {
            raw = gitRaw(commands);
            git = gitAlone(commands);
        }
        raws.push_back(raw);
        startFirst = !startFirst;
        starts.push_back(start);
        gits.push_back(git);
        state.SetIterationTime(start / 1000.0);
    }
    const double start = median(starts);
    const double git = median(gits);
    state.counters["files"] = world().files;
    state.counters["start_ms"] = start;
    state.counters["git_ms"] = git;
    state.counters["git_commands"] = static_cast<double>(commands.size());
    state.counters["start_per_git"] = git > 0 ? start / git : 0;
    const double raw = median(raws);
    state.counters["raw_git_ms"] = raw;
    state.counters["start_per_raw_git"] = raw > 0 ? start / raw : 0;
    std::printf("\nstart from exec %.1f ms (a forked start in the benchmark: %.1f ms, once)\n"
                "git through the shell %.1f ms  raw git %.1f ms (%zu commands)\n"
                "ratio to raw git %.3f (goal <= 1.2) %s\n",
                start, inProcess, git, raw, commands.size(), raw > 0 ? start / raw : 0.0,
                raw > 0 && start / raw <= 1.2 ? "ok" : "!!");
    std::fflush(stdout);
}

BENCHMARK(ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::rounds(15));

}  // namespace

BENCHMARK_MAIN();
