// Output through the whole road of the shell tab: a real shell writes
// 10 000 000 bytes ("head -c 10000000 /dev/zero | tr '\0' x"), which go
// through the pseudo-terminal, the bridge, the console handler and the shell
// service onto a page's terminal gadget. Prints the bytes per second on the
// page beside the same command writing to /dev/null. Goal: at least 1 MB/s
// on the page.
//
// Size: QUILLMERE_BENCH_SCALE (default 1) divides it for a quick run;
// QUILLMERE_BENCH_ROUNDS (default 1) runs the command that many times and
// prints the medians.
// Shell: QUILLMERE_BENCH_SHELL=/bin/sh takes POSIX sh instead of bash.
// Its one case (for --benchmark_list_tests and --benchmark_filter): shell_output.

#include <algorithm>
#include <vector>

#include "ShellBench.hpp"
#include "TimedToolOptions.hpp"

using namespace shellbench;

namespace {

std::size_t xsShown(Object* page)
{
    std::size_t shown = 0;
    for (const std::string& write : screenOf(page).writeLog()) {
        shown += static_cast<std::size_t>(std::count(write.begin(), write.end(), 'x'));
    }
    return shown;
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::TimedToolOptions options(argc, argv, {"shell_output"});
    if (const auto code = options.endNow()) {
        return *code;
    }
    if (!options.runs("shell_output")) {
        return 0;
    }
    const long bytes = 10000000L / bench::scale();
    const int roundCount = bench::rounds(1);
    // Every byte shown is counted from the gadget's record of writes, which
    // keeps every round's.
    sim::setTerminalWriteRecordLimit(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(roundCount + 1));
    int code = 0;
    try {
        ShellBench shell;
        const std::string command = "head -c " + std::to_string(bytes) + " /dev/zero | tr '\\0' x";
        std::vector<double> pageRates;
        std::vector<double> nullRates;
        std::printf("shell output: %ld bytes\n", bytes);
        for (int round = 1; round <= roundCount; ++round) {
            const std::size_t before = xsShown(shell.page);
            const auto begin = Clock::now();
            const bool whole = shell.run(command);
            const double pageSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
            const double nullSeconds = toDevNull(command);
            // The typed command holds one x of its own.
            const std::size_t shown = xsShown(shell.page) - before;
            if (!whole || shown != static_cast<std::size_t>(bytes) + 1) {
                std::fprintf(stderr, "the output did not arrive whole (%zu x shown)\n", shown);
                code = 1;
            }
            pageRates.push_back(bytes / pageSeconds / 1e6);
            nullRates.push_back(bytes / nullSeconds / 1e6);
            if (roundCount > 1) {
                std::printf("  round %d\n", round);
            }
            std::printf("  on the page   %8.3f s  %8.2f MB/s (goal >= 1 MB/s)\n", pageSeconds, pageRates.back());
            std::printf("  to /dev/null  %8.3f s  %8.2f MB/s\n", nullSeconds, nullRates.back());
        }
        if (roundCount > 1) {
            std::printf("  median of %d rounds: on the page %.2f MB/s (goal >= 1 MB/s), to /dev/null %.2f MB/s\n",
                        roundCount, bench::median(pageRates), bench::median(nullRates));
        }
        std::printf("  WRITEs in flight at most: %zu\n", standin::bridgeWritesInFlightPeak());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return code;
}
