// What one git command costs the program beyond git itself: the command
// line run the program's way (ExecuteSystem: the command shell, two PIPE:
// files, a pump of its own, the output read to its end) beside the same
// command started directly (posix_spawnp, both streams read), in
// alternating rounds. A command with no output shows the fixed cost of a
// command; one with 32 MB of output shows whether the program's reading
// slows git. Goals: at most 1 ms beyond the direct start, and the long
// output at most 1.1 times raw git.
// QUILLMERE_BENCH_ROUNDS (default 41) sets the rounds.

#include <chrono>
#include <cstdio>
#include <string>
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
    }

    fs::path repo;

private:
    bench::BenchDirectory temporary;
};

World& world()
{
    static World instance;
    return instance;
}

double programMs(const std::string& line, std::size_t& bytes)
{
    const auto begin = Clock::now();
    const AOS::Dos::ExecutionResult result =
        AOS::Dos::Library::ExecuteSystem(line, bench::platformPathOf(world().repo.string()) + "/", {});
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

void timeCommand(benchmark::State& state, const std::string& line, bool ratio)
{
    world();
    std::vector<double> programs;
    std::vector<double> raws;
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
        state.SetIterationTime(program / 1000.0);
    }
    if (programBytes != rawBytes) {
        state.SkipWithError("the program read another output than git wrote");
        return;
    }
    const double program = bench::medianOf(programs);
    const double raw = bench::medianOf(raws);
    state.counters["program_ms"] = program;
    state.counters["raw_git_ms"] = raw;
    state.counters["output_bytes"] = static_cast<double>(rawBytes);
    if (ratio) {
        std::printf("\n%s: program %.2f ms  raw git %.2f ms  ratio %.3f (goal <= 1.1) %s\n", line.c_str(), program,
                    raw, program / raw, program / raw <= 1.1 ? "ok" : "!!");
    } else {
        std::printf("\n%s: program %.2f ms  raw git %.2f ms  beyond raw %.2f ms (goal <= 1 ms) %s\n", line.c_str(),
                    program, raw, program - raw, program - raw <= 1.0 ? "ok" : "!!");
    }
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

}  // namespace

BENCHMARK_MAIN();
