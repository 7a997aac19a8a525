/*
 * Drives a content view through its show, clear and picture calls and checks which page it turns
 * to and what text or rows its gadgets then hold. Values are read back through the view's own
 * getters or the fixture's inspector. Expected text comes from literals or straight from
 * DiffTextRenderer, which ties the view to the renderer's output. Split rows are the exception: a
 * test that needs them renders them into both views itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Content/ContentView.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Core/Images.hpp"
#include "RendererFixture.hpp"

namespace {

using Components::ContentView;

// GoogleTest builds a new fixture object for each test, so both views start with their constructor
// texts and no page or row carries over.
class ContentViewTest : public RendererFixture {
protected:
    void SetUp() override { show({view.object(), other.object()}); }

    LONG page() const { return view.root().getActivePage(); }
    std::string floatText() const
    {
        const auto* text = reinterpret_cast<const char*>(inspector.get(view.getTextView().object(), MUIA_Floattext_Text));
        // A std::string must not be built from a null pointer, so an unset text reads as empty.
        return text != nullptr ? text : "";
    }
    std::string labelLine() const { return view.getLabel().getLabel(); }

    ContentView view{"\033cNo repository selected.", "Empty diff.", false, Git::FileStatus::None};
    ContentView other{"", "", true, Git::FileStatus::Added};
};

TEST_F(ContentViewTest, EachModeShowsItsPage)
{
    const Content content = diff(TwoHunks);
    EXPECT_EQ(page(), ContentView::MessagePage);
    EXPECT_EQ(labelLine(), "\033cNo repository selected.");

    // Mode 0 gives the diff unchanged, file header lines included, though the same flags keep them
    // out of the unified list below.
    view.show(content, 0, true, false);
    EXPECT_EQ(page(), ContentView::TextPage);
    EXPECT_EQ(floatText(), TwoHunks);

    view.show(content, 1, true, false);
    EXPECT_EQ(page(), ContentView::TextPage);
    EXPECT_EQ(floatText(), DiffTextRenderer::renderContextRaw(content, false));

    view.show(content, 2, true, false);
    EXPECT_EQ(page(), ContentView::TextPage);
    EXPECT_EQ(floatText(), DiffTextRenderer::renderUnifiedSimple(content, true, false));

    view.show(content, 3, true, false);
    EXPECT_EQ(page(), ContentView::UnifiedPage);
    // The first hunk gives its header and four lines, then comes an empty row, then the second
    // header and three lines: 5 + 1 + 4 = 10.
    EXPECT_EQ(view.getUnifiedList().getEntries(), 10);
    EXPECT_TRUE(inspector.visible(view.getUnifiedList().object()));

    // The owner fills the split list; the view only turns to it.
    view.show(content, 4, true, false);
    EXPECT_EQ(page(), ContentView::SplitPage);
    EXPECT_EQ(view.getSplitList().getEntries(), 0);

    view.showRaw(content, false);
    EXPECT_EQ(page(), ContentView::TextPage);
    EXPECT_EQ(floatText(), TwoHunks);
}

TEST_F(ContentViewTest, EmptyTextShowsTheEmptyContentTextExceptInSplitMode)
{
    for (LONG mode = 0; mode <= 3; ++mode) {
        // Replaces the message left by the previous pass; otherwise modes 1 to 3 would pass even
        // if show did nothing.
        view.showText("before");
        view.show(Content(), mode, false, false);
        EXPECT_EQ(page(), ContentView::MessagePage) << mode;
        EXPECT_EQ(labelLine(), "Empty diff.") << mode;
    }
    view.show(Content(), 4, false, false);
    EXPECT_EQ(page(), ContentView::SplitPage);
}

TEST_F(ContentViewTest, ModeOutsideTheCycleLeavesTheViewAsItWas)
{
    view.show(diff(TwoHunks), 3, true, false);
    for (const LONG mode : {-1L, 5L, 7L}) {
        // This diff would give three rows, so a count of 10 below proves the old rows stayed.
        // Empty content is tried too, as it takes its own path to the message page in modes 0 to
        // 3.
        view.show(diff("@@ -1 +1 @@\n-a\n+b\n"), mode, true, false);
        view.show(Content(), mode, true, false);
        EXPECT_EQ(page(), ContentView::UnifiedPage) << mode;
        EXPECT_EQ(view.getUnifiedList().getEntries(), 10) << mode;
    }
}

TEST_F(ContentViewTest, ClearEmptiesTextAndUnifiedListButKeepsTheSplitRows)
{
    const Content content = diff(TwoHunks);
    view.show(content, 0, true, false);
    view.show(content, 3, true, false);
    DiffTextRenderer::renderSplit(content, true, false, view.getSplitList(), other.getSplitList());
    const LONG splitRows = view.getSplitList().getEntries();
    // With no rows here, the last check would compare 0 with 0 and prove nothing.
    ASSERT_GT(splitRows, 0);

    // The message is cut at its line break: the first line becomes the label, escape included, and
    // the rest the info text.
    view.clear("\033cNo file selected.\nsecond line");
    EXPECT_EQ(page(), ContentView::MessagePage);
    EXPECT_EQ(labelLine(), "\033cNo file selected.");
    EXPECT_EQ(view.getLabel().getInfo(), "second line");
    EXPECT_EQ(view.getTextView().getEntries(), 0);
    EXPECT_EQ(view.getUnifiedList().getEntries(), 0);
    EXPECT_EQ(view.getSplitList().getEntries(), splitRows);
}

TEST_F(ContentViewTest, PicturePageShowsTheDefaultPictureUntilOneIsSet)
{
    EXPECT_EQ(view.getPicture().getName(), Images::Common[1]);
    view.showPicture("PROGDIR:images/shot.png");
    EXPECT_EQ(page(), ContentView::PicturePage);
    EXPECT_EQ(view.getPicture().getName(), "PROGDIR:images/shot.png");
    EXPECT_TRUE(inspector.visible(view.getPicture().object()));
}

TEST_F(ContentViewTest, StatusHeaderStandsOverTheSplitHalfsPicture)
{
    const auto children = inspector.children(other.getPictureGroup().object());
    // Stops the test here on a wrong count, because children[0] is read next.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(inspector.isA(children[0], MUIC_Text));
    EXPECT_EQ(inspector.text(children[0]), Git::fileStatusColorEscape(Git::FileStatus::Added) + "Added");
    EXPECT_EQ(reinterpret_cast<const char*>(inspector.get(children[0], MUIA_Background)),
              Git::fileStatusBackgroundPenSpec(Git::FileStatus::Added));
    EXPECT_EQ(inspector.children(view.getPictureGroup().object()).size(), 1u) << "no header without a status";
}

}  // namespace
