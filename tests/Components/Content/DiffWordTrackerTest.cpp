/*
 * Feeds word-diff lines one at a time to DiffWordTracker and compares the rows it gives back for
 * the old and the new side. The same lines come once as views into a single text and once as views
 * into separate strings, because a row can refer to a range of the source only in the first case.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Components/Content/DiffTextRenderer.hpp"
#include "Components/Content/DiffWordTracker.hpp"

namespace {

using DiffTextRenderer::DiffPens;
using DiffTextRenderer::DiffWordTracker;
using WordSide = DiffWordTracker::WordSide;

// The views point into the given text, which must outlive them. A last line without a line feed is
// kept, and a final line feed adds no empty line.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<DiffWordTracker::Row> rowsOf(const std::vector<std::string_view>& lines, bool composeTexts,
                                         const DiffPens& pens)
{
    DiffWordTracker tracker(pens, composeTexts);
    std::vector<DiffWordTracker::Row> rows;
    for (const std::string_view line : lines) {
        tracker.next(line);
        // Rows are copied out after each line, before the next call to the tracker.
        rows.insert(rows.end(), tracker.rows().begin(), tracker.rows().end());
    }
    tracker.finish();
    rows.insert(rows.end(), tracker.rows().begin(), tracker.rows().end());
    return rows;
}

// Fragments that lie together in one text can be composed again from it, so
// the list renderers need not have them composed; fragments that do not are
// composed whatever the caller asked.
TEST(DiffWordTracker, ComposesFragmentsThatDoNotLieTogether)
{
    const DiffPens pens{"A", "R", "a", "r"};
    const std::string text = "@@ -1 +1 @@\n one \n-two\n+2\n three\n~\n";
    const std::vector<std::string_view> together = linesOf(text);
    const std::vector<std::string> owned(together.begin(), together.end());
    // Each view now points into a string of its own, so no single range covers a row's fragments.
    const std::vector<std::string_view> apart(owned.begin(), owned.end());

    const auto composed = rowsOf(together, true, pens);
    ASSERT_EQ(composed.size(), 2u);
    EXPECT_EQ(composed[0].side, WordSide::Old);
    EXPECT_EQ(composed[0].text, "one \033Brtwo\033Fthree");
    EXPECT_EQ(composed[1].side, WordSide::New);
    EXPECT_EQ(composed[1].text, "one \033Ba2\033Fthree");
    // The range runs from the first fragment to the last, with the signs and the other side's
    // fragment included, and stops before the ~ line.
    EXPECT_EQ(composed[0].fragments, " one \n-two\n+2\n three");

    const auto kept = rowsOf(together, false, pens);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "");
    EXPECT_EQ(kept[1].fragments, composed[1].fragments);

    for (const bool composeTexts : {false, true}) {
        const auto scattered = rowsOf(apart, composeTexts, pens);
        ASSERT_EQ(scattered.size(), 2u);
        EXPECT_EQ(scattered[0].text, composed[0].text) << composeTexts;
        EXPECT_EQ(scattered[1].text, composed[1].text) << composeTexts;
        EXPECT_EQ(scattered[0].fragments.data(), nullptr);
    }
}

}  // namespace
