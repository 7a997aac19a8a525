/*
 * Keeps each distinct pen once in a mutex-guarded static set, whose nodes never move, so returned
 * pointers stay valid.
 */
#include "Components/Content/RowFields.hpp"

#include <functional>
#include <mutex>
#include <set>

namespace DiffTextRenderer {

const char* lastingPen(const std::string& pen)
{
    static std::mutex mutex;
    static std::set<std::string, std::less<>> pens;
    const std::lock_guard lock(mutex);
    return pens.insert(pen).first->c_str();
}

}  // namespace DiffTextRenderer
