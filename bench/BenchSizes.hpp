#pragma once

// The sizes and rounds every benchmark takes from its environment.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// QUILLMERE_BENCH_SCALE (default 1) divides the sizes for a quick run.
inline int scale()
{
    const char* text = std::getenv("QUILLMERE_BENCH_SCALE");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1;
}

// QUILLMERE_BENCH_ROUNDS, or 0 where it names no number of rounds.
inline int givenRounds()
{
    const char* text = std::getenv("QUILLMERE_BENCH_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 0;
}

// QUILLMERE_BENCH_ROUNDS (default given) sets a benchmark's rounds: more
// for steadier medians or a profile of the timed path alone.
inline int rounds(int given)
{
    const int named = givenRounds();
    return named > 0 ? named : given;
}

// A Google Benchmark case runs QUILLMERE_BENCH_ROUNDS iterations where that
// is set, else as many as the library chooses: `->Apply(bench::applyRounds)`.
inline void applyRounds(benchmark::internal::Benchmark* benchmarkCase)
{
    if (const int named = givenRounds(); named > 0) {
        benchmarkCase->Iterations(named);
    }
}

// The median of a benchmark's rounds (the mean of the middle two for an even
// count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Whether a --benchmark_filter value takes the named case: a regular
// expression searched in the name, "-" before it for the cases it does not
// match; empty, "all" or "." takes every case. An expression that does not
// parse takes none.
inline bool filterTakes(const std::string& filter, const std::string& name)
{
    if (filter.empty() || filter == "all" || filter == ".") {
        return true;
    }
    const bool negative = filter[0] == '-';
    try {
        const bool matches = std::regex_search(name, std::regex(negative ? filter.substr(1) : filter));
        return negative ? !matches : matches;
    } catch (const std::regex_error&) {
        return false;
    }
}

// Whether the command line asks only for the list of the cases
// (--benchmark_list_tests): read before benchmark::Initialize takes the
// option out. A program then measures nothing of its own either.
inline bool listsOnly(int argc, char** argv)
{
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--benchmark_list_tests" || word == "--benchmark_list_tests=true") {
            list = true;
        } else if (word == "--benchmark_list_tests=false") {
            list = false;
        }
    }
    return list;
}

}  // namespace bench
