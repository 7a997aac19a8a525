// Times a reload of the changed-files list over a working tree of 50k
// modified and 50k untracked files beside the git service's getStatus
// alone, run in turns in the same process. Goal: the reload takes at most
// 1.5 times getStatus.
//
// Then the first fill, as the start does it: a fresh process per round (a
// fork made before the toolkit opens) makes the bar and reloads it once,
// beside git's status started directly (posix_spawnp, both streams read), in
// alternating rounds. Goals: at most 1.2 times raw git, and a peak memory
// growth of at most 5 times git's output.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <proto/muimaster.h>
#include <standin/dos.h>

#include "Components/Changes/FileListNavBar.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "BenchWorld.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "RawGit.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<double> statusTimes;
std::vector<double> reloadTimes;

struct ColdFill {
    double ms = -1;
    std::size_t peakBytes = 0;
};

// The first reload of a new bar in a process of its own.
ColdFill coldFill(const fs::path& tree)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ColdFill fill;
        {
            // A program directory of its own: its repository list stays
            // apart from the one of the warm rounds.
            const fs::path programDirectory = tree.parent_path() / ("cold-program-" + std::to_string(::getpid()));
            fs::create_directories(programDirectory / "settings");
            standin::setProgramDirectory(programDirectory.string());
            MuiMasterBaseScope muiMaster;
            Repository* repository = RepositoryManagerCore::instance().add(
                Repository("tree", bench::platformPathOf(tree.string()), Repository::Kind::Git));
            RepositoryManagerCore::instance().setCurrent(repository);
            std::optional<Components::FileListNavBar> bar;
            bar.emplace();
            const bench::PeakGrowth peak;
            const auto begin = std::chrono::steady_clock::now();
            bar->reload(true);
            fill.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            fill.peakBytes = peak.bytes();
        }
        const ssize_t written = ::write(channel[1], &fill, sizeof fill);
        ::_exit(written == static_cast<ssize_t>(sizeof fill) ? 0 : 1);
    }
    ::close(channel[1]);
    ColdFill fill;
    if (pid > 0 && ::read(channel[0], &fill, sizeof fill) != static_cast<ssize_t>(sizeof fill)) {
        fill = {};
    }
    ::close(channel[0]);
    if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
    return fill;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool listing = bench::listsOnly(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The first fill in a fresh process is measured with the case, not for
    // a list of the cases nor where a filter leaves the case out.
    const bool measures = !listing && bench::filterTakes(benchmark::GetBenchmarkFilter(), "status_then_reload");
    const int files = 50000 / bench::scale();

    // Kept to the end of the process: the repository list is saved at exit.
    static bench::BenchDirectory temporary;
    const fs::path& root = temporary.root;
    fs::create_directories(root / "program/settings");
    standin::setProgramDirectory((root / "program").string());
    bench::makeWorkingTree(temporary, root / "tree", files);

    // The cold rounds come first, before this process opens the toolkit.
    std::vector<double> coldTimes;
    std::vector<double> rawTimes;
    std::size_t coldPeak = 0;
    std::size_t statusBytes = 0;
    const std::vector<std::string> statusWords = bench::wordsOf(Git::GitService::lineToRun(Git::Command::status));
    const int coldRounds = measures ? bench::rounds(5) : 0;
    for (int round = 0; round < coldRounds; ++round) {
        const auto raw = [&] {
            const auto begin = std::chrono::steady_clock::now();
            statusBytes = bench::runRaw(statusWords, (root / "tree").string()).output.size();
            rawTimes.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        };
        if (round % 2 == 1) {
            raw();
        }
        const ColdFill fill = coldFill(root / "tree");
        coldTimes.push_back(fill.ms);
        coldPeak = std::max(coldPeak, fill.peakBytes);
        if (round % 2 == 0) {
            raw();
        }
    }

    {
        MuiMasterBaseScope muiMaster;
        Repository* tree = RepositoryManagerCore::instance().add(
            Repository("tree", bench::platformPathOf((root / "tree").string()), Repository::Kind::Git));
        RepositoryManagerCore::instance().setCurrent(tree);
        std::optional<Components::FileListNavBar> bar;
        bar.emplace();

        using Clock = std::chrono::steady_clock;
        const auto time = [](const auto& operation) {
            const auto begin = Clock::now();
            operation();
            return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        };
        benchmark::RegisterBenchmark("status_then_reload", [&](benchmark::State& state) {
            for (auto _ : state) {
                const double status =
                    time([&] { benchmark::DoNotOptimize(Git::ServiceManager().getStatus(*tree).files.size()); });
                const double reload = time([&] { bar->reload(true); });
                statusTimes.push_back(status);
                reloadTimes.push_back(reload);
                state.SetIterationTime((status + reload) / 1000.0);
            }
            state.counters["getStatus_ms"] = median(statusTimes);
            state.counters["reload_ms"] = median(reloadTimes);
            state.counters["rows"] = static_cast<double>(bar->changedFiles().size());
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(7));

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        if (!statusTimes.empty()) {
            const double status = median(statusTimes);
            const double reload = median(reloadTimes);
            std::printf("\nrows %ld  getStatus %.1f ms  reload %.1f ms  ratio %.3f (goal <= 1.5)\n",
                        static_cast<long>(bar->changedFiles().size()), status, reload,
                        status > 0 ? reload / status : 0.0);
        }
        if (!statusTimes.empty() && !coldTimes.empty()) {
            const double cold = bench::medianOf(coldTimes);
            const double raw = bench::medianOf(rawTimes);
            const double coldRatio = raw > 0 ? cold / raw : 0;
            const double times = statusBytes > 0 ? static_cast<double>(coldPeak) / static_cast<double>(statusBytes) : 0;
            std::printf("first fill in a fresh process %.1f ms  raw git status %.1f ms  ratio %.3f (goal <= 1.2) %s\n"
                        "peak memory %.1f MB  git's output %.2f MB  %.1fx (goal <= 5x) %s\n",
                        cold, raw, coldRatio, coldRatio <= 1.2 ? "ok" : "!!", static_cast<double>(coldPeak) / 1e6,
                        static_cast<double>(statusBytes) / 1e6, times, times <= 5 ? "ok" : "!!");
        }
        std::fflush(stdout);
        // The bar's tree belongs to no window: it goes before the bar.
        MUI_DisposeObject(bar->object());
        bar.reset();
        MUI::CustomClassManagerCore::instance().clear();
    }
    return 0;
}
