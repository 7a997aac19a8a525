// Times staging many named files through the git service (the names handed
// to git in a file) beside the same git command run alone through the shell
// and started directly (posix_spawnp, both streams read), and beside
// "git add -A" of the same tree; and the removal of user-info
// from a published text full of addresses.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "BenchWorld.hpp"
#include "RawGit.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"

namespace {

namespace fs = std::filesystem;
using bench::platformPathOf;
using bench::scale;
using bench::writeFile;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// A repository of `count` committed files, every one of them modified.
class Tree {
public:
    explicit Tree(int count)
        : repo(world.root / "tree")
    {
        fs::create_directories(repo);
        repository.path = platformPathOf(repo.string());
        git("git init -q");
        for (int i = 0; i < count; ++i) {
            names.push_back("d" + std::to_string(i / 1000) + "/" + (i % 10 == 0 ? "file " : "file") +
                            std::to_string(i) + ".txt");
            writeFile(repo / names.back(), "a\n");
        }
        git("git add -A");
        git("git commit -q -m base");
        for (const auto& name : names) {
            writeFile(repo / name, "ab\n");
        }
        git("git status --short");
    }

    // A git command line run the program's way (with its fixed settings).
    void git(const std::string& line) const { world.git(Git::GitService::lineToRun(line), repo); }

    bench::BenchDirectory world;
    fs::path repo;
    std::vector<std::string> names;
    Repository repository{"tree", "", Repository::Kind::Git};
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct StagingFigures {
    double service = 0;
    double raw = 0;
    double direct = 0;  // the same command started with posix_spawnp
    double addAll = 0;
} staging;


// The three in turns within each iteration, the index reset (untimed) before
// each, so that a change of machine load hits them alike.
void stageMany(benchmark::State& state)
{
    static Tree tree(40000 / scale());
    static Git::GitService service;
    const std::string listFile = "T:bench.pathspec";
    std::string list;
    for (const auto& name : tree.names) {
        list += name;
        list += '\0';
    }
    // Made afresh each time the case runs.
    AOS::Dos::Library::DeleteFile(listFile);
    FileUtils::writeNewFile(listFile, list);
    const std::string rawLine = "git add " +
                                Git::Command::bareArgument("--pathspec-from-file=" + AOS::Dos::hostPath(listFile)) +
                                " --pathspec-file-nul --";
    std::vector<double> serviceMs;
    std::vector<double> rawMs;
    std::vector<double> addAllMs;
    std::vector<double> directMs;
    const std::vector<std::string> directWords = bench::wordsOf(Git::GitService::lineToRun(rawLine));
    for (auto _ : state) {
        tree.git("git reset -q");
        auto begin = Clock::now();
        service.add(tree.repository, tree.names);
        serviceMs.push_back(msSince(begin));
        state.SetIterationTime(serviceMs.back() / 1000.0);

        tree.git("git reset -q");
        begin = Clock::now();
        tree.git(rawLine);
        rawMs.push_back(msSince(begin));

        tree.git("git reset -q");
        begin = Clock::now();
        benchmark::DoNotOptimize(bench::runRaw(directWords, tree.repo.string()).status);
        directMs.push_back(msSince(begin));

        tree.git("git reset -q");
        begin = Clock::now();
        tree.git("git add -A");
        addAllMs.push_back(msSince(begin));
    }
    AOS::Dos::Library::DeleteFile(listFile);
    staging = {median(serviceMs), median(rawMs), median(directMs), median(addAllMs)};
    state.counters["direct_git_ms"] = staging.direct;
    state.counters["files"] = static_cast<double>(tree.names.size());
    state.counters["raw_git_ms"] = staging.raw;
    state.counters["add_all_ms"] = staging.addAll;
    state.counters["ratio"] = staging.raw > 0 ? staging.service / staging.raw : 0;
}

// A traced 20,000-line diff is full of addresses; 40,000 of them here.
void withoutUserInfo(benchmark::State& state)
{
    std::string text;
    const int count = 40000 / scale();
    for (int i = 0; i < count; ++i) {
        text += i % 2 == 0 ? "+see https://user:secret@host" + std::to_string(i) + ".invalid/path/x\n"
                           : "-plain https://host.invalid/path/" + std::to_string(i) + "\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Git::GitService::withoutUserInfo(text));
    }
    state.counters["addresses"] = count;
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(stageMany)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(3));
BENCHMARK(withoutUserInfo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only where the staging case ran (not for a list of the cases, nor
    // where a filter left it out).
    if (staging.service <= 0) {
        return 0;
    }
    std::printf("\nstaging: service %.0f ms, the same git command through the shell %.0f ms (ratio %.3f), started "
                "directly %.0f ms (ratio %.3f), git add -A %.0f ms\n",
                staging.service, staging.raw, staging.raw > 0 ? staging.service / staging.raw : 0.0, staging.direct,
                staging.direct > 0 ? staging.service / staging.direct : 0.0, staging.addAll);
    return 0;
}
