// The program's memory under endless shell output: a real shell writes
// 1 MB, then 200 MB more ("head -c N /dev/zero | tr '\0' x") onto a page's
// terminal gadget through the whole road of the shell tab. Prints the
// process's peak resident size (VmHWM) after each. Goal: the peak after
// 200 MB within 20 MB of the peak after 1 MB.
//
// Size: QUILLMERE_BENCH_SCALE (default 1) divides the 200 MB;
// QUILLMERE_BENCH_ROUNDS (default 1) writes the large output that many
// times, the peak read after each (the goal then holds for them all).
// Shell: QUILLMERE_BENCH_SHELL=/bin/sh takes POSIX sh instead of bash.
// Its one case (for --benchmark_list_tests and --benchmark_filter): shell_output_memory.

#include <fstream>

#include "ShellBench.hpp"
#include "TimedToolOptions.hpp"

using namespace shellbench;

namespace {

// The peak resident size of this process in kB.
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

std::string outputOf(long bytes) { return "head -c " + std::to_string(bytes) + " /dev/zero | tr '\\0' x"; }

}  // namespace

int main(int argc, char** argv)
{
    const bench::TimedToolOptions options(argc, argv, {"shell_output_memory"});
    if (const auto code = options.endNow()) {
        return *code;
    }
    if (!options.runs("shell_output_memory")) {
        return 0;
    }
    const long small = 1000000L;
    const long large = 200000000L / bench::scale();
    try {
        ShellBench shell;
        if (!shell.run(outputOf(small))) {
            throw std::runtime_error("the first output did not end");
        }
        const long afterSmall = peakKilobytes();
        const int roundCount = bench::rounds(1);
        std::printf("shell output memory (peak resident size)\n");
        std::printf("  after %9ld bytes  %8.1f MB\n", small, afterSmall / 1024.0);
        long written = small;
        long afterLarge = afterSmall;
        for (int round = 1; round <= roundCount; ++round) {
            const auto begin = Clock::now();
            if (!shell.run(outputOf(large), 1800)) {
                throw std::runtime_error("the large output did not end");
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            written += large;
            afterLarge = peakKilobytes();
            std::printf("  after %9ld bytes  %8.1f MB  (%.1f s, %.2f MB/s)\n", written, afterLarge / 1024.0, seconds,
                        large / seconds / 1e6);
        }
        std::printf("  growth %.1f MB (goal <= 20 MB)\n", (afterLarge - afterSmall) / 1024.0);
        return afterLarge - afterSmall <= 20 * 1024 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
