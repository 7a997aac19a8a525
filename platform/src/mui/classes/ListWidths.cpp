/*
 * Keeps one flat row of cells per list entry and caches each column's widest value beside it.
 * Inserted and changed entries get kUnmeasured cells and raise the pending flag; set() then fills
 * them and raises the maxima at once. Removing or changing a widest cell only marks the maxima
 * stale, and widest() pays for the rescan when next asked. Until reset() gives a stride above
 * zero, the calls that follow single entries do nothing.
 */
#include "mui/classes/ListWidths.h"

#include <algorithm>

namespace sim::detail {

void ListWidths::reset(const std::string &key, std::size_t stride, std::size_t entries)
{
    measuredFor = key;
    perEntry = stride;
    cells.assign(entries * stride, kUnmeasured);
    maxima.assign(stride, 0);
    unmeasured = entries > 0 && stride > 0;
    stale = false;
}

void ListWidths::reserve(std::size_t entries)
{
    if (inUse() && entries * perEntry > cells.capacity()) {
        // Room at least doubles, so one-entry steps don't reallocate each time: with capacity 100
        // and 102 cells needed, 200 are reserved.
        cells.reserve(std::max(entries * perEntry, 2 * cells.capacity()));
    }
}

void ListWidths::inserted(std::size_t index)
{
    if (!inUse()) {
        return;
    }
    const auto at = cells.begin() + static_cast<std::ptrdiff_t>(std::min(index * perEntry, cells.size()));
    cells.insert(at, perEntry, kUnmeasured);
    unmeasured = true;
}

void ListWidths::leaving(std::size_t index)
{
    // Must run before the cells are erased or overwritten. An unmeasured cell (-1) can't make the
    // maxima stale, nor can a column whose maximum is 0.
    const std::int32_t *c = cellsOf(index);
    for (std::size_t i = 0; i < perEntry && !stale; ++i) {
        stale = c[i] >= maxima[i] && maxima[i] > 0;
    }
}

void ListWidths::removed(std::size_t index)
{
    if (!inUse() || (index + 1) * perEntry > cells.size()) {
        return;
    }
    leaving(index);
    const auto at = cells.begin() + static_cast<std::ptrdiff_t>(index * perEntry);
    cells.erase(at, at + static_cast<std::ptrdiff_t>(perEntry));
}

void ListWidths::moved(std::size_t from, std::size_t to)
{
    if (!inUse() || (std::max(from, to) + 1) * perEntry > cells.size() || from == to) {
        return;
    }
    const auto base = cells.begin();
    const auto stride = static_cast<std::ptrdiff_t>(perEntry);
    const auto f = static_cast<std::ptrdiff_t>(from) * stride;
    const auto t = static_cast<std::ptrdiff_t>(to) * stride;
    if (from < to) {
        // Rotating keeps the same cells, so the maxima stay valid. With stride 1, moving 0 to 2
        // turns a b c into b c a.
        std::rotate(base + f, base + f + stride, base + t + stride);
    } else {
        std::rotate(base + t, base + f, base + f + stride);
    }
}

void ListWidths::changed(std::size_t index)
{
    if (!inUse() || (index + 1) * perEntry > cells.size()) {
        return;
    }
    leaving(index);
    std::fill_n(cellsOf(index), perEntry, kUnmeasured);
    unmeasured = true;
}

void ListWidths::changedAll()
{
    if (!inUse()) {
        return;
    }
    std::fill(cells.begin(), cells.end(), kUnmeasured);
    std::fill(maxima.begin(), maxima.end(), 0);
    unmeasured = !cells.empty();
    stale = false;
}

void ListWidths::cleared()
{
    cells.clear();
    std::fill(maxima.begin(), maxima.end(), 0);
    unmeasured = false;
    stale = false;
}

void ListWidths::set(std::size_t index, std::size_t column, std::int32_t width)
{
    cells[index * perEntry + column] = width;
    maxima[column] = std::max(maxima[column], width);
}

const std::vector<std::int32_t> &ListWidths::widest()
{
    if (!stale) {
        return maxima;
    }
    // Only after a widest cell went: new cells raise the maxima as they
    // are measured.
    stale = false;
    std::fill(maxima.begin(), maxima.end(), 0);
    for (std::size_t at = 0; at < cells.size(); at += perEntry) {
        for (std::size_t i = 0; i < perEntry; ++i) {
            maxima[i] = std::max(maxima[i], cells[at + i]);
        }
    }
    return maxima;
}

}  // namespace sim::detail
