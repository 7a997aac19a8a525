// The program's start as a person waits for it: from the exec of the built
// program in its drawer (its shared libraries loaded, its static
// initialisers run) to its main window as a person first sees it: the
// script's first step asks for the boxes of the open windows (laid out
// headless, as a first frame on a display needs them: the first layout,
// the fonts loaded) and its second marks that moment (`echo`, which costs
// nothing more than its print).
//
// Beside it, two baselines of raw git, each command started directly
// (posix_spawnp, both streams read) in the directory the program ran it in:
//   (a) the start's command lines as the program used to run them: each
//       after the one before, only git's version and its command list
//       (`help -a`) side by side;
//   (b) only the commands whose answers the first window shows (the
//       remote, the stash count, the status, the head's short hash; each
//       line once), all side by side: the nearest a program can come.
// The command lines are learnt once per case from a start of the built
// program whose git is a wrapper that records each argument vector and
// directory (ProgramRun.hpp), so a command that the output log leaves out
// is counted too. The program and the baselines take turns, in an order
// that moves on every round; each figure is the median of the rounds'
// ratios, with its spread (the middle half of the rounds' ratios).
//
// Every case runs on two cores (the first two this process may use, or
// those QUILLMERE_BENCH_CORES names, "2,3"), once idle and once with two
// busy processes spinning on the same two cores.
//
// Cases and goals: a repository of one file and one commit (the program's
// fixed part: no goal beyond as small as measures allow); a large history
// like git's own (82,000 commits, 549 entries in the top drawer, 4,400
// files, made once with fast-import in the benchmark's cache directory,
// build/bench/cache): (a) at most 1.0, (b) at most 1.5; the repository
// that QUILLMERE_BENCH_HISTORY names, when it is set (a clone of git's own
// history, say), the same; a working tree of 100,000 changes (50,000
// modified and 50,000 untracked files): (a) at most 1.0, (b) at most 1.1.
// QUILLMERE_BENCH_ROUNDS (default 41) sets the rounds; QUILLMERE_BENCH_SCALE
// divides the sizes. QUILLMERE_BENCH_PROGRAM names another built program to
// time (a build of an earlier commit, for a figure before a change; its
// libraries found through LD_LIBRARY_PATH when they lie elsewhere); a build
// that knows no `echo` step is marked by a `show` instead, seen at the first
// line of the main window's view.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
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
    Case(const bench::BenchDirectory& temporary, const std::string& name, const fs::path& tree, double todayGoal,
         double shownGoal, std::function<void()> make = {})
        : name(name), tree(tree), todayGoal(todayGoal), shownGoal(shownGoal), make(std::move(make))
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
    double todayGoal;  // against (a)
    double shownGoal;  // against (b)
    std::function<void()> make;
    fs::path programDirectory;
    fs::path script;
    fs::path boxes;  // where the script writes the window's boxes
    std::vector<bench::GitRun> commands;
    bool learnt = false;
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
    fs::remove(log);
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

// git's command in a recorded argument vector: the first word after git's
// own options.
std::string gitCommandOf(const bench::GitRun& run)
{
    for (std::size_t at = 1; at < run.words.size(); ++at) {
        const std::string& word = run.words[at];
        if (word == "-c" || word == "-C") {
            ++at;
        } else if (!word.starts_with("-")) {
            return word;
        }
    }
    return {};
}

// (a): the start's commands as the program used to run them: git's
// version and its command list side by side, then every other one after
// the one before, the stash count (which two views ask, now answered by
// one run) twice.
std::vector<bench::GitRun> todaysSequence(const std::vector<bench::GitRun>& commands)
{
    const auto isStashCount = [](const bench::GitRun& run) {
        return gitCommandOf(run) == "rev-list" &&
               std::find(run.words.begin(), run.words.end(), "--walk-reflogs") != run.words.end();
    };
    const bool countedOnce = std::count_if(commands.begin(), commands.end(), isStashCount) == 1;
    std::vector<bench::GitRun> first;
    std::vector<bench::GitRun> rest;
    for (bench::GitRun run : commands) {
        const std::string command = gitCommandOf(run);
        run.withPrevious = false;
        if (countedOnce && isStashCount(run)) {
            rest.push_back(run);
        }
        (command == "version" || command == "help" ? first : rest).push_back(std::move(run));
    }
    for (std::size_t i = 1; i < first.size(); ++i) {
        first[i].withPrevious = true;
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// (b): only what the first window shows (the history, the stash list,
// git's version and command list feed pages not shown, or the output log),
// each command line once, all side by side.
std::vector<bench::GitRun> shownSideBySide(const std::vector<bench::GitRun>& commands)
{
    const std::set<std::string> notShown = {"version", "help", "log", "stash"};
    std::vector<bench::GitRun> shown;
    std::set<std::pair<std::string, std::vector<std::string>>> seen;
    for (bench::GitRun run : commands) {
        if (notShown.count(gitCommandOf(run)) != 0 || !seen.insert({run.directory, run.words}).second) {
            continue;
        }
        run.withPrevious = !shown.empty();
        shown.push_back(std::move(run));
    }
    return shown;
}

bench::BenchDirectory& temporary()
{
    static bench::BenchDirectory instance;
    return instance;
}

// The two cores every case runs on: QUILLMERE_BENCH_CORES ("2,3"), else
// the first two this process may use.
std::vector<int> benchCores()
{
    std::vector<int> cores;
    if (const char* given = std::getenv("QUILLMERE_BENCH_CORES"); given != nullptr && *given != '\0') {
        std::stringstream list(given);
        for (std::string core; std::getline(list, core, ',');) {
            cores.push_back(std::stoi(core));
        }
        return cores;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int core = 0; core < CPU_SETSIZE && cores.size() < 2; ++core) {
            if (CPU_ISSET(core, &allowed)) {
                cores.push_back(core);
            }
        }
    }
    return cores;
}

// This process and all it starts from now on run on the cores.
void pinTo(const std::vector<int>& cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores) {
        CPU_SET(core, &set);
    }
    if (::sched_setaffinity(0, sizeof set, &set) != 0) {
        throw std::runtime_error("could not keep the benchmark to its cores");
    }
}

// Processes that spin on the benchmark's cores while they live.
class BusyProcesses {
public:
    explicit BusyProcesses(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (child > 0) {
                children.push_back(child);
            }
        }
    }
    ~BusyProcesses()
    {
        for (const pid_t child : children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> children;
};

struct Figure {
    double ratio;
    double lowQuarter;
    double highQuarter;
};

Figure figureOf(std::vector<double> ratios)
{
    const double ratio = bench::medianOf(ratios);
    std::sort(ratios.begin(), ratios.end());
    return {ratio, ratios[ratios.size() / 4], ratios[(ratios.size() * 3) / 4]};
}

std::string goalText(const Figure& figure, double goal)
{
    char text[64];
    if (goal <= 0) {
        return "";
    }
    std::snprintf(text, sizeof text, "; goal <= %.1f %s", goal, figure.ratio <= goal ? "ok" : "!!");
    return text;
}

void timeStart(benchmark::State& state, Case& c, int busy)
{
    if (c.make) {
        std::exchange(c.make, nullptr)();
    }
    const BusyProcesses load(busy);
    if (!c.learnt) {
        learnCommands(temporary(), c);
        c.writeScript();
        c.learnt = true;
    }
    const std::vector<bench::GitRun> today = todaysSequence(c.commands);
    const std::vector<bench::GitRun> shown = shownSideBySide(c.commands);
    std::vector<double> starts;
    std::vector<double> todays;
    std::vector<double> showns;
    std::vector<double> todayRatios;
    std::vector<double> shownRatios;
    int round = 0;
    for (auto _ : state) {
        double start = 0;
        double todayMs = 0;
        double shownMs = 0;
        // Each takes each place in turn: none always finds the caches
        // another warmed.
        const std::function<void()> steps[] = {[&] { start = startMs(c); },
                                               [&] { todayMs = bench::rawGitMs(today); },
                                               [&] { shownMs = bench::rawGitMs(shown); }};
        for (int step = 0; step < 3; ++step) {
            steps[(round + step) % 3]();
        }
        ++round;
        starts.push_back(start);
        todays.push_back(todayMs);
        showns.push_back(shownMs);
        todayRatios.push_back(start / todayMs);
        shownRatios.push_back(start / shownMs);
        state.SetIterationTime(start / 1000.0);
    }
    const double start = bench::medianOf(starts);
    const double todayMs = bench::medianOf(todays);
    const double shownMs = bench::medianOf(showns);
    const Figure againstToday = figureOf(todayRatios);
    const Figure againstShown = figureOf(shownRatios);
    state.counters["start_ms"] = start;
    state.counters["a_todays_sequence_ms"] = todayMs;
    state.counters["b_shown_side_by_side_ms"] = shownMs;
    state.counters["start_per_a"] = againstToday.ratio;
    state.counters["start_per_b"] = againstShown.ratio;
    state.counters["git_commands"] = static_cast<double>(c.commands.size());
    std::printf("\n%s, %s: start to the window laid out %.1f ms (%zu git commands, %zu beside another)\n",
                c.name.c_str(), busy > 0 ? "two busy processes on its two cores" : "idle on two cores", start,
                c.commands.size(),
                static_cast<std::size_t>(std::count_if(c.commands.begin(), c.commands.end(),
                                                       [](const bench::GitRun& run) { return run.withPrevious; })));
    std::printf("  (a) today's sequence     %7.1f ms: ratio %.3f (middle half %.3f-%.3f)%s\n", todayMs,
                againstToday.ratio, againstToday.lowQuarter, againstToday.highQuarter,
                goalText(againstToday, c.todayGoal).c_str());
    std::printf("  (b) shown, side by side  %7.1f ms: ratio %.3f (middle half %.3f-%.3f)%s\n", shownMs,
                againstShown.ratio, againstShown.lowQuarter, againstShown.highQuarter,
                goalText(againstShown, c.shownGoal).c_str());
    if (c.todayGoal <= 0) {
        std::printf("  beyond git: %.1f ms past (a), %.1f ms past (b) (the fixed part: as small as measures allow)\n",
                    start - todayMs, start - shownMs);
    }
    bench::printCommandsWhenTraced(c.commands);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    pinTo(benchCores());
    const int scale = bench::scale();
    std::vector<std::unique_ptr<Case>> cases;
    const fs::path oneFile = temporary().root / "one-file";
    cases.push_back(std::make_unique<Case>(temporary(), "one_file", oneFile, 0, 0,
                                           [oneFile] { makeOneFileRepository(temporary(), oneFile); }));
    const HistoryShape shape{82000 / scale, 4400 / scale, 400 / scale, 149};
    cases.push_back(std::make_unique<Case>(temporary(), "large_history", historyDirectory(shape), 1.0, 1.5,
                                           [shape] { makeLargeHistory(temporary(), shape); }));
    if (const char* given = std::getenv("QUILLMERE_BENCH_HISTORY"); given != nullptr && *given != '\0') {
        cases.push_back(std::make_unique<Case>(temporary(), "given_history", fs::absolute(given), 1.0, 1.5));
    }
    const fs::path changes = temporary().root / "changes";
    cases.push_back(std::make_unique<Case>(temporary(), "changes_100k", changes, 1.0, 1.1, [changes, scale] {
        bench::makeWorkingTree(temporary(), changes, 50000 / scale);
    }));
    for (const std::unique_ptr<Case>& c : cases) {
        for (const int busy : {0, 2}) {
            Case* const timed = c.get();
            benchmark::RegisterBenchmark(("ProgramStart/" + timed->name + (busy > 0 ? "/busy" : "/idle")).c_str(),
                                         [timed, busy](benchmark::State& state) { timeStart(state, *timed, busy); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(bench::rounds(41));
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
