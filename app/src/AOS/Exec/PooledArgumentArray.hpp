#pragma once

#include <string>
#include <vector>

#include <exec/types.h>

#include "AOS/Exec/PoolScope.hpp"

namespace AOS::Exec {

// A NULL-terminated array of C texts, copied into one memory pool; the array
// and its texts are freed together with the pool.
class PooledArgumentArray {
public:
    explicit PooledArgumentArray(const std::vector<std::string>& texts);

    PooledArgumentArray(const PooledArgumentArray&) = delete;
    PooledArgumentArray& operator=(const PooledArgumentArray&) = delete;

    STRPTR* array() const { return pointers; }

private:
    PoolScope pool;
    STRPTR* pointers = nullptr;
};

}  // namespace AOS::Exec
