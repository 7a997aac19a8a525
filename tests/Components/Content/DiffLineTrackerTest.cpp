#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Content/DiffLineTracker.hpp"

namespace {

using DiffTextRenderer::DiffLineTracker;
using Kind = DiffLineTracker::Kind;

// git's combined diff of an unmerged path: one column per parent, hunks
// that end where their counts say, old numbers of the first parent that
// holds the line.
TEST(DiffLineTracker, CombinedHunksOfAnUnmergedPath)
{
    struct Line {
        std::string text;
        Kind kind;
        int oldNumber;  // checked for removed and context lines
        int newNumber;  // checked for added and context lines
    };
    const std::vector<Line> lines{
        {"diff --cc f.txt", Kind::Header, 0, 0},
        {"index 1111111,2222222..0000000", Kind::Header, 0, 0},
        {"--- a/f.txt", Kind::Header, 0, 0},
        {"+++ b/f.txt", Kind::Header, 0, 0},
        {"@@@ -1,3 -1,3 +1,3 @@@", Kind::HunkHeader, 0, 0},
        {"  one", Kind::Context, 1, 1},
        {"- two", Kind::Removed, 2, 0},
        {" -deux", Kind::Removed, 2, 0},
        {"++both", Kind::Added, 0, 2},
        {"  three", Kind::Context, 3, 3},
        {"@@@ -10,2 -10,1 +11,2 @@@ ten", Kind::HunkHeader, 0, 0},
        {"  ten", Kind::Context, 10, 11},
        {" +eleven", Kind::Added, 0, 12},
        {"diff --cc g.txt", Kind::Header, 0, 0},
        // A plain hunk after a combined one.
        {"@@ -1 +1 @@", Kind::HunkHeader, 0, 0},
        {"-a", Kind::Removed, 1, 0},
        {"+b", Kind::Added, 0, 1},
        {"trailer", Kind::Header, 0, 0},
    };
    DiffLineTracker tracker;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(tracker.next(line.text), line.kind);
        if (line.kind == Kind::Removed || line.kind == Kind::Context) {
            EXPECT_EQ(tracker.oldNumberTaken(), line.oldNumber);
        }
        if (line.kind == Kind::Added || line.kind == Kind::Context) {
            EXPECT_EQ(tracker.newNumberTaken(), line.newNumber);
        }
    }
}

}  // namespace
