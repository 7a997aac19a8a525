// The record of a list's measured cell widths follows the entries: the
// widest cell of a column stays right through insertions, removals, moves,
// changes and a clear, and only new or changed entries wait to be measured.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mui/classes/ListWidths.h"

namespace {

using sim::detail::ListWidths;

// Measures every waiting entry with the width the test gives its index.
void measure(ListWidths &w, const std::vector<std::int32_t> &first, const std::vector<std::int32_t> &second)
{
    for (std::size_t i = 0; i < w.entries(); ++i) {
        if (!w.isMeasured(i)) {
            w.set(i, 0, first[i]);
            w.set(i, 1, second[i]);
        }
    }
    w.measured();
}

TEST(ListWidths, WidestCellsFollowTheEntries)
{
    ListWidths w;
    w.reset("key", 2, 4);
    EXPECT_TRUE(w.pending());
    measure(w, {10, 40, 20, 30}, {5, 5, 90, 5});
    EXPECT_FALSE(w.pending());
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {40, 90}));

    // The widest of the first column goes: the next one takes its place.
    w.removed(1);
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {30, 90}));

    // A new entry waits alone; the others keep their widths.
    w.inserted(0);
    EXPECT_TRUE(w.pending());
    EXPECT_FALSE(w.isMeasured(0));
    EXPECT_TRUE(w.isMeasured(1));
    measure(w, {70, 10, 20, 30}, {1, 5, 90, 5});
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {70, 90}));

    // The widest entry changed and became narrower.
    w.changed(2);  // {20, 90}
    measure(w, {70, 10, 20, 30}, {1, 5, 8, 5});
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {70, 8}));

    // A move keeps each entry's cells with it.
    w.moved(0, 3);  // {10,5} {20,8} {30,5} {70,1}
    w.removed(3);
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {30, 8}));
    w.moved(2, 0);  // {30,5} {10,5} {20,8}
    w.removed(2);
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {30, 5}));

    w.cleared();
    EXPECT_EQ(w.entries(), 0u);
    EXPECT_FALSE(w.pending());
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {0, 0}));
    w.inserted(0);
    measure(w, {12}, {3});
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {12, 3}));

    // Every entry redrawn: all measured again.
    w.changedAll();
    EXPECT_TRUE(w.pending());
    measure(w, {4}, {2});
    EXPECT_EQ(w.widest(), (std::vector<std::int32_t> {4, 2}));
}

TEST(ListWidths, UnusedRecordFollowsNothing)
{
    ListWidths w;
    w.inserted(0);
    w.changed(0);
    w.removed(0);
    EXPECT_FALSE(w.inUse());
    EXPECT_FALSE(w.pending());
    EXPECT_EQ(w.entries(), 0u);
}

}  // namespace
