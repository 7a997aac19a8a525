#pragma once

#include <cstdint>

namespace Git {

// Which branches a branch listing holds.
enum class BranchListMode : std::uint32_t {
    Local = 0,
    Remote = 1,
    All = 2, // local branches first, then remote-tracking ones
};

} // namespace Git
