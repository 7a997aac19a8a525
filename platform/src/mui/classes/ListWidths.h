#pragma once

// The measured widths of a list's cells, one record of cells per entry, kept
// in step with the entries: a column's width is the widest of its cells over
// every entry, so scrolling never moves the columns. The list marks an entry
// unmeasured when it is inserted or redrawn; the painter measures only those
// (the rest keep their widths), and the widest cell of each column is found
// again only when the widest one went.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim::detail {

class ListWidths {
public:
    static constexpr std::int32_t kUnmeasured = -1;

    // Starts over for cells of another kind (another format, font or
    // measured column count): every entry unmeasured.
    void reset(const std::string &key, std::size_t stride, std::size_t entries);
    const std::string &key() const { return measuredFor; }
    std::size_t stride() const { return perEntry; }
    bool inUse() const { return perEntry > 0; }

    // The list's changes, by entry index.
    void reserve(std::size_t entries);
    void inserted(std::size_t index);
    void removed(std::size_t index);
    void moved(std::size_t from, std::size_t to);
    void changed(std::size_t index);
    void changedAll();
    void cleared();

    // True when some entry waits to be measured.
    bool pending() const { return unmeasured; }
    std::size_t entries() const { return perEntry ? cells.size() / perEntry : 0; }
    bool isMeasured(std::size_t index) const { return cells[index * perEntry] != kUnmeasured; }
    // One cell of an entry measured; measured() once every entry is.
    void set(std::size_t index, std::size_t column, std::int32_t width);
    void measured() { unmeasured = false; }

    // The widest cell of each column over every measured entry.
    const std::vector<std::int32_t> &widest();

    // The bytes held for the widths.
    std::size_t bytes() const { return cells.capacity() * sizeof(std::int32_t); }

private:
    std::int32_t *cellsOf(std::size_t index) { return cells.data() + index * perEntry; }
    // A cell at or above its column's widest: the widest must be looked for
    // again when it goes or shrinks.
    void leaving(std::size_t index);

    std::string measuredFor;
    std::size_t perEntry = 0;
    std::vector<std::int32_t> cells;  // entries × perEntry
    std::vector<std::int32_t> maxima;
    bool unmeasured = false;
    bool stale = false;
};

}  // namespace sim::detail
