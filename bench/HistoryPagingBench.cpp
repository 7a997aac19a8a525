// Times the history list's reload and each of its first ten next pages over
// a synthetic 100k-commit repository, each beside git's log of the same page
// run the same way (the same command line through the program's shell), in
// turns in the same process, and beside the same command started directly
// (posix_spawnp, both streams read). Then one page at depth 50,000 (what the
// list asks the git service for there) against git's same page, raw.
// Goal: each page costs at most 1.5 times what git costs for it.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides the commit count for a
// quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <proto/muimaster.h>
#include <standin/dos.h>

#include "AOS/Dos/Library.hpp"
#include "Components/History/HistoryNavBar.hpp"
#include "Components/History/HistoryView.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "BenchWorld.hpp"
#include "Git/GitService.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "RawGit.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Pages = 11;  // the reload and ten next pages
constexpr int Rounds = 11;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// commits empty commits on main, one git fast-import.
void makeHistory(const bench::BenchDirectory& directory, const fs::path& repo, int commits)
{
    fs::create_directories(repo);
    directory.git("git init -q", repo);
    const std::string command = "git -C '" + repo.string() + "' fast-import --quiet";
    const bench::FastImportScope keepHeap;
    FILE* pipe = ::popen(command.c_str(), "w");
    if (pipe == nullptr) {
        throw std::runtime_error("fast-import did not start");
    }
    for (int i = 1; i <= commits; ++i) {
        const std::string message = "commit number " + std::to_string(i) + " of the synthetic history";
        const std::string when = std::to_string(1600000000 + i) + " +0000";
        std::fprintf(pipe, "commit refs/heads/main\nauthor Bench <bench@example.invalid> %s\n"
                           "committer Bench <bench@example.invalid> %s\ndata %zu\n%s\n",
                     when.c_str(), when.c_str(), message.size(), message.c_str());
    }
    if (::pclose(pipe) != 0) {
        throw std::runtime_error("fast-import failed");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int commits = 100000 / bench::scale();

    // Kept to the end of the process: the repository list is saved at exit.
    static bench::BenchDirectory temporary;
    const fs::path& root = temporary.root;
    fs::create_directories(root / "program/settings");
    standin::setProgramDirectory((root / "program").string());
    makeHistory(temporary, root / "history", commits);

    {
        MuiMasterBaseScope muiMaster;
        const std::string directory = bench::platformPathOf((root / "history").string());
        Repository* history =
            RepositoryManagerCore::instance().add(Repository("history", directory, Repository::Kind::Git));
        RepositoryManagerCore::instance().setCurrent(history);
        const SettingsManagerCore& settings = SettingsManagerCore::instance();
        std::optional<Components::HistoryView> view;
        view.emplace();
        std::optional<Components::HistoryNavBar> bar;
        bar.emplace(*view);

        using Clock = std::chrono::steady_clock;
        const auto time = [](const auto& operation) {
            const auto begin = Clock::now();
            operation();
            return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        };
        const auto gitPage = [&](int page) {
            const std::string line = "git --no-pager log --pretty=%H%n%an%n%ad%n%s --date=" + settings.logDateFormat +
                                     " -" + std::to_string(settings.logBatchSize) +
                                     " --skip=" + std::to_string(page * settings.logBatchSize);
            const auto result = AOS::Dos::Library::ExecuteSystem(line, directory, {});
            benchmark::DoNotOptimize(result.output.text.size());
        };
        const std::string hostDirectory = (root / "history").string();
        const auto rawPage = [&](unsigned long skip) {
            const std::string line = "git --no-pager log --pretty=%H%n%an%n%ad%n%s --date=" + settings.logDateFormat +
                                     " -" + std::to_string(settings.logBatchSize) + " --skip=" + std::to_string(skip);
            benchmark::DoNotOptimize(
                bench::runRaw(Git::GitService::lineToRun(line), hostDirectory).output.size());
        };
        std::vector<std::vector<double>> rawTimes(Pages);
        std::vector<std::vector<double>> gitTimes(Pages);
        std::vector<std::vector<double>> listTimes(Pages);
        benchmark::RegisterBenchmark("reload_and_ten_pages", [&](benchmark::State& state) {
            for (auto _ : state) {
                double total = 0;
                for (int page = 0; page < Pages; ++page) {
                    const double git = time([&] { gitPage(page); });
                    rawTimes[page].push_back(
                        time([&] { rawPage(static_cast<unsigned long>(page) * settings.logBatchSize); }));
                    const double list = time([&] {
                        if (page == 0) {
                            bar->reload(true);
                        } else {
                            bar->loadNextPage(true);
                        }
                    });
                    gitTimes[page].push_back(git);
                    listTimes[page].push_back(list);
                    total += git + list;
                }
                state.SetIterationTime(total / 1000.0);
            }
            state.counters["rows"] = static_cast<double>(bar->getLoadedCount());
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(Rounds));

        const unsigned long depth = std::min<unsigned long>(50000, static_cast<unsigned long>(commits) / 2);
        std::vector<double> deepService;
        std::vector<double> deepRaw;
        benchmark::RegisterBenchmark("page_at_depth", [&](benchmark::State& state) {
            bool serviceFirst = true;
            for (auto _ : state) {
                const auto service = [&] {
                    deepService.push_back(time([&] {
                        benchmark::DoNotOptimize(Git::ServiceManager()
                                                     .getLog(*history, settings.logDateFormat,
                                                             static_cast<unsigned int>(settings.logBatchSize),
                                                             static_cast<unsigned int>(depth))
                                                     .size());
                    }));
                };
                if (serviceFirst) {
                    service();
                }
                deepRaw.push_back(time([&] { rawPage(depth); }));
                if (!serviceFirst) {
                    service();
                }
                serviceFirst = !serviceFirst;
                state.SetIterationTime(deepService.back() / 1000.0);
            }
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(5));

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        // Each case reports where it ran (not for a list of the cases, nor
        // where a filter left it out).
        if (!gitTimes[0].empty()) {
            std::printf("\ncommits %d  batch %lu  date format %s\n", commits,
                        static_cast<unsigned long>(settings.logBatchSize), settings.logDateFormat.c_str());
            double worst = 0;
            double gitTotal = 0;
            double listTotal = 0;
            for (int page = 0; page < Pages; ++page) {
                const double git = median(gitTimes[page]);
                const double raw = median(rawTimes[page]);
                const double list = median(listTimes[page]);
                gitTotal += git;
                listTotal += list;
                const double ratio = git > 0 ? list / git : 0.0;
                worst = std::max(worst, ratio);
                std::printf("%-10s skip %6lu  git log %7.1f ms (raw %7.1f)  list %7.1f ms  ratio %.3f (to raw %.3f)\n",
                            page == 0 ? "reload" : ("page " + std::to_string(page)).c_str(),
                            static_cast<unsigned long>(page * settings.logBatchSize), git, raw, list, ratio,
                            raw > 0 ? list / raw : 0.0);
            }
            std::printf("all pages  git log %7.1f ms  list %7.1f ms  ratio %.3f\n", gitTotal, listTotal,
                        gitTotal > 0 ? listTotal / gitTotal : 0.0);
            std::printf("worst ratio %.3f (goal <= 1.5) %s\n", worst, worst <= 1.5 ? "ok" : "!!");
        }
        if (!deepService.empty()) {
            const double deepS = median(deepService);
            const double deepR = median(deepRaw);
            std::printf("page at depth %lu: service %.1f ms  raw git %.1f ms  ratio %.3f (goal <= 1.5) %s\n", depth,
                        deepS, deepR, deepR > 0 ? deepS / deepR : 0.0,
                        deepR > 0 && deepS / deepR <= 1.5 ? "ok" : "!!");
        }
        std::fflush(stdout);
        // The trees belong to no window: they go before their components.
        MUI_DisposeObject(bar->object());
        MUI_DisposeObject(view->object());
        bar.reset();
        view.reset();
        MUI::CustomClassManagerCore::instance().clear();
    }
    return 0;
}
