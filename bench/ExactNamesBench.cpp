// Times Stage and Discard of 10,000 named files through the git service,
// whose names reach git as exact pathspecs (each name literal, what lies
// under it left out), beside git given the same plain names: the same
// command through the shell, its names in a file as the service's are.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "BenchWorld.hpp"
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A repository of `count` committed files in 20 drawers, every one of them
// modified, a tenth with a blank in its name.
class Tree {
public:
    explicit Tree(int count) : repo(world.root / "tree")
    {
        fs::create_directories(repo);
        repository.path = platformPathOf(repo.string());
        git("git init -q");
        for (int i = 0; i < count; ++i) {
            names.push_back("d" + std::to_string(i % 20) + "/" + (i % 10 == 0 ? "file " : "file") +
                            std::to_string(i) + ".txt");
            writeFile(repo / names.back(), "a\n");
        }
        git("git add -A");
        git("git commit -q -m base");
        modify();
    }

    void modify() const
    {
        for (const auto& name : names) {
            writeFile(repo / name, "ab\n");
        }
    }

    // A git command line run the program's way (with its fixed settings).
    void git(const std::string& line) const { world.git(Git::GitService::lineToRun(line), repo); }

    bench::BenchDirectory world;
    fs::path repo;
    std::vector<std::string> names;
    Repository repository{"tree", "", Repository::Kind::Git};
};

Tree& tree()
{
    static Tree made(10000 / scale());
    return made;
}

// The plain names in a file, NUL after each, and the line that hands it to
// git for the command.
class PlainList {
public:
    PlainList(const std::vector<std::string>& names, const std::string& command) : file("T:bench.plain.pathspec")
    {
        std::string list;
        for (const auto& name : names) {
            list += name;
            list += '\0';
        }
        AOS::Dos::Library::DeleteFile(file);
        FileUtils::writeNewFile(file, list);
        line = command + " " + Git::Command::bareArgument("--pathspec-from-file=" + AOS::Dos::hostPath(file)) +
               " --pathspec-file-nul --";
    }
    ~PlainList() { AOS::Dos::Library::DeleteFile(file); }
    PlainList(const PlainList&) = delete;
    PlainList& operator=(const PlainList&) = delete;

    std::string file;
    std::string line;
};

struct Figures {
    double service = 0;
    double plain = 0;
};
Figures staging;
Figures discarding;

void record(benchmark::State& state, Figures& figures, const std::vector<double>& service,
            const std::vector<double>& plain)
{
    figures = {median(service), median(plain)};
    state.counters["files"] = static_cast<double>(tree().names.size());
    state.counters["plain_git_ms"] = figures.plain;
    state.counters["ratio"] = figures.plain > 0 ? figures.service / figures.plain : 0;
}

// The service's and plain git's in turns within each iteration, the index
// reset (untimed) before each, so that a change of load hits both alike.
void stageNames(benchmark::State& state)
{
    static Git::GitService service;
    const PlainList plain(tree().names, "git add");
    std::vector<double> serviceMs;
    std::vector<double> plainMs;
    for (auto _ : state) {
        tree().git("git reset -q");
        auto begin = Clock::now();
        service.add(tree().repository, tree().names);
        serviceMs.push_back(msSince(begin));
        state.SetIterationTime(serviceMs.back() / 1000.0);

        tree().git("git reset -q");
        begin = Clock::now();
        tree().git(plain.line);
        plainMs.push_back(msSince(begin));
    }
    record(state, staging, serviceMs, plainMs);
}

// The files modified again (untimed) before each discard.
void discardNames(benchmark::State& state)
{
    static Git::GitService service;
    const PlainList plain(tree().names, "git checkout HEAD");
    std::vector<double> serviceMs;
    std::vector<double> plainMs;
    for (auto _ : state) {
        tree().git("git reset -q");
        tree().modify();
        auto begin = Clock::now();
        service.discard(tree().repository, tree().names);
        serviceMs.push_back(msSince(begin));
        state.SetIterationTime(serviceMs.back() / 1000.0);

        tree().modify();
        begin = Clock::now();
        tree().git(plain.line);
        plainMs.push_back(msSince(begin));
    }
    record(state, discarding, serviceMs, plainMs);
}

}  // namespace

BENCHMARK(stageNames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(5));
BENCHMARK(discardNames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(5));

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto ratio = [](const Figures& f) { return f.plain > 0 ? f.service / f.plain : 0.0; };
    std::printf("\n%zu names: Stage %.0f ms, git add with the plain names %.0f ms (ratio %.2f); Discard %.0f ms, "
                "git checkout HEAD with the plain names %.0f ms (ratio %.2f)\n",
                tree().names.size(), staging.service, staging.plain, ratio(staging), discarding.service,
                discarding.plain, ratio(discarding));
    return 0;
}
