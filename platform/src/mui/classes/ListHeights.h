#pragma once

// The rows' heights of a list whose rows are as tall as their texts
// (MUIA_List_AutoLineHeight): one height per entry, kept in step with the
// entries, and the rows' tops summed from them when asked. An entry is
// unmeasured when it is inserted or redrawn; the list measures those (its
// display) before it answers a question of geometry. A list with rows of
// one height keeps nothing here.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim::detail {

class ListHeights {
public:
    static constexpr std::int32_t kUnmeasured = 0;

    // Starts for `entries` entries, all unmeasured; stop() keeps nothing.
    void start(std::size_t entries);
    void stop();
    bool inUse() const { return used; }

    // The list's changes, by entry index.
    void inserted(std::size_t index);
    void removed(std::size_t index);
    void moved(std::size_t from, std::size_t to);
    void changed(std::size_t index);
    void changedAll();
    void cleared();

    bool pending() const { return unmeasured; }
    std::size_t entries() const { return heights.size(); }
    bool isMeasured(std::size_t index) const { return heights[index] != kUnmeasured; }
    // One entry's height in pixels (at least 1); measured() once every entry is.
    void set(std::size_t index, std::int32_t pixels);
    void measured() { unmeasured = false; }

    // Geometry over the entries as measured (an unmeasured one counts 0).
    std::int32_t top(std::size_t row) const;
    std::int32_t height(std::size_t row) const { return heights[row]; }
    std::int32_t total() const;
    // The row holding the pixel; entries() past the last row.
    std::size_t rowAt(std::int32_t pixel) const;

private:
    void summed() const;

    bool used = false;
    bool unmeasured = false;
    std::vector<std::int32_t> heights;
    mutable std::vector<std::int32_t> tops;  // entries + 1 sums once valid
    mutable bool topsValid = false;
};

}  // namespace sim::detail
