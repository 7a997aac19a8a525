// Times the rendering of a big diff in the display modes 1 to 4, in line
// form and in word form, through a composed content view in an open window
// of the toolkit stand-in, beside the time git needs to produce that diff
// (the same command line run through the shell, as the git service runs
// it). The diff is the one of GitServiceBench: a 10000-line file changed on
// every line, 20000 diff lines.
//
// Goal: every mode renders in less time than git takes to produce the diff.
//
// The line form in the Unified mode is also timed as the program shows it,
// from the moment git's output is all there: its lines split and the list
// filled, once from scratch and once with the rows made ahead while the
// output arrived (fed in the pieces a pipe gives, not timed): what the
// program still does after git's end.
//
// The whole step of showing a file, as a person waits for it (the built
// program, the list cleared, filled and laid out, beside raw git running
// every command line of the step), is DiffProgramBench's.
// QUILLMERE_BENCH_SCALE (default 1) divides the size for a quick run;
// QUILLMERE_BENCH_ROUNDS (default 15, enough for the median to settle on a
// busy machine) sets the rounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "Components/Content/UnifiedRowsAhead.hpp"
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
        bench::writeFile(repo / "big.txt", big.changed);
    }

    Repository repository() const
    {
        return Repository("repo", bench::platformPathOf((temporary.root / "repo").string()), Repository::Kind::Git);
    }

    int lines;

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

double msSince(Clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

struct Figures {
    double gitMs = 0;
    std::size_t diffLines = 0;
    std::map<LONG, double> modeMs;
    double afterGitMs = 0;       // Unified, line form: split and filled from scratch
    double afterGitAheadMs = 0;  // the same with the rows made ahead
};

// The piece a pipe hands on at a time.
constexpr std::size_t PipePiece = 4096;

// The time from git's end to the Unified list filled: the text split into
// a diff's content and shown, with rows made ahead (fed the text in pieces
// before, untimed) or without.
double afterGitMs(Scene& scene, const std::string& text, bool ahead)
{
    // As in the program, a small diff is shown before the big one.
    scene.view.setMode(3);
    scene.view.showDiff(Content(std::string("diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n+b\n"), false),
                        false);
    std::unique_ptr<DiffTextRenderer::RowsAhead> rows = ahead ? scene.view.rowsAhead(false) : nullptr;
    std::string arrived;
    arrived.reserve(std::size_t{256} << 10);
    if (rows) {
        for (std::size_t at = 0; at < text.size(); at += PipePiece) {
            arrived.append(text, at, PipePiece);
            rows->arrived(arrived);
        }
        rows->markTaken();
    } else {
        arrived = text;
    }
    const auto start = Clock::now();
    scene.view.showDiff(Content(std::move(arrived), false), false, Content(), rows.get());
    return msSince(start);
}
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
    // The word form is checked against its line form, as the program does.
    const Content lineForm(diff.lineForm);

    std::vector<double> git;
    std::map<LONG, std::vector<double>> modes;
    std::vector<double> afterGit;
    std::vector<double> afterGitAhead;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const auto result = AOS::Dos::Library::ExecuteSystem(run, directory, Git::GitService::errorPrefixes());
        git.push_back(msSince(begin));
        benchmark::DoNotOptimize(result.output.text.size());
        double total = 0;
        for (LONG mode = 1; mode <= 4; ++mode) {
            scene.view.setMode(mode);
            const auto start = Clock::now();
            scene.view.showDiff(Content(content), wordDiff, Content(lineForm));
            modes[mode].push_back(msSince(start));
            total += modes[mode].back();
        }
        if (!wordDiff) {
            afterGit.push_back(afterGitMs(scene, content.text, false));
            afterGitAhead.push_back(afterGitMs(scene, content.text, true));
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
    if (!wordDiff) {
        f.afterGitMs = median(afterGit);
        f.afterGitAheadMs = median(afterGitAhead);
        state.counters["after_git_ms"] = f.afterGitMs;
        state.counters["after_git_rows_ahead_ms"] = f.afterGitAheadMs;
    }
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
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    // Nothing to report where no case ran (a list of the cases, a filter).
    if (figures.empty()) {
        return 0;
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
    for (const auto& [name, f] : figures) {
        if (f.afterGitMs > 0) {
            std::printf("%s, Unified, after git's end: from scratch %.2f ms, rows made ahead %.2f ms\n", name.c_str(),
                        f.afterGitMs, f.afterGitAheadMs);
        }
    }
    std::fflush(stdout);
    return 0;
}
