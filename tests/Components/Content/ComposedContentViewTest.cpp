/*
 * Drives a view that shows a diff, one file, two files, a text or a picture, and checks which page
 * and which part of it come up. Page 0 is the single view and page 1 the left and right halves;
 * each of these parts has its own pages for text, unified list, split list, picture and message.
 * The view keeps the last diff and its mode, so a mode change renders that diff again, while files
 * and texts merely cover it. The last test compares drawn pixels, using the colour helpers above
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <standin/renderer.h>

#include "Components/Content/ComposedContentView.hpp"
#include "Components/Content/ContentViewModeMenu.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Core/Text.hpp"
#include "RendererFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using Components::ComposedContentView;
using Components::ContentView;
using Components::ContentViewModeMenu;

// A 1x1 picture's signature and header: enough for the datatypes.
const std::string Png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde", 33);

class ComposedView : public RendererFixture {
protected:
    LONG page() const { return view.root().getActivePage(); }
    static LONG pageOf(const ContentView& part) { return part.root().getActivePage(); }
    static std::string labelOf(const ContentView& part) { return part.getLabel().getLabel(); }
    static std::string infoOf(const ContentView& part) { return part.getLabel().getInfo(); }
    // Reads the text held by the text view itself. The attribute comes back as a number that is
    // really a pointer, and null counts as an empty text.
    std::string floatTextOf(const ContentView& part) const
    {
        const auto* text = reinterpret_cast<const char*>(inspector.get(part.getTextView().object(), MUIA_Floattext_Text));
        return text != nullptr ? text : "";
    }
    // A file in the program directory, by its platform name.
    std::string file(const std::string& name, const std::string& bytes) const
    {
        // Writes the file first and then returns its name, so a case table can create its files
        // while it is being built.
        programDirectory().write(name, bytes);
        return "PROGDIR:" + name;
    }

    // The first text appears after a clearing with a repository selected, the second for an empty
    // diff. The view starts in mode 3, "Unified".
    ComposedContentView view{"\033cNo file selected.", "Empty stash.", 3, true};
};

// Thirty changed lines: enough rows to scroll.
std::string longDiff()
{
    // One hunk heading, 30 removed and 30 added lines. Split view sets each old line beside its
    // new one, which gives 1 + 30 = 31 rows on either side.
    std::string text = "@@ -1,30 +1,30 @@\n";
    for (int i = 0; i < 30; ++i) {
        text += "-old " + std::to_string(i) + "\n";
    }
    for (int i = 0; i < 30; ++i) {
        text += "+new " + std::to_string(i) + "\n";
    }
    return text;
}

TEST_F(ComposedView, ModeChangeRendersTheKeptDiffAgain)
{
    show({view.object()});
    view.showDiff(diff(TwoHunks), false);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(pageOf(view.getSingle()), ContentView::UnifiedPage);
    EXPECT_EQ(view.getSingle().getUnifiedList().getEntries(), 10);

    view.setMode(4);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageOf(view.getLeft()), ContentView::SplitPage);
    EXPECT_EQ(pageOf(view.getRight()), ContentView::SplitPage);
    EXPECT_EQ(view.getLeft().getSplitList().getEntries(), 9);
    EXPECT_EQ(view.getRight().getSplitList().getEntries(), 9);

    // Back to "Unified": rendered anew from the kept diff.
    MUI::List(view.getSingle().getUnifiedList()).Clear();
    // The list was emptied by hand, so the 10 rows found afterwards must come from a new rendering
    // and cannot be left over from the first.
    view.setMode(3);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(view.getSingle().getUnifiedList().getEntries(), 10);

    // The mode already shown renders nothing.
    MUI::List(view.getSingle().getUnifiedList()).Clear();
    view.setMode(3);
    // Still empty after the clearing by hand, which shows that setMode() returned without
    // rendering.
    EXPECT_EQ(view.getSingle().getUnifiedList().getEntries(), 0);

    view.setMode(1);
    EXPECT_EQ(pageOf(view.getSingle()), ContentView::TextPage);
    EXPECT_EQ(floatTextOf(view.getSingle()), DiffTextRenderer::renderContextRaw(diff(TwoHunks), false));
}

TEST_F(ComposedView, EmptyDiffShowsTheEmptyTextOrEmptySplitLists)
{
    show({view.object()});
    // In "Unified" an empty diff gives a message in place of a list. In "Split" there is no
    // message: the halves show their list pages with no rows.
    view.showDiff(Content(), false);
    EXPECT_EQ(labelOf(view.getSingle()), "Empty stash.");
    view.setMode(4);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageOf(view.getLeft()), ContentView::SplitPage);
    EXPECT_EQ(view.getLeft().getSplitList().getEntries(), 0);
}

// Another file's diff replaces the kept one: no list keeps a row into the
// text that goes, so a page switch never draws freed lines (the sanitizer
// build reads them otherwise).
TEST_F(ComposedView, ANewDiffLeavesNoRowIntoTheOldText)
{
    show({view.object()});
    view.setMode(4);
    view.showDiff(diff(longDiff()), false);
    ASSERT_EQ(view.getLeft().getSplitList().getEntries(), 31);
    // Hides the split lists while they still hold 31 rows of the long diff. The next showDiff()
    // renders into the single view, yet it has to empty these hidden lists too, because their rows
    // point into the text being replaced.
    view.setMode(3);

    view.showDiff(diff(TwoHunks), false);
    EXPECT_EQ(view.getLeft().getSplitList().getEntries(), 0);
    EXPECT_EQ(view.getRight().getSplitList().getEntries(), 0);
    view.setMode(4);
    EXPECT_EQ(view.getLeft().getSplitList().getEntries(), 9);
    EXPECT_EQ(view.getRight().getSplitList().getEntries(), 9);
    view.setMode(3);
    EXPECT_EQ(view.getSingle().getUnifiedList().getEntries(), 10);
}

// The file selected again after a clearing (Refresh drops the selection):
// every text mode shows its lines again, though the text is the one it
// showed before the clearing.
TEST_F(ComposedView, EveryTextModeShowsTheSameDiffAgainAfterAClearing)
{
    show({view.object()});
    for (const LONG mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        view.setMode(mode);
        view.showDiff(diff(TwoHunks), false);
        // Modes 0, 1 and 2 share one text view, so its rows are noted here and compared after the
        // clearing.
        const auto shown = inspector.rows(view.getSingle().getTextView().object());
        ASSERT_FALSE(shown.empty());
        view.clear();
        view.showDiff(diff(TwoHunks), false);
        EXPECT_EQ(pageOf(view.getSingle()), ContentView::TextPage);
        EXPECT_EQ(inspector.rows(view.getSingle().getTextView().object()), shown);
    }
}

TEST_F(ComposedView, SplitSidesScrollAndSelectTogether)
{
    show({view.object()});
    view.setMode(4);
    view.showDiff(diff(longDiff()), false);
    Object* left = view.getLeft().getSplitList().object();
    Object* right = view.getRight().getSplitList().object();
    ASSERT_EQ(MUI::List(left).getEntries(), 31);

    // Both directions are tried for scrolling and for selecting. Each side passes its position to
    // the other, so a position that arrives must not be sent back and forth without end.
    ASSERT_TRUE(driver.scrollTo(left, 64));
    EXPECT_EQ(MUI::List(right).getTopPixel(), 64);
    ASSERT_TRUE(driver.scrollTo(right, 160));
    EXPECT_EQ(MUI::List(left).getTopPixel(), 160);
    ASSERT_TRUE(driver.select(right, 7));
    EXPECT_EQ(MUI::List(left).getActive(), 7);
    ASSERT_TRUE(driver.select(left, 2));
    EXPECT_EQ(MUI::List(right).getActive(), 2);
    // The fixture's teardown fails on a notification loop.
}

TEST_F(ComposedView, OneFileIsShownByItsDatatype)
{
    show({view.object()});
    // The limit counts in units of 1024 bytes: with 1, the 2001 bytes of long.txt are cut and get
    // the closing note, while the 8 bytes of t.txt are shown whole.
    SettingsManagerCore::instance().filePreviewLimit = 1;
    struct Case {
        std::string name;
        std::string path;
        LONG page;
        std::string label;  // of the message page
        std::string info;
    };
    const std::string binary = Text::Messages[7];
    // The message page stands for whatever is neither picture nor text. Its info line tells the
    // cases apart: the unknown binary still gets a datatype's description, the empty and the
    // missing file get "undefined".
    const std::vector<Case> cases{
        {"picture", file("p.png", Png), ContentView::PicturePage, "", ""},
        {"text", file("t.txt", "one\ntwo\n"), ContentView::TextPage, "", ""},
        {"unknown binary", file("b.bin", std::string("\0\1\2\3\xff\xfe\x10\x80", 8)), ContentView::MessagePage, binary,
         "System [syst] (System file, such as; directory, executable, library, device, font, etc.)"},
        {"empty file, no datatype", file("e.dat", ""), ContentView::MessagePage, binary, "undefined"},
        {"missing file", "PROGDIR:missing.txt", ContentView::MessagePage, binary, "undefined"},
    };
    for (const Case& c : cases) {
        view.setMode(4);  // the split page is showing
        // From the second case on the mode is already 4, and it is this call that brings the split
        // page back. Page 0 below is then the work of showFile().
        view.showDiff(diff(TwoHunks), false);
        view.showFile(c.path);
        EXPECT_EQ(page(), 0) << c.name;
        EXPECT_EQ(pageOf(view.getSingle()), c.page) << c.name;
        if (c.page == ContentView::MessagePage) {
            EXPECT_EQ(labelOf(view.getSingle()), c.label) << c.name;
            EXPECT_EQ(infoOf(view.getSingle()), c.info) << c.name;
        }
    }
    // The picture came first in the table; the text and message cases after it left the picture
    // object's name as it was.
    EXPECT_EQ(view.getSingle().getPicture().getName(), "PROGDIR:p.png");

    view.showFile(file("t.txt", "one\ntwo\n"));
    EXPECT_EQ(floatTextOf(view.getSingle()), "one\ntwo\n");
    view.showFile(file("long.txt", std::string(2000, 'x') + "\n"));
    EXPECT_TRUE(floatTextOf(view.getSingle()).ends_with("\n[... file limited to 1024 bytes]"));
}

TEST_F(ComposedView, TwoFilesAreShownInTheTwoHalves)
{
    show({view.object()});
    // The view is in mode 3 here, yet two files use the two halves: the page follows from what is
    // shown and not from the mode alone.
    view.showFiles(file("old.png", Png), file("new.txt", "text\n"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(pageOf(view.getLeft()), ContentView::PicturePage);
    EXPECT_EQ(view.getLeft().getPicture().getName(), "PROGDIR:old.png");
    EXPECT_EQ(pageOf(view.getRight()), ContentView::TextPage);
    EXPECT_EQ(floatTextOf(view.getRight()), "text\n");

    // Each half is decided by itself. The missing old file gives a message on the left and does
    // not keep the new picture from showing on the right.
    view.showFiles("PROGDIR:gone.bin", file("new.png", Png));
    EXPECT_EQ(pageOf(view.getLeft()), ContentView::MessagePage);
    EXPECT_EQ(labelOf(view.getLeft()), Text::Messages[7]);
    EXPECT_EQ(infoOf(view.getLeft()), "undefined");
    EXPECT_EQ(pageOf(view.getRight()), ContentView::PicturePage);
    // Showing files keeps the diff: the next mode change renders it.
    view.setMode(4);
    EXPECT_EQ(pageOf(view.getLeft()), ContentView::SplitPage);
}

TEST_F(ComposedView, ClearTellsWhetherARepositoryIsCurrent)
{
    show({view.object()});
    // Starts from the split page, so that page 0 after clear() is a real change.
    view.setMode(4);
    view.clear();
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(labelOf(view.getSingle()), "\033cNo repository selected.");
    EXPECT_EQ(labelOf(view.getLeft()), "\033cNo file selected.");
    EXPECT_EQ(labelOf(view.getRight()), "\033cNo file selected.");

    useRepository("repo", "Work:repo");
    // The label is chosen at the moment of clearing, so clear() has to run again once a repository
    // is current. The halves do not depend on that and say "No file selected." even without one.
    view.clear();
    EXPECT_EQ(labelOf(view.getSingle()), "\033cNo file selected.");
}

TEST_F(ComposedView, ShownTextsAndPicturesUseTheSinglePage)
{
    show({view.object()});
    view.setMode(4);
    view.showText("\033cNothing here.");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(labelOf(view.getSingle()), "\033cNothing here.");
    view.setMode(4);
    // This test writes no such file: showImage() goes straight to the picture page, without the
    // check by datatype that showFile() makes.
    view.showImage("PROGDIR:shot.png");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(pageOf(view.getSingle()), ContentView::PicturePage);
}

TEST_F(ComposedView, ModeMenuOffersTheModesAndSetsTheChosenOne)
{
    ContentViewModeMenu menu(&view);
    show({menu.object(), view.object()});
    Object* cycle = menu.root().object();
    EXPECT_EQ(menu.object(), cycle);
    // The menu takes its starting entry from the view, which was built with mode 3.
    EXPECT_EQ(inspector.get(cycle, MUIA_Cycle_Active), 3u);
    EXPECT_EQ(inspector.get(cycle, MUIA_Weight), 0u);
    const auto* entries = reinterpret_cast<const char* const*>(inspector.get(cycle, MUIA_Cycle_Entries));
    std::vector<std::string> names;
    // The entries are an array of C strings that ends with a null pointer. Their order is the
    // numbering of the modes, since the chosen index is passed on as the mode: "Raw" is 0 and
    // "Split" is 4.
    for (; *entries != nullptr; ++entries) {
        names.emplace_back(*entries);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Raw", "Context Raw", "Unified Simple", "Unified", "Split"}));

    view.showDiff(diff(TwoHunks), false);
    ASSERT_TRUE(driver.chooseCycle(cycle, 4));
    EXPECT_EQ(view.getMode(), 4);
    EXPECT_EQ(page(), 1);
    // From entry 4, the last, the click goes round to entry 0, "Raw", which shows the text page.
    ASSERT_TRUE(driver.click(cycle));  // the next entry, wrapping
    EXPECT_EQ(view.getMode(), 0);
    EXPECT_EQ(pageOf(view.getSingle()), ContentView::TextPage);
}

// The pixels of one colour inside an object's box: where they lie.
struct ColourSpan {
    // The start values lie outside a picture on the far side, so the first matching pixel replaces
    // all four. With matches at x = 5 and x = 9, left becomes 5 and right 9, both inclusive. With
    // no match pixels stays 0 and the edges mean nothing.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, pixels = 0;
};

// Compares the three low bytes one by one and ignores the top byte. A difference equal to the
// tolerance still passes. With the tolerance of 8 used below, 0xff0000 and 0xaa0000 stay apart, as
// their red parts differ by 85.
bool near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (const int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xff);
        const int b = static_cast<int>((colour >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

ColourSpan spanOf(const sim::Picture& picture, const sim::Box& box, uint32_t colour)
{
    ColourSpan span;
    // The box may reach past the right or bottom edge of the picture; the loops stop at whichever
    // ends first.
    for (int y = box.top; y < box.top + box.height && y < picture.height; ++y) {
        for (int x = box.left; x < box.left + box.width && x < picture.width; ++x) {
            if (near(picture.at(x, y), colour, 8)) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
                span.top = std::min(span.top, y);
                span.bottom = std::max(span.bottom, y);
                ++span.pixels;
            }
        }
    }
    return span;
}

// A changed word is drawn on its background and the rest of its row beside
// it, not on it: in each form that marks words, right of the removed word's
// background (and of the added one's) the row's text follows in its pen.
TEST_F(ComposedView, OnlyTheChangedWordsAreDrawnOnTheirBackground)
{
    GitFixture git;
    git.init();
    git.write("f.txt", "one\nalpha beta gamma delta epsilon\ntwo\n");
    git.commitAll("first");
    // One word differs, beta against BETA, so the row has unchanged words to the right of the
    // marked one, which the test needs.
    git.write("f.txt", "one\nalpha BETA gamma delta epsilon\ntwo\n");
    show({view.object()});
    const sim::Renderer renderer;
    ASSERT_TRUE(renderer.resize(window, 900, 400));
    view.showDiff(diff(git.git(wordDiffArguments())), true);
    // The first two forms draw the removed and the added line in one area. Split draws them in
    // different halves, so each colour is looked for in its own list.
    const struct {
        LONG mode;
        const char* name;
        const MUI::Area* removedIn;
        const MUI::Area* addedIn;
    } forms[] = {
        {2, "Unified Simple", &view.getSingle().getTextView(), &view.getSingle().getTextView()},
        {3, "Unified", &view.getSingle().getUnifiedList(), &view.getSingle().getUnifiedList()},
        {4, "Split", &view.getLeft().getSplitList(), &view.getRight().getSplitList()},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        view.setMode(form.mode);
        // Taken after the mode change, so that it shows the form being tested.
        const sim::Picture picture = renderer.picture(window);
        // For each side first the background of the changed word, then the darker pen of the row's
        // text.
        for (const auto& [area, background, pen] : {std::tuple(form.removedIn, 0xff0000u, 0xaa0000u),
                                                     std::tuple(form.addedIn, 0x00ff00u, 0x00aa00u)}) {
            const sim::Box box = inspector.box(area->object());
            const ColourSpan word = spanOf(picture, box, background);
            // Must stop the test when the background is missing: the box below is computed from
            // the edges of this span.
            ASSERT_GT(word.pixels, 20) << std::hex << background;
            // The rest of the same row, from 2 pixels past the background to the area's right
            // edge. With box.left 10, box.width 400 and word.right 120 it starts at 122 and is 10
            // + 400 - 120 - 2 = 288 wide, ending at 410 as the area does. The height adds 1
            // because top and bottom are both inclusive.
            const sim::Box rest{word.right + 2, word.top, box.left + box.width - word.right - 2,
                                word.bottom - word.top + 1};
            EXPECT_GT(spanOf(picture, rest, pen).pixels, 20) << std::hex << background;
            // Both checks are needed: the pen shows that text follows the word, and the absence of
            // background shows that the marking ended with it.
            EXPECT_EQ(spanOf(picture, rest, background).pixels, 0) << std::hex << background;
        }
    }
}

}  // namespace
