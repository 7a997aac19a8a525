/*
 * Keeps one pixel height per list entry and turns the heights into row positions. Edits change the
 * heights and invalidate the prefix sums in tops, which the next top(), total() or rowAt()
 * rebuilds. set() leaves the pending flag up, so the caller ends a measuring pass with measured().
 */
#include "mui/classes/ListHeights.h"

#include <algorithm>
#include <iterator>

namespace sim::detail {

void ListHeights::start(std::size_t entries)
{
    used = true;
    heights.assign(entries, kUnmeasured);
    unmeasured = entries > 0;
    topsValid = false;
}

void ListHeights::stop()
{
    used = false;
    unmeasured = false;
    heights = {};
    tops = {};
    topsValid = false;
}

void ListHeights::inserted(std::size_t index)
{
    if (!used) {
        return;
    }
    // An index past the end appends.
    heights.insert(heights.begin() + static_cast<std::ptrdiff_t>(std::min(index, heights.size())), kUnmeasured);
    unmeasured = true;
    topsValid = false;
}

void ListHeights::removed(std::size_t index)
{
    if (!used || index >= heights.size()) {
        return;
    }
    heights.erase(heights.begin() + static_cast<std::ptrdiff_t>(index));
    topsValid = false;
}

void ListHeights::moved(std::size_t from, std::size_t to)
{
    if (!used || std::max(from, to) >= heights.size() || from == to) {
        return;
    }
    const auto base = heights.begin();
    const auto f = static_cast<std::ptrdiff_t>(from);
    const auto t = static_cast<std::ptrdiff_t>(to);
    // Rotating carries measured heights along, so nothing needs measuring again: moving 0 to 2
    // turns 10,20,30,40 into 20,30,10,40.
    if (from < to) {
        std::rotate(base + f, base + f + 1, base + t + 1);
    } else {
        std::rotate(base + t, base + f, base + f + 1);
    }
    topsValid = false;
}

void ListHeights::changed(std::size_t index)
{
    if (!used || index >= heights.size()) {
        return;
    }
    heights[index] = kUnmeasured;
    unmeasured = true;
    topsValid = false;
}

void ListHeights::changedAll()
{
    // Without this check, start() would switch an unused object on.
    if (used) {
        start(heights.size());
    }
}

void ListHeights::cleared()
{
    if (used) {
        heights.clear();
        unmeasured = false;
        topsValid = false;
    }
}

void ListHeights::set(std::size_t index, std::int32_t pixels)
{
    if (index < heights.size()) {
        // At least 1, since 0 would read as unmeasured.
        heights[index] = std::max<std::int32_t>(1, pixels);
        topsValid = false;
    }
}

void ListHeights::summed() const
{
    if (topsValid) {
        return;
    }
    // The extra slot holds the total, so total() works even with no entries.
    tops.resize(heights.size() + 1);
    tops[0] = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        tops[i + 1] = tops[i] + heights[i];
    }
    topsValid = true;
}

std::int32_t ListHeights::top(std::size_t row) const
{
    summed();
    return tops[std::min(row, heights.size())];
}

std::int32_t ListHeights::total() const
{
    summed();
    return tops.back();
}

std::size_t ListHeights::rowAt(std::int32_t pixel) const
{
    summed();
    if (pixel < 0) {
        return 0;
    }
    // The first row whose end lies past the pixel.
    const auto it = std::upper_bound(tops.begin() + 1, tops.end(), pixel);
    // With heights 10,20,30 the ends are 10,30,60: pixel 9 gives row 0, pixel 10 row 1, and pixel
    // 60 gives 3, the entry count.
    return static_cast<std::size_t>(std::distance(tops.begin() + 1, it));
}

}  // namespace sim::detail
