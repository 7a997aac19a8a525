#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Content/DiffWordTracker.hpp"

namespace {

using DiffTextRenderer::DiffPens;
using DiffTextRenderer::DiffWordTracker;

struct SourceRows {
    std::optional<std::string> removed, added, common;
    std::string_view fragments;
};

// The rows of the one source line in lines (a hunk header, fragments, "~").
SourceRows sourceRowsOf(const std::vector<std::string_view>& lines, bool composeTexts)
{
    const DiffPens pens{"A", "R", "a", "r"};
    DiffWordTracker tracker(pens, composeTexts);
    SourceRows rows;
    for (const std::string_view line : lines) {
        if (tracker.next(line) == DiffWordTracker::Kind::SourceLineEnd) {
            const auto& source = tracker.sourceLine();
            rows = {source.removed, source.added, source.common, source.fragments};
        }
    }
    return rows;
}

// Fragments that lie together in one text can be composed again from it, so
// the list renderers need not have them composed; fragments that do not are
// composed whatever the caller asked, from the first on.
TEST(DiffWordTracker, ComposesFragmentsThatDoNotLieTogether)
{
    const std::string text = "@@ -1 +1 @@\n one \n-two\n+2\n three\n~\n";
    std::vector<std::string_view> together;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        together.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    const std::vector<std::string> owned(together.begin(), together.end());
    const std::vector<std::string_view> apart(owned.begin(), owned.end());

    const SourceRows composed = sourceRowsOf(together, true);
    ASSERT_TRUE(composed.removed && composed.added);
    EXPECT_EQ(*composed.removed, "one \033Brtwo\033Fthree");
    EXPECT_EQ(*composed.added, "one \033Ba2\033Fthree");
    EXPECT_EQ(composed.fragments, " one \n-two\n+2\n three");

    const SourceRows kept = sourceRowsOf(together, false);
    EXPECT_EQ(kept.removed, std::optional<std::string>(""));
    EXPECT_EQ(kept.added, std::optional<std::string>(""));
    EXPECT_EQ(kept.fragments, composed.fragments);

    for (const bool composeTexts : {false, true}) {
        const SourceRows scattered = sourceRowsOf(apart, composeTexts);
        EXPECT_EQ(scattered.removed, composed.removed) << composeTexts;
        EXPECT_EQ(scattered.added, composed.added) << composeTexts;
        EXPECT_EQ(scattered.fragments.data(), nullptr);
    }
}

}  // namespace
