#pragma once

// The Google Benchmark options that a timed tool (a benchmark that times
// its cases itself rather than through the library) takes, so that the
// usual commands work on every program in bench/:
//   --benchmark_list_tests[=true]  lists the cases and measures nothing;
//   --benchmark_filter=REGEX       runs only the cases whose names match
//                                  (a leading "-" runs the others).
// Any other --benchmark_ option is refused with a line naming the two.
// The options are taken out of argv; the tool's own arguments stay.

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "BenchSizes.hpp"

namespace bench {

class TimedToolOptions {
public:
    TimedToolOptions(int& argc, char** argv, std::vector<std::string> cases) : cases_(std::move(cases))
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            const std::string word = argv[i];
            if (word.rfind("--benchmark_", 0) != 0) {
                argv[kept++] = argv[i];
            } else if (word == "--benchmark_list_tests" || word == "--benchmark_list_tests=true") {
                list_ = true;
            } else if (word == "--benchmark_list_tests=false") {
                list_ = false;
            } else if (word.rfind("--benchmark_filter=", 0) == 0) {
                filter_ = word.substr(std::string("--benchmark_filter=").size());
            } else {
                refused_ = word;
            }
        }
        argc = kept;
        argv[argc] = nullptr;
    }

    // The status to end with at once (a refused option, a bad filter, a
    // list printed), or none when the tool goes on to measure.
    std::optional<int> endNow() const
    {
        if (refused_) {
            std::fprintf(stderr,
                         "%s: a timed tool: it takes --benchmark_list_tests and --benchmark_filter=REGEX only\n",
                         refused_->c_str());
            return 1;
        }
        try {
            std::regex{filterBody()};
        } catch (const std::regex_error&) {
            std::fprintf(stderr, "--benchmark_filter=%s: not a regular expression\n", filter_.c_str());
            return 1;
        }
        if (list_) {
            for (const std::string& name : cases_) {
                if (runs(name)) {
                    std::printf("%s\n", name.c_str());
                }
            }
            return 0;
        }
        return std::nullopt;
    }

    // Whether the named case runs under the filter.
    bool runs(const std::string& name) const { return filterTakes(filter_, name); }

private:
    std::string filterBody() const { return !filter_.empty() && filter_[0] == '-' ? filter_.substr(1) : filter_; }

    std::vector<std::string> cases_;
    bool list_ = false;
    std::string filter_;
    std::optional<std::string> refused_;
};

}  // namespace bench
