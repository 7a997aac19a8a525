// What one git command costs the program beyond git itself: the command
// line run the program's way (ExecuteSystem: the command shell, two PIPE:
// files, a pump of its own, the output read to its end) beside the same
// command started directly (posix_spawnp, both streams read), in
// alternating rounds. A command with no output shows the fixed cost of a
// command; one with 32 MB of output shows whether the program's reading
// slows git. Goals: at most 1 ms beyond the direct start, and the long
// output at most 1.1 times raw git: the median of the rounds' differences
// (or ratios), which a busy machine upsets less than the times, beside
// their quartiles. A command run the program's way in a
// drawer of 100,000 entries costs what it costs in an empty one (taking
// the drawer to run in reads none of its entries): goal at most 1.05
// times, the median of the rounds' ratios.
// QUILLMERE_BENCH_ROUNDS (default 41) sets the rounds; QUILLMERE_BENCH_SCALE
// divides the sizes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "AOS/Dos/Library.hpp"
#include "BenchWorld.hpp"
#include "RawGit.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class World {
public:
    World()
    {
        repo = temporary.root / "repo";
        fs::create_directories(repo);
        temporary.git("git init -q", repo);
        std::string text;
        const std::string line = "a line of the big blob, long enough to be a typical source line 0123456789\n";
        while (text.size() < (32u << 20) / static_cast<unsigned>(bench::scale())) {
            text += line;
        }
        bench::writeFile(repo / "big.txt", text);
        temporary.git("git add big.txt", repo);
        temporary.git("git commit -q -m big", repo);

        emptyDrawer = temporary.root / "empty";
        fs::create_directories(emptyDrawer);
        temporary.git("git init -q", emptyDrawer);
        fullDrawer = temporary.root / "full";
        fs::create_directories(fullDrawer);
        temporary.git("git init -q", fullDrawer);
        for (int i = 0; i < 100000 / bench::scale(); ++i) {
            bench::writeFile(fullDrawer / ("entry" + std::to_string(i)), "");
        }
    }

    fs::path repo;
    // A repository whose drawer holds nothing but .git, and one that holds
    // 100,000 untracked files beside it.
    fs::path emptyDrawer;
    fs::path fullDrawer;

private:
    bench::BenchDirectory temporary;
};

World& world()
{
    static World instance;
    return instance;
}

double programMs(const std::string& line, std::size_t& bytes, const fs::path& drawer = world().repo)
{
    const auto begin = Clock::now();
    const AOS::Dos::ExecutionResult result =
        AOS::Dos::Library::ExecuteSystem(line, bench::platformPathOf(drawer.string()) + "/", {});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    bytes = result.output.text.size();
    return ms;
}

double rawMs(const std::string& line, std::size_t& bytes)
{
    const auto begin = Clock::now();
    const bench::RawRun run = bench::runRaw(line, world().repo.string());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    bytes = run.output.size();
    return ms;
}

void timeCommand(benchmark::State& state, const std::string& line, bool asRatio)
{
    world();
    std::vector<double> programs;
    std::vector<double> raws;
    std::vector<double> beyonds;
    std::vector<double> ratios;
    std::size_t programBytes = 0;
    std::size_t rawBytes = 0;
    bool programFirst = true;
    for (auto _ : state) {
        double program = 0;
        double raw = 0;
        if (programFirst) {
            program = programMs(line, programBytes);
            raw = rawMs(line, rawBytes);
        } else {
            raw = rawMs(line, rawBytes);
            program = programMs(line, programBytes);
        }
        programFirst = !programFirst;
        programs.push_back(program);
        raws.push_back(raw);
        beyonds.push_back(program - raw);
        ratios.push_back(program / raw);
        state.SetIterationTime(program / 1000.0);
    }
    if (programBytes != rawBytes) {
        state.SkipWithError("the program read another output than git wrote");
        return;
    }
    const double program = bench::medianOf(programs);
    const double raw = bench::medianOf(raws);
    const auto quartiles = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return std::make_pair(values[values.size() / 4], values[values.size() * 3 / 4]);
    };
    const double beyond = bench::medianOf(beyonds);
    const double ratio = bench::medianOf(ratios);
    state.counters["program_ms"] = program;
    state.counters["raw_git_ms"] = raw;
    state.counters["beyond_raw_ms"] = beyond;
    state.counters["output_bytes"] = static_cast<double>(rawBytes);
    if (asRatio) {
        const auto [lower, upper] = quartiles(ratios);
        std::printf("\n%s: program %.2f ms  raw git %.2f ms  ratio %.3f (quartiles %.3f-%.3f; goal <= 1.1) %s\n",
                    line.c_str(), program, raw, ratio, lower, upper, ratio <= 1.1 ? "ok" : "!!");
    } else {
        const auto [lower, upper] = quartiles(beyonds);
        std::printf("\n%s: program %.2f ms  raw git %.2f ms  beyond raw %.2f ms (quartiles %.2f-%.2f; goal <= 1 ms) %s\n",
                    line.c_str(), program, raw, beyond, lower, upper, beyond <= 1.0 ? "ok" : "!!");
    }
    std::fflush(stdout);
}

// The same command the program's way in the full drawer and in the empty
// one, taking turns.
void timeDrawer(benchmark::State& state)
{
    world();
    const std::string line = "git rev-parse --is-inside-work-tree";
    std::vector<double> fulls;
    std::vector<double> empties;
    std::vector<double> ratios;
    std::size_t bytes = 0;
    bool fullFirst = true;
    for (auto _ : state) {
        double full = 0;
        double empty = 0;
        if (fullFirst) {
            full = programMs(line, bytes, world().fullDrawer);
            empty = programMs(line, bytes, world().emptyDrawer);
        } else {
            empty = programMs(line, bytes, world().emptyDrawer);
            full = programMs(line, bytes, world().fullDrawer);
        }
        fullFirst = !fullFirst;
        fulls.push_back(full);
        empties.push_back(empty);
        ratios.push_back(full / empty);
        state.SetIterationTime(full / 1000.0);
    }
    const double full = bench::medianOf(fulls);
    const double empty = bench::medianOf(empties);
    const double ratio = bench::medianOf(ratios);
    state.counters["full_drawer_ms"] = full;
    state.counters["empty_drawer_ms"] = empty;
    state.counters["full_per_empty"] = ratio;
    std::printf("\n%s in a drawer of %d entries: %.2f ms  in an empty drawer %.2f ms  ratio %.3f (goal <= 1.05) %s\n",
                line.c_str(), 100000 / bench::scale(), full, empty, ratio, ratio <= 1.05 ? "ok" : "!!");
    std::fflush(stdout);
}

BENCHMARK_CAPTURE(timeCommand, no_output, std::string("git rev-parse --is-inside-work-tree"), false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::rounds(41));
BENCHMARK_CAPTURE(timeCommand, long_output, std::string("git cat-file blob HEAD:big.txt"), true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::rounds(41));

BENCHMARK(timeDrawer)->Name("drawer_100k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::rounds(41));

}  // namespace

BENCHMARK_MAIN();
