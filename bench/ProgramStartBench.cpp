// The program's start as a person waits for it: from the exec of the built
// program in its drawer (its shared libraries loaded, its static
// initialisers run) to its main window as a person first sees it: the
// script's first step asks for the boxes of the open windows (laid out
// headless, as a first frame on a display needs them: the first layout,
// the fonts loaded) and its second marks that moment (`echo`, which costs
// nothing more than its print), beside raw git
// running every command line that start ran as the program ran them (in
// turn, and at once those the program ran together), each started directly
// (posix_spawnp, both streams read) in the directory the program ran it
// in. The command lines are learnt once per case from a start of the built
// program whose git is a wrapper that records each argument vector and
// directory, and when it started and ended (ProgramRun.hpp), so a command
// that the output log leaves out (a status check) is counted too. The
// program and raw git take turns and swap places every round; the figure
// is the median of the rounds' ratios, with its spread (the middle half of
// the rounds' ratios).
//
// Cases and goals: a repository of one file and one commit (the program's
// fixed part: no goal beyond as small as measures allow); a large history
// like git's own (82,000 commits, 549 entries in the top drawer, 4,400
// files, made once with fast-import in the benchmark's cache directory,
// build/bench/cache) at most 1.2 times raw git; the repository that
// QUILLMERE_BENCH_HISTORY names, when it is set (a clone of git's own
// history, say), at most 1.2 times raw git; a working tree of 100,000
// changes (50,000 modified and 50,000 untracked files) at most 1.1 times
// raw git.
// QUILLMERE_BENCH_ROUNDS (default 41) sets the rounds; QUILLMERE_BENCH_SCALE
// divides the sizes. QUILLMERE_BENCH_PROGRAM names another built program to
// time (a build of an earlier commit, for a figure before a change; its
// libraries found through LD_LIBRARY_PATH when they lie elsewhere); a build
// that knows no `echo` step is marked by a `show` instead, seen at the first
// line of the main window's view.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchWorld.hpp"
#include "ProgramRun.hpp"
#include "RawGit.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string IdleMark = "quillmere-bench-first-idle";

// The program timed.
std::string programFile()
{
    const char* other = std::getenv("QUILLMERE_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : QUILLMERE_PROGRAM_FILE;
}

// How the laid-out window is marked: its boxes written, then `echo` where
// the build knows it, else `show` (an early build), whose view begins with
// the main window's title line.
struct Mark {
    bool byShow = false;

    std::string steps(const fs::path& boxes) const
    {
        return "boxes \"" + boxes.string() + "\"\n" + (byShow ? "show\n" : "echo " + IdleMark + "\n");
    }

    bool seenIn(std::string_view output) const
    {
        return byShow ? output.rfind("Quillmere\n", 0) == 0 || output.find("\nQuillmere\n") != std::string::npos
                      : output.find(IdleMark + "\n") != std::string::npos;
    }
};

Mark& mark()
{
    static Mark instance;
    return instance;
}

fs::path cacheDirectory()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "cache";
}

// A history like git's own: commits commits, the first adding files files,
// each further one changing one of them. Its top drawer holds topFiles
// files and topDrawers drawers, the other files spread over those drawers.
struct HistoryShape {
    int commits;
    int files;
    int topFiles;
    int topDrawers;
};

fs::path historyDirectory(const HistoryShape& shape)
{
    return cacheDirectory() / ("history-" + std::to_string(shape.commits) + "-" + std::to_string(shape.files) + "-" +
                               std::to_string(shape.topFiles) + "-" + std::to_string(shape.topDrawers));
}

// The history, made once and kept in the cache.
void makeLargeHistory(const bench::BenchDirectory& temporary, const HistoryShape& shape)
{
    const fs::path repo = historyDirectory(shape);
    if (fs::exists(repo / ".git/quillmere-bench-complete")) {
        return;
    }
    const int commits = shape.commits;
    const int files = shape.files;
    const int topFiles = shape.topFiles;
    const int topDrawers = shape.topDrawers;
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
        auto path = [&](int i) {
            return i < topFiles ? "file" + std::to_string(i) + ".c"
                                : "dir" + std::to_string((i - topFiles) % topDrawers) + "/file" + std::to_string(i) + ".c";
        };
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
}

void makeOneFileRepository(const bench::BenchDirectory& temporary, const fs::path& repo)
{
    fs::create_directories(repo);
    temporary.git("git init -q", repo);
    bench::writeFile(repo / "README", "one file\n");
    temporary.git("git add README", repo);
    temporary.git("git commit -q -m one", repo);
}

// A program directory whose repository list names the tree as current,
// and the script whose steps mark the window first laid out. A goal of 0
// is none (the fixed part, as small as measures allow). The tree is made
// (make) when the case is first timed, so a filter skips its making too.
struct Case {
    Case(const bench::BenchDirectory& temporary, const std::string& name, const fs::path& tree, double goal,
         std::function<void()> make = {})
        : name(name), tree(tree), goal(goal), make(std::move(make))
    {
        programDirectory = temporary.root / ("program-" + name);
        fs::create_directories(programDirectory / "settings");
        bench::writeFile(programDirectory / "settings/quillmere.repositories.json",
                         "{\"repositories\":[{\"current\":\"\",\"kind\":\"git\",\"name\":\"tree\",\"path\":\"" +
                             bench::platformPathOf(tree.string()) + "\"}]}");
        script = temporary.root / ("start-" + name + ".script");
        boxes = temporary.root / ("boxes-" + name);
        writeScript();
    }

    void writeScript() const { bench::writeFile(script, mark().steps(boxes)); }

    std::string name;
    fs::path tree;
    double goal;
    std::function<void()> make;
    fs::path programDirectory;
    fs::path script;
    fs::path boxes;  // where the script writes the window's boxes
    std::vector<bench::GitRun> commands;
};

struct Start {
    bool marked = false;
    double ms = 0;
    bench::RawRun run;
};

// One start of the program: from just before its exec to the mark.
Start startOnce(const Case& c, const std::string& pathPrefix = "")
{
    const std::string program = programFile();
    Clock::time_point idle{};
    bench::RunOptions options;
    options.environment = bench::programEnvironment(c.programDirectory, c.script, pathPrefix);
    options.watchOutput = [&idle](std::string_view output) {
        if (idle == Clock::time_point{} && mark().seenIn(output)) {
            idle = Clock::now();
        }
    };
    const auto begin = Clock::now();
    Start start;
    start.run = bench::runRaw({program}, fs::path(program).parent_path().string(), options);
    start.marked = idle != Clock::time_point{} && WIFEXITED(start.run.status) && WEXITSTATUS(start.run.status) == 0;
    start.ms = std::chrono::duration<double, std::milli>(idle - begin).count();
    return start;
}

double startMs(const Case& c)
{
    const Start start = startOnce(c);
    if (!start.marked) {
        std::cerr << start.run.output << start.run.error << "\n";
        throw std::runtime_error("the program did not reach its input loop");
    }
    return start.ms;
}

// The git commands of a start, in the order they started, with their
// times: git is the recording wrapper. The script has no step after the
// mark: every command is the start's. The first learning run also finds
// out how the build's laid-out window is marked.
void learnCommands(const bench::BenchDirectory& temporary, Case& c)
{
    const fs::path wrapper = temporary.root / ("git-wrapper-" + c.name);
    const fs::path log = temporary.root / ("git-commands-" + c.name);
    bench::writeGitWrapper(wrapper, log);
    Start start = startOnce(c, wrapper.string());
    if (!start.marked && !mark().byShow) {
        mark().byShow = true;
        c.writeScript();
        fs::remove(log);
        start = startOnce(c, wrapper.string());
    }
    if (!start.marked) {
        std::cerr << start.run.output << start.run.error << "\n";
        throw std::runtime_error("the program did not reach its input loop");
    }
    c.commands = bench::recordedCommands(log);
}

bench::BenchDirectory& temporary()
{
    static bench::BenchDirectory instance;
    return instance;
}

void timeStart(benchmark::State& state, Case& c)
{
    if (c.make) {
        std::exchange(c.make, nullptr)();
    }
    learnCommands(temporary(), c);
    c.writeScript();
    std::vector<double> starts;
    std::vector<double> raws;
    std::vector<double> ratios;
    bool startFirst = true;
    for (auto _ : state) {
        double start = 0;
        double raw = 0;
        bench::takeTurns(
            startFirst, [&] { start = startMs(c); }, [&] { raw = bench::rawGitMs(c.commands); });
        starts.push_back(start);
        raws.push_back(raw);
        ratios.push_back(start / raw);
        state.SetIterationTime(start / 1000.0);
    }
    const double start = bench::medianOf(starts);
    const double raw = bench::medianOf(raws);
    const double ratio = bench::medianOf(ratios);
    std::sort(ratios.begin(), ratios.end());
    const double lowQuarter = ratios[ratios.size() / 4];
    const double highQuarter = ratios[(ratios.size() * 3) / 4];
    state.counters["start_ms"] = start;
    state.counters["raw_git_ms"] = raw;
    state.counters["git_commands"] = static_cast<double>(c.commands.size());
    state.counters["start_per_raw_git"] = ratio;
    std::printf("\n%s: start to the window laid out %.1f ms  raw git %.1f ms (%zu commands, %zu beside another)\n",
                c.name.c_str(), start, raw, c.commands.size(),
                static_cast<std::size_t>(std::count_if(c.commands.begin(), c.commands.end(),
                                                       [](const bench::GitRun& run) { return run.withPrevious; })));
    if (c.goal > 0) {
        std::printf("  ratio to raw git %.3f (middle half of the rounds %.3f-%.3f; goal <= %.1f) %s\n", ratio,
                    lowQuarter, highQuarter, c.goal, ratio <= c.goal ? "ok" : "!!");
    } else {
        std::printf("  ratio to raw git %.3f (middle half of the rounds %.3f-%.3f), %.1f ms beyond git "
                    "(the fixed part: as small as measures allow)\n",
                    ratio, lowQuarter, highQuarter, start - raw);
    }
    bench::printCommandsWhenTraced(c.commands);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int scale = bench::scale();
    std::vector<std::unique_ptr<Case>> cases;
    const fs::path oneFile = temporary().root / "one-file";
    cases.push_back(std::make_unique<Case>(temporary(), "one_file", oneFile, 0,
                                           [oneFile] { makeOneFileRepository(temporary(), oneFile); }));
    const HistoryShape shape{82000 / scale, 4400 / scale, 400 / scale, 149};
    cases.push_back(std::make_unique<Case>(temporary(), "large_history", historyDirectory(shape), 1.2,
                                           [shape] { makeLargeHistory(temporary(), shape); }));
    if (const char* given = std::getenv("QUILLMERE_BENCH_HISTORY"); given != nullptr && *given != '\0') {
        cases.push_back(std::make_unique<Case>(temporary(), "given_history", fs::absolute(given), 1.2));
    }
    const fs::path changes = temporary().root / "changes";
    cases.push_back(std::make_unique<Case>(temporary(), "changes_100k", changes, 1.1,
                                           [changes, scale] { bench::makeWorkingTree(temporary(), changes, 50000 / scale); }));
    for (const std::unique_ptr<Case>& c : cases) {
        Case* const timed = c.get();
        benchmark::RegisterBenchmark(("ProgramStart/" + timed->name).c_str(),
                                     [timed](benchmark::State& state) { timeStart(state, *timed); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::rounds(41));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
