#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Components/Content/ContentView.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Components/Content/UnifiedRowsAhead.hpp"
#include "RendererFixture.hpp"

namespace {

using DiffTextRenderer::UnifiedRowsAhead;
using Rows = std::vector<std::vector<std::string>>;

// Lines a chunk boundary can cut badly: a line end of CR LF, characters of
// two to four bytes, a hunk header, a last line without its line feed and
// git's marker for it.
const std::string AwkwardDiff =
    "diff --git a/w.txt b/w.txt\n"
    "index 1111111..2222222 100644\n"
    "--- a/w.txt\n"
    "+++ b/w.txt\n"
    "@@ -1,4 +1,4 @@ caf\xc3\xa9\n"
    " crlf line\r\n"
    "-\xe2\x82\xac old \xf0\x9f\x98\x80\r\n"
    "+\xe2\x82\xac new \xf0\x9f\x98\x81\r\n"
    " \xc3\xa9t\xc3\xa9\n"
    "@@ -20 +20 @@\n"
    "-last\n"
    "\\ No newline at end of file\n"
    "+LAST";

class RowsAhead : public RendererFixture {
protected:
    void SetUp() override { show({view.object()}); }

    Rows rows() const { return inspector.rows(view.getUnifiedList().object()); }

    // The rows the renderer makes of the content after git's end.
    Rows renderedAfter(const Content& content, bool hideHeader)
    {
        DiffTextRenderer::renderUnified(content, hideHeader, false, view.getUnifiedList());
        return rows();
    }

    // The text fed in chunks of the size given; moved to another place
    // before each chunk where asked, as a growing text is.
    static std::string feed(UnifiedRowsAhead& ahead, const std::string& text, std::size_t chunk, bool move)
    {
        std::string fed;
        for (std::size_t at = 0; at < text.size(); at += chunk) {
            if (move) {
                std::string elsewhere;
                elsewhere.reserve(fed.capacity() + text.size() + 32);
                elsewhere = fed;
                fed.swap(elsewhere);
            }
            fed.append(text, at, chunk);
            ahead.arrived(fed);
        }
        return fed;
    }

    Components::ContentView view{"", "", false, Git::FileStatus::None};
};

// Cut anywhere (every byte, a line end between its CR and LF, a character
// between its bytes, a hunk header in two) and moved or not, the rows made
// as the text came are the rows made of the whole text.
TEST_F(RowsAhead, RowsMadeAsTheTextComesAreThoseOfTheWholeText)
{
    for (const std::string& text : {AwkwardDiff, TwoHunks + SecondFile}) {
        for (const bool hideHeader : {true, false}) {
            const Rows expected = renderedAfter(Content(text, false), hideHeader);
            ASSERT_GT(expected.size(), 5u);
            for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                            text.size()}) {
                for (const bool move : {false, true}) {
                    SCOPED_TRACE(std::to_string(chunk) + (move ? " moved" : "") + (hideHeader ? " hidden" : ""));
                    UnifiedRowsAhead ahead(hideHeader);
                    Content content(feed(ahead, text, chunk, move), false);
                    ahead.markTaken();
                    ASSERT_TRUE(ahead.madeOf(content, hideHeader));
                    DiffTextRenderer::renderUnified(content, hideHeader, false, view.getUnifiedList(), nullptr,
                                                    &ahead);
                    EXPECT_FALSE(view.getUnifiedList().getQuiet());
                    EXPECT_EQ(rows(), expected);
                }
            }
        }
    }
}

// A diff of many rows (their blocks more than one chunk's worth) that
// arrives in pieces of the size a pipe gives, its text moving as it grows:
// the rows made as it came are those of the whole, also when the list's
// rows of the whole were let go of just before.
TEST_F(RowsAhead, RowsOfALargeDiffArrivingInPiecesAreThoseOfTheWhole)
{
    std::string text = "diff --git a/big.txt b/big.txt\nindex 1111111..2222222 100644\n--- a/big.txt\n+++ b/big.txt\n";
    // The lines the rows show, an empty row between hunks.
    std::vector<std::string> shown;
    constexpr int Hunks = 3;
    constexpr int Changed = 9000;
    for (int hunk = 0; hunk < Hunks; ++hunk) {
        const int start = 1 + hunk * (Changed + 10);
        if (hunk > 0) {
            shown.emplace_back();
        }
        shown.push_back("@@ -" + std::to_string(start) + "," + std::to_string(Changed + 2) + " +" +
                        std::to_string(start) + "," + std::to_string(Changed + 2) + " @@");
        shown.push_back(" context " + std::to_string(hunk));
        for (int i = 0; i < Changed; ++i) {
            shown.push_back("-old " + std::to_string(hunk) + " " + std::to_string(i));
        }
        for (int i = 0; i < Changed; ++i) {
            shown.push_back("+new " + std::to_string(hunk) + " " + std::to_string(i));
        }
        shown.push_back(" end " + std::to_string(hunk));
    }
    for (const std::string& line : shown) {
        if (!line.empty()) {
            text += line + "\n";
        }
    }
    // Each row's text column ends with its line (after the pen's escapes).
    const auto showsTheLines = [&shown](const Rows& rows) {
        if (rows.size() != shown.size()) {
            return false;
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (rows[k].size() < 3 || !rows[k][2].ends_with(shown[k])) {
                return false;
            }
        }
        return true;
    };
    const Rows expected = renderedAfter(Content(text, false), true);
    EXPECT_TRUE(showsTheLines(expected));
    UnifiedRowsAhead ahead(true);
    Content content(feed(ahead, text, 65536, true), false);
    ahead.markTaken();
    ASSERT_TRUE(ahead.madeOf(content, true));
    DiffTextRenderer::renderUnified(content, true, false, view.getUnifiedList(), nullptr, &ahead);
    const Rows made = rows();
    EXPECT_TRUE(showsTheLines(made));
    EXPECT_TRUE(made == expected) << "the rows differ";
}

// Rows made of another text than the one shown are never shown: the
// service did not take the text, the content is a copy or a text of its
// own, the header is shown otherwise, or the text is a word diff.
TEST_F(RowsAhead, RowsOfAnotherTextAreLetGo)
{
    const std::string text = TwoHunks + SecondFile;
    const Rows expected = renderedAfter(Content(text, false), true);
    {
        UnifiedRowsAhead notTaken(true);
        const Content content(feed(notTaken, text, 5, false), false);
        EXPECT_FALSE(notTaken.madeOf(content, true));
    }
    UnifiedRowsAhead ahead(true);
    const std::string fed = feed(ahead, text, 5, false);
    ahead.markTaken();
    const Content copy(fed, false);
    EXPECT_FALSE(ahead.madeOf(copy, true));
    std::string shorter = fed;
    UnifiedRowsAhead cut(true);
    cut.arrived(shorter);
    cut.markTaken();
    shorter.resize(shorter.size() - 1);
    const Content changed(std::move(shorter), false);
    EXPECT_FALSE(cut.madeOf(changed, true));
    Content same(std::string(fed), false);
    EXPECT_FALSE(ahead.madeOf(same, true));

    // Rows let go of: the list shows the content's own, as it is asked for.
    const Rows withHeader = renderedAfter(Content(text, false), false);
    ASSERT_NE(withHeader, expected);
    UnifiedRowsAhead unused(true);
    Content content(feed(unused, text, 4, true), false);
    unused.markTaken();
    EXPECT_TRUE(unused.madeOf(content, true));
    DiffTextRenderer::renderUnified(content, false, false, view.getUnifiedList(), nullptr, &unused);
    EXPECT_EQ(rows(), withHeader);
}

}  // namespace
