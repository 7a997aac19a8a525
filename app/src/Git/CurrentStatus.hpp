#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Git/StatusFile.hpp"
#include "Git/StatusFileList.hpp"

namespace Git {

// The working tree's state: branch, upstream, distance and changed files.
struct CurrentStatus {
    std::string localBranch;
    std::string remoteBranch; // empty when there is no upstream
    std::uint32_t ahead = 0;
    std::uint32_t behind = 0;
    StatusFileList files;
    // Why the status could not be read, in one line; empty when it was read.
    // A status that was not read is not a clean working tree.
    std::string error;
    // The identity of the drawer git read it in, where git ran in a drawer
    // held for it (AOS::Dos::HeldDrawer::key()); empty otherwise.
    std::string drawer;

    CurrentStatus() = default;
    CurrentStatus(const std::string& localBranch, const std::string& remoteBranch,
                  std::uint32_t ahead, std::uint32_t behind, const std::vector<StatusFile>& files)
        : localBranch(localBranch), remoteBranch(remoteBranch), ahead(ahead), behind(behind),
          files(files) {}
};

} // namespace Git
