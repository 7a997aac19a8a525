// The program's start as a person waits for it: from the exec of the built
// program in its drawer (its shared libraries loaded, its static
// initialisers run) to its first idle turn, which the script's one step
// marks (`echo`, which costs nothing more than its print), beside raw git
// running every command line that start ran, one after the other, each
// started directly (posix_spawnp, both streams read) in the directory the
// program ran it in. The command lines are learnt once per case from a
// start of the built program whose git is a wrapper that records each
// argument vector and directory before it runs the real git, so a command
// that the output log leaves out (a status check) is counted too. The
// program and raw git take turns and swap places every round; the figure is
// the median of the rounds' ratios.
//
// Cases and goals: a large history (82,000 commits over 4,000 files, as
// large as git's own, made once with fast-import in the benchmark's cache
// directory, build/bench/cache) at most 1.2 times raw git; a working tree
// of 100,000 changes (50,000 modified and 50,000 untracked files) at most
// 1.1 times raw git.
// QUILLMERE_BENCH_ROUNDS (default 9) sets the rounds; QUILLMERE_BENCH_SCALE
// divides the sizes. QUILLMERE_BENCH_PROGRAM names another built program to
// time (a build of an earlier commit, for a figure before a change); its
// first idle turn is marked by a `show`, which every build knows, seen at
// the first line of the main window's view.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchWorld.hpp"
#include "ProgramRun.hpp"
#include "RawGit.hpp"


namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string IdleMark = "quillmere-bench-first-idle";

// The program timed, and whether it is another build than this one's.
std::string programFile()
{
    const char* other = std::getenv("QUILLMERE_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : QUILLMERE_PROGRAM_FILE;
}

bool otherProgram()
{
    return programFile() != QUILLMERE_PROGRAM_FILE;
}

std::string markStep()
{
    return otherProgram() ? "show\n" : "echo " + IdleMark + "\n";
}

bool marked(std::string_view output)
{
    return otherProgram() ? output.rfind("Quillmere\n", 0) == 0 || output.find("\nQuillmere\n") != std::string::npos
                          : output.find(IdleMark + "\n") != std::string::npos;
}

fs::path cacheDirectory()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "cache";
}

// A history as large as git's own, made once and kept: commits commits,
// the first adding files files, each further one changing one of them.
fs::path largeHistory(const bench::BenchDirectory& temporary, int commits, int files)
{
    const fs::path repo = cacheDirectory() / ("history-" + std::to_string(commits) + "-" + std::to_string(files));
    if (fs::exists(repo / ".git/quillmere-bench-complete")) {
        return repo;
    }
    std::cerr << "making a history of " << commits << " commits in " << repo << " (once)\n";
    fs::remove_all(repo);
    fs::create_directories(repo);
    temporary.git("git init -q -b main", repo);
    const std::string command = "git -C '" + repo.string() + "' fast-import --quiet";
    {
        const bench::FastImportScope keepHeap;
        FILE* pipe = ::popen(command.c_str(), "w");
        if (pipe == nullptr) {
            throw std::runtime_error("fast-import did not start");
        }
        auto path = [](int i) { return "src/d" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".c"; };
        for (int i = 0; i < commits; ++i) {
            const std::string message = "commit number " + std::to_string(i) + " of the synthetic history";
            const std::string when = std::to_string(1600000000 + i) + " +0000";
            std::fprintf(pipe,
                         "commit refs/heads/main\nauthor Bench <bench@example.invalid> %s\n"
                         "committer Bench <bench@example.invalid> %s\ndata %zu\n%s\n",
                         when.c_str(), when.c_str(), message.size(), message.c_str());
            const int from = i == 0 ? 0 : i % files;
            const int to = i == 0 ? files : from + 1;
            for (int f = from; f < to; ++f) {
                const std::string text = "int value" + std::to_string(f) + " = " + std::to_string(i) + ";\n";
                std::fprintf(pipe, "M 100644 inline %s\ndata %zu\n%s\n", path(f).c_str(), text.size(), text.c_str());
            }
        }
        if (::pclose(pipe) != 0) {
            throw std::runtime_error("fast-import failed");
        }
    }
    temporary.git("git reset -q --hard main", repo);
    bench::writeFile(repo / ".git/quillmere-bench-complete", "");
    return repo;
}

// A program directory whose repository list names the tree as current,
// and the script whose one step marks the first idle turn.
struct Case {
    Case(const bench::BenchDirectory& temporary, const std::string& name, const fs::path& tree, double goal)
        : name(name), tree(tree), goal(goal)
    {
        programDirectory = temporary.root / ("program-" + name);
        fs::create_directories(programDirectory / "settings");
        bench::writeFile(programDirectory / "settings/quillmere.repositories.json",
                         "{\"repositories\":[{\"current\":\"\",\"kind\":\"git\",\"name\":\"tree\",\"path\":\"" +
                             bench::platformPathOf(tree.string()) + "\"}]}");
        script = temporary.root / ("start-" + name + ".script");
        bench::writeFile(script, markStep());
    }

    std::string name;
    fs::path tree;
    double goal;
    fs::path programDirectory;
    fs::path script;
    std::vector<bench::GitRun> commands;
};

// One start of the built program: from just before its exec to the mark.
double startOnce(const Case& c, const std::string& pathPrefix = "")
{
    const std::string program = programFile();
    Clock::time_point idle{};
    bench::RunOptions options;
    options.environment = bench::programEnvironment(c.programDirectory, c.script, pathPrefix);
    options.watchOutput = [&idle](std::string_view output) {
        if (idle == Clock::time_point{} && marked(output)) {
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

// The git commands of a start, in the order they started: git is a
// wrapper that records "count\0directory\0word\0..." and runs the real git.
// The script has no step after the mark: every command is the start's.
std::vector<bench::GitRun> learnCommands(const bench::BenchDirectory& temporary, const Case& c)
{
    const fs::path wrapper = temporary.root / ("git-wrapper-" + c.name);
    const fs::path log = temporary.root / ("git-commands-" + c.name);
    bench::writeGitWrapper(wrapper, log);
    startOnce(c, wrapper.string());
    return bench::recordedCommands(log);
}

bench::BenchDirectory& temporary()
{
    static bench::BenchDirectory instance;
    return instance;
}

void timeStart(benchmark::State& state, Case& c)
{
    c.commands = learnCommands(temporary(), c);
    std::vector<double> starts;
    std::vector<double> raws;
    std::vector<double> ratios;
    bool startFirst = true;
    for (auto _ : state) {
        double start = 0;
        double raw = 0;
        bench::takeTurns(
            startFirst, [&] { start = startOnce(c); }, [&] { raw = bench::rawGitMs(c.commands); });
        starts.push_back(start);
        raws.push_back(raw);
        ratios.push_back(start / raw);
        state.SetIterationTime(start / 1000.0);
    }
    const double start = bench::medianOf(starts);
    const double raw = bench::medianOf(raws);
    const double ratio = bench::medianOf(ratios);
    state.counters["start_ms"] = start;
    state.counters["raw_git_ms"] = raw;
    state.counters["git_commands"] = static_cast<double>(c.commands.size());
    state.counters["start_per_raw_git"] = ratio;
    std::printf("\n%s: start to first idle %.1f ms  raw git %.1f ms (%zu commands)\n"
                "  ratio to raw git %.3f (goal <= %.1f) %s\n",
                c.name.c_str(), start, raw, c.commands.size(), ratio, c.goal, ratio <= c.goal ? "ok" : "!!");
    bench::printCommandsWhenTraced(c.commands);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int scale = bench::scale();
    const fs::path history = largeHistory(temporary(), 82000 / scale, 4000 / scale);
    const fs::path changes = temporary().root / "changes";
    bench::makeWorkingTree(temporary(), changes, 50000 / scale);
    Case historyCase(temporary(), "large_history", history, 1.2);
    Case changesCase(temporary(), "changes_100k", changes, 1.1);
    for (Case* c : {&historyCase, &changesCase}) {
        benchmark::RegisterBenchmark(("ProgramStart/" + c->name).c_str(),
                                     [c](benchmark::State& state) { timeStart(state, *c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::rounds(9));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
