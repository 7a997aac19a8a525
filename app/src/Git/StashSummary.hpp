#pragma once

#include <string>
#include <vector>

namespace Git {

// The files one stash changes and git's change-count line.
struct StashSummary {
    std::vector<std::string> files;
    std::string summary;

    StashSummary() = default;
    StashSummary(const std::vector<std::string>& files, const std::string& summary)
        : files(files), summary(summary) {}

    bool isEmpty() const { return files.empty() && summary.empty(); }
};

} // namespace Git
