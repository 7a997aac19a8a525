// Times a reload of the changed-files list over a working tree of 50k
// modified and 50k untracked files beside the git service's getStatus
// alone, run in turns in the same process. Goal: the reload takes at most
// 1.5 times getStatus.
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

namespace {

namespace fs = std::filesystem;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<double> statusTimes;
std::vector<double> reloadTimes;

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int files = 50000 / bench::scale();

    // Kept to the end of the process: the repository list is saved at exit.
    static bench::BenchDirectory temporary;
    const fs::path& root = temporary.root;
    fs::create_directories(root / "program/settings");
    standin::setProgramDirectory((root / "program").string());
    bench::makeWorkingTree(temporary, root / "tree", files);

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
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        const double status = median(statusTimes);
        const double reload = median(reloadTimes);
        std::printf("\nrows %ld  getStatus %.1f ms  reload %.1f ms  ratio %.3f (goal <= 1.5)\n",
                    static_cast<long>(bar->changedFiles().size()), status, reload, status > 0 ? reload / status : 0.0);
        std::fflush(stdout);
        // The bar's tree belongs to no window: it goes before the bar.
        MUI_DisposeObject(bar->object());
        bar.reset();
        MUI::CustomClassManagerCore::instance().clear();
    }
    return 0;
}
