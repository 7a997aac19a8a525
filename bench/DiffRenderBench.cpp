// Times the rendering of a big diff in the display modes 1 to 4, in line
// form and in word form, through a composed content view in an open window
// of the toolkit stand-in, beside the time git needs to produce that diff
// (the same command line run through the shell, as the git service runs
// it). The diff is the one of GitServiceBench: a 10000-line file changed on
// every line, 20000 diff lines.
//
// Goal: every mode renders in less time than git takes to produce the diff.
//
// Then the whole path of showing a file, cold (a new view each round): the
// git service's getDiff (a working-tree file) or getDiffTree (a history
// commit's file), handed to the view and filled into its unified list,
// beside git run directly (posix_spawnp, both streams read) with the
// program's own command line (3 lines of context, as the program's default
// asks of git), at 20,000 and 40,000 diff lines, line and word form. The two
// take turns and swap places every round, so that neither always finds the
// caches the other left. Goal: at most 1.3 times git, and a peak memory
// growth of at most 5 times git's output.
// QUILLMERE_BENCH_SCALE (default 1) divides the size for a quick run;
// QUILLMERE_BENCH_ROUNDS (default 15, enough for the median to settle on a
// busy machine) sets the rounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "AOS/Content.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "BenchWorld.hpp"
#include "RawGit.hpp"
#include "Components/Content/ComposedContentView.hpp"
#include "Core/Repository.hpp"
#include "Git/GitService.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const ModeNames[] = {"Raw", "ContextRaw", "UnifiedSimple", "Unified", "Split"};

// The lines of context the program's diffs show.
constexpr long unsigned int Context = 3;
constexpr int DefaultRounds = 15;

// The repository with big.txt committed and changed on every line; the
// program directory of the settings lies beside it.
class World {
public:
    World() : lines(10000 / bench::scale())
    {
        bench::fs::create_directories(temporary.root / "program/settings");
        ::setenv("QUILLMERE_PROGRAM_DIR", (temporary.root / "program").c_str(), 1);
        const fs::path repo = temporary.root / "repo";
        fs::create_directories(repo);
        const bench::BigFile big(lines);
        temporary.git("git init -q", repo);
        bench::writeFile(repo / "big.txt", big.committed);
        temporary.git("git add big.txt", repo);
        temporary.git("git commit -q -m big", repo);
        // The files of the whole-path rounds: one changed in the working
        // tree and one changed by the last commit, per size.
        for (const int size : pathSizes()) {
            const bench::BigFile file(size);
            const std::string n = std::to_string(size);
            bench::writeFile(repo / ("tree" + n + ".txt"), file.committed);
            bench::writeFile(repo / ("history" + n + ".txt"), file.committed);
        }
        temporary.git("git add -A", repo);
        temporary.git("git commit -q -m sizes", repo);
        for (const int size : pathSizes()) {
            const bench::BigFile file(size);
            bench::writeFile(repo / ("history" + std::to_string(size) + ".txt"), file.changed);
        }
        temporary.git("git add -A", repo);
        temporary.git("git commit -q -m changed", repo);
        for (const int size : pathSizes()) {
            const bench::BigFile file(size);
            bench::writeFile(repo / ("tree" + std::to_string(size) + ".txt"), file.changed);
        }
        bench::writeFile(repo / "big.txt", big.changed);
        head = bench::runRaw("git rev-parse HEAD", repo.string()).output.text();
        head.erase(head.find_last_not_of("\n") + 1);
    }

    // File lengths whose diffs have 20,000 and 40,000 lines.
    static std::vector<int> pathSizes() { return {10000 / bench::scale(), 20000 / bench::scale()}; }

    std::string hostPath() const { return (temporary.root / "repo").string(); }

    Repository repository() const
    {
        return Repository("repo", bench::platformPathOf((temporary.root / "repo").string()), Repository::Kind::Git);
    }

    int lines;
    std::string head;

private:
    bench::BenchDirectory temporary;
};

// A composed content view in the window of an application, as in the
// program; disposed before muimaster.library closes.
class Scene {
public:
    // A scene made while another lives leaves the custom classes to that one.
    explicit Scene(bool inner = false)
        : view("\033cNo file selected.", "\033cNo file selected.", 3, true), inner(inner)
    {
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, view.object(), TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
    }
    ~Scene()
    {
        MUI_DisposeObject(app);
        if (!inner) {
            MUI::CustomClassManagerCore::instance().clear();
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Components::ComposedContentView view;

private:
    Object* app = nullptr;
    bool inner = false;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Page faults of the calling thread so far: a first touch of memory is what
// filling a big list costs most, on a virtual machine above all.
long faultsSoFar()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double msSince(Clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

struct Figures {
    double gitMs = 0;
    std::size_t diffLines = 0;
    std::map<LONG, double> modeMs;
};
std::map<std::string, Figures> figures;

// Git's own time for the diff, and each mode's rendering of it; git and the
// renderings take turns within each iteration.
void measure(benchmark::State& state, const Repository& repository, bool wordDiff, Scene& scene)
{
    const std::string line = Git::GitService::diffLine("big.txt", Context, wordDiff, false, "HEAD");
    const std::string run = Git::GitService::lineToRun(line);
    const std::string directory = FileUtils::addPathSeparator(repository.path);
    const Git::GitService service;
    const Git::Diff diff = service.getDiff(repository, "big.txt", Context, wordDiff, false, "HEAD");
    const Content content(diff);

    std::vector<double> git;
    std::map<LONG, std::vector<double>> modes;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const auto result = AOS::Dos::Library::ExecuteSystem(run, directory, Git::GitService::errorPrefixes());
        git.push_back(msSince(begin));
        benchmark::DoNotOptimize(result.output.text.size());
        double total = 0;
        for (LONG mode = 1; mode <= 4; ++mode) {
            scene.view.setMode(mode);
            const auto start = Clock::now();
            scene.view.showDiff(content, wordDiff);
            modes[mode].push_back(msSince(start));
            total += modes[mode].back();
        }
        state.SetIterationTime(total / 1000.0);
    }
    Figures& f = figures[wordDiff ? "word form" : "line form"];
    f.gitMs = median(git);
    f.diffLines = content.lines.size();
    state.counters["git_ms"] = f.gitMs;
    state.counters["diff_lines"] = static_cast<double>(f.diffLines);
    for (const auto& [mode, times] : modes) {
        f.modeMs[mode] = median(times);
        state.counters[std::string(ModeNames[mode]) + "_ms"] = f.modeMs[mode];
    }
}

struct PathFigures {
    double programMs = 0;
    double gitMs = 0;
    std::size_t diffLines = 0;
    std::size_t gitBytes = 0;
    std::size_t peakBytes = 0;
};
std::map<std::string, PathFigures> pathFigures;

// One whole-path case: program and raw git take turns; each program round
// fills a view made for it, as a first showing does.
void measurePath(benchmark::State& state, const World& world, const Repository& repository, int size,
                 bool history, bool wordDiff)
{
    const std::string n = std::to_string(size);
    const std::string file = (history ? "history" : "tree") + n + ".txt";
    const std::string line = history ? Git::GitService::diffTreeLine(file, world.head, wordDiff)
                                     : Git::GitService::diffLine(file, Context, wordDiff, false, "HEAD");
    const std::vector<std::string> words = bench::wordsOf(Git::GitService::lineToRun(line));
    const Git::GitService service;
    std::vector<double> program;
    std::vector<double> read;  // git run and its output parsed
    std::vector<double> show;  // the view filled
    std::vector<double> showFaults;
    std::vector<double> git;
    PathFigures f;
    // Both sides start from a trimmed heap, as the program's round does for
    // its peak: neither reads into memory the other left.
    const auto runGit = [&] {
        ::malloc_trim(0);
        const auto gitBegin = Clock::now();
        const bench::RawRun raw = bench::runRaw(words, world.hostPath());
        git.push_back(msSince(gitBegin));
        f.gitBytes = raw.output.size();
    };
    bool gitFirst = true;
    for (auto _ : state) {
        if (gitFirst) {
            runGit();
        }
        Scene scene(true);
        const bench::PeakGrowth peak;
        const auto begin = Clock::now();
        Git::Diff diff = history ? service.getDiffTree(repository, file, world.head, wordDiff)
                                 : service.getDiff(repository, file, Context, wordDiff, false, "HEAD");
        f.diffLines = diff.lines.size();
        const bool word = diff.wordDiff;
        const auto shown = Clock::now();
        read.push_back(msSince(begin));
        const long faults = faultsSoFar();
        scene.view.showDiff(std::move(static_cast<Content&>(diff)), word);
        show.push_back(msSince(shown));
        showFaults.push_back(static_cast<double>(faultsSoFar() - faults));
        program.push_back(msSince(begin));
        f.peakBytes = std::max(f.peakBytes, peak.bytes());
        state.SetIterationTime(program.back() / 1000.0);
        if (!gitFirst) {
            runGit();
        }
        gitFirst = !gitFirst;
    }
    f.programMs = median(program);
    f.gitMs = median(git);
    state.counters["program_ms"] = f.programMs;
    state.counters["read_ms"] = median(read);
    state.counters["show_ms"] = median(show);
    state.counters["show_faults"] = median(showFaults);
    state.counters["git_ms"] = f.gitMs;
    state.counters["ratio"] = f.gitMs > 0 ? f.programMs / f.gitMs : 0;
    state.counters["peak_MB"] = static_cast<double>(f.peakBytes) / 1e6;
    pathFigures[std::string(history ? "commit " : "select ") + (wordDiff ? "word " : "line ") + n] = f;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const World world;
    const Repository repository = world.repository();
    {
        MuiMasterBaseScope muiMaster;
        Scene scene;
        for (const bool wordDiff : {false, true}) {
            benchmark::RegisterBenchmark(wordDiff ? "render_word_form" : "render_line_form",
                                         [&repository, wordDiff, &scene](benchmark::State& state) {
                                             measure(state, repository, wordDiff, scene);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(bench::rounds(DefaultRounds));
        }
        for (const int size : World::pathSizes()) {
            for (const bool history : {false, true}) {
                for (const bool wordDiff : {false, true}) {
                    const std::string name = std::string(history ? "show_commit_file_" : "select_file_") +
                                             (wordDiff ? "word_" : "line_") + std::to_string(size);
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [&world, &repository, size, history, wordDiff](benchmark::State& state) {
                                                     measurePath(state, world, repository, size, history, wordDiff);
                                                 })
                        ->Unit(benchmark::kMillisecond)
                        ->UseManualTime()
                        ->Iterations(bench::rounds(DefaultRounds));
                }
            }
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::printf("\n%-10s %10s %8s", "diff", "lines", "git ms");
    for (LONG mode = 1; mode <= 4; ++mode) {
        std::printf(" %14s", ModeNames[mode]);
    }
    std::printf("\n");
    for (const auto& [name, f] : figures) {
        std::printf("%-10s %10zu %8.1f", name.c_str(), f.diffLines, f.gitMs);
        for (const auto& [mode, ms] : f.modeMs) {
            std::printf(" %11.1f %s", ms, ms < f.gitMs ? "ok" : "!!");
        }
        std::printf("\n");
    }
    std::printf("\n%-18s %8s %10s %8s %7s %12s %10s %7s\n", "whole path", "lines", "program ms", "git ms", "ratio",
                "goal <= 1.3", "peak MB", "x out");
    for (const auto& [name, f] : pathFigures) {
        const double ratio = f.gitMs > 0 ? f.programMs / f.gitMs : 0;
        const double times = f.gitBytes > 0 ? static_cast<double>(f.peakBytes) / static_cast<double>(f.gitBytes) : 0;
        std::printf("%-18s %8zu %10.1f %8.1f %7.2f %12s %10.2f %6.1fx %s\n", name.c_str(), f.diffLines, f.programMs,
                    f.gitMs, ratio, ratio <= 1.3 ? "ok" : "!!", static_cast<double>(f.peakBytes) / 1e6, times,
                    times <= 5 ? "ok (goal <= 5x)" : "!! (goal <= 5x)");
    }
    std::fflush(stdout);
    return 0;
}
