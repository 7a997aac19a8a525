#pragma once

#include <cstdint>

namespace Git {

// Outcome of deleting a branch.
enum class ErrorCode : std::uint32_t {
    None = 0,
    Error = 1,
    NotFullyMerged = 2,
};

} // namespace Git
