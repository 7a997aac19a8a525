// Times the git service's status, history and diff queries on large
// synthetic repositories beside the same git command run the same way
// (through the shell, without parsing or publishing), and the heap peak of
// each query beside the size of git's output.
//
// Sizes: QUILLMERE_BENCH_SCALE (default 1) divides them for a quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>

#include "AOS/Dos/Library.hpp"
#include "BenchWorld.hpp"
#include "RawGit.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"

// --- heap accounting of this process (git's own memory is not counted) ------

namespace {
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void counted(void* pointer)
{
    const auto now = heapNow.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    auto peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}
void uncounted(void* pointer)
{
    if (pointer != nullptr) {
        heapNow.fetch_sub(malloc_usable_size(pointer));
        std::free(pointer);
    }
}
void* allocate(std::size_t size)
{
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    counted(pointer);
    return pointer;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { uncounted(pointer); }
void operator delete[](void* pointer) noexcept { uncounted(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { uncounted(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { uncounted(pointer); }

namespace {

namespace fs = std::filesystem;
namespace Command = Git::Command;

// --- the synthetic repositories ---------------------------------------------

using bench::platformPathOf;
using bench::writeFile;

class World {
public:
    World()
    {
        const int scale = bench::scale();
        commits = 100000 / scale;
        files = 50000 / scale;
        diffLines = 10000 / scale;  // every line changed: twice as many diff lines
        makeHistory();
        makeWorkingTree();
    }

    Repository history() const { return Repository("history", platformPathOf((root / "history").string()), Repository::Kind::Git); }
    std::string hostOf(const std::string& name) const { return (root / name).string(); }
    Repository tree() const { return Repository("tree", platformPathOf((root / "tree").string()), Repository::Kind::Git); }

    int commits = 0;
    int files = 0;
    int diffLines = 0;

private:
    void git(const std::string& line, const fs::path& directory) const { temporary.git(line, directory); }

    // commits commits of one file on main, the last one adding big.txt;
    // big.txt then changed on every line in the working tree.
    void makeHistory()
    {
        const fs::path repo = root / "history";
        fs::create_directories(repo);
        git("git init -q", repo);
        const bench::BigFile big(diffLines);
        {
            std::ofstream stream(root / "history.fi", std::ios::binary);
            for (int i = 1; i <= commits; ++i) {
                const std::string message = "commit number " + std::to_string(i);
                const std::string content = std::to_string(i) + "\n";
                stream << "commit refs/heads/main\ncommitter Bench <bench@example.invalid> " << 1577934245 + i
                       << " +0000\ndata " << message.size() << "\n" << message << "\nM 644 inline f.txt\ndata "
                       << content.size() << "\n" << content << "\n";
                if (i == commits) {
                    stream << "M 644 inline big.txt\ndata " << big.committed.size() << "\n" << big.committed << "\n";
                }
            }
        }
        {
            const bench::FastImportScope keepHeap;
            git("git fast-import --quiet < \"" + platformPathOf((root / "history.fi").string()) + "\"", repo);
        }
        git("git reset -q --hard main", repo);
        writeFile(repo / "big.txt", big.changed);
    }

    // files tracked files, all modified, and as many untracked ones; every
    // tenth name holds a blank.
    void makeWorkingTree() { bench::makeWorkingTree(temporary, root / "tree", files); }

    bench::BenchDirectory temporary;
    const fs::path& root = temporary.root;
};

World& world()
{
    static World instance;
    return instance;
}

// --- measurements -------------------------------------------------------------

// Raw git and the service run in turns within each iteration, so that a
// change of machine load hits both alike; the figures are the medians.
struct Figures {
    double directMs = 0;  // git started directly, both streams read
    double rawMs = 0;
    double serviceMs = 0;
    std::size_t outputBytes = 0;
    std::size_t peakHeap = 0;
};
std::map<std::string, Figures> figures;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void measure(benchmark::State& state, const std::string& name, const Repository& repository, const std::string& line,
             const std::function<std::size_t()>& operation)
{
    const std::vector<std::string> words = bench::wordsOf(Git::GitService::lineToRun(line));
    const std::string host = world().hostOf(repository.name);
    std::vector<double> direct;
    using Clock = std::chrono::steady_clock;
    const std::string run = Git::GitService::lineToRun(line);
    const std::string directory = FileUtils::addPathSeparator(repository.path);
    std::vector<double> raw;
    std::vector<double> service;
    std::size_t bytes = 0;
    std::size_t peak = 0;
    auto runRaw = [&] {
        const auto begin = Clock::now();
        const auto result = AOS::Dos::Library::ExecuteSystem(run, directory, Git::GitService::errorPrefixes());
        bytes = result.output.text.size();
        raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        const auto directBegin = Clock::now();
        benchmark::DoNotOptimize(bench::runRaw(words, host).output.size());
        direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - directBegin).count());
    };
    bool rawFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: neither profits from the
        // other's warm caches.
        if (rawFirst) {
            runRaw();
        }
        const auto before = heapNow.load();
        heapPeak.store(before);
        const auto begin = Clock::now();
        benchmark::DoNotOptimize(operation());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        service.push_back(ms);
        peak = std::max(peak, heapPeak.load() - before);
        state.SetIterationTime(ms / 1000.0);
        if (!rawFirst) {
            runRaw();
        }
        rawFirst = !rawFirst;
    }
    Figures& f = figures[name];
    f.rawMs = median(raw);
    f.directMs = median(direct);
    state.counters["direct_git_ms"] = f.directMs;
    f.serviceMs = median(service);
    f.outputBytes = bytes;
    f.peakHeap = peak;
    state.counters["raw_git_ms"] = f.rawMs;
    state.counters["ratio"] = f.rawMs > 0 ? f.serviceMs / f.rawMs : 0;
    state.counters["output_bytes"] = static_cast<double>(bytes);
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

void add(const std::string& name, const Repository& repository, const std::string& line,
         std::function<std::size_t()> operation)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, repository, line, operation](benchmark::State& state) {
                                     measure(state, name, repository, line, operation);
                                 })
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::rounds(9));
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    World& w = world();
    static Git::GitService service;
    const Repository history = w.history();
    const Repository tree = w.tree();
    const auto logLine = [](unsigned count, unsigned skip) {
        return Command::fill(Command::log, {Command::own("--date=iso"), Command::own(std::to_string(count)),
                                            Command::own(std::to_string(skip))});
    };
    const unsigned lastPage = static_cast<unsigned>(w.commits - 50);

    add("getStatus", tree, Command::status, [tree] { return service.getStatus(tree).files.size(); });
    add("getLog_first_page", history, logLine(50, 0), [history] { return service.getLog(history, "iso", 50, 0).size(); });
    add("getLog_last_page", history, logLine(50, lastPage),
        [history, lastPage] { return service.getLog(history, "iso", 50, lastPage).size(); });
    add("commitsCount", history, Command::fill(Command::commitsCount, {Command::text("main")}),
        [history] { return static_cast<std::size_t>(service.commitsCount(history, "main")); });
    add("getDiff_line", history, Command::fill(Command::diff, {Command::own(join({""})), Command::text("big.txt")}),
        [history] { return service.getDiff(history, "big.txt", 0, false, false, "").lines.size(); });
    add("getDiff_word", history,
        Command::fill(Command::diff, {Command::own(join({"", Command::wordDiffOption})), Command::text("big.txt")}),
        [history] { return service.getDiff(history, "big.txt", 0, true, false, "").lines.size(); });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Nothing to report where no case ran (a list of the cases, a filter).
    if (figures.empty()) {
        return 0;
    }
    // "shell": the same line through the program's shell; "direct": git
    // started with posix_spawnp. The peak heap goal: at most 5 times git's
    // output.
    std::printf("\n%-20s %10s %10s %10s %8s %8s %14s %14s %6s\n", "operation", "direct ms", "shell ms", "service ms",
                "/direct", "/shell", "output bytes", "peak heap", "x out");
    for (const auto& [name, f] : figures) {
        const double times = f.outputBytes > 0 ? static_cast<double>(f.peakHeap) / static_cast<double>(f.outputBytes) : 0;
        std::printf("%-20s %10.1f %10.1f %10.1f %8.3f %8.3f %14zu %14zu %5.1fx %s\n", name.c_str(), f.directMs,
                    f.rawMs, f.serviceMs, f.directMs > 0 ? f.serviceMs / f.directMs : 0.0,
                    f.rawMs > 0 ? f.serviceMs / f.rawMs : 0.0, f.outputBytes, f.peakHeap, times,
                    times <= 5 ? "ok" : "!!");
    }
    std::fflush(stdout);
    return 0;
}
