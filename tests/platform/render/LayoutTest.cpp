// The toolkit's layout, read through the boxes the inspector reports.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "render/Layout.h"

namespace {

struct WeightCase {
    const char *name;
    std::vector<LONG> weights;  // -1: a label of default width with weight 0
    LONG space;
    std::vector<LONG> widths;   // -1: the label's default width
};

class LayoutTest : public RenderTest {};

TEST_F(LayoutTest, ExtraSpaceGoesByWeightWithinLimits)
{
    const std::vector<WeightCase> cases = {
        {"one to two", {100, 200}, 300, {100, 200}},
        {"equal", {100, 100, 100}, 300, {100, 100, 100}},
        {"weight 0 keeps its default", {100, 200, -1}, 400, {-1, -1, -1}},
    };
    for (const WeightCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object *> children;
        Object *label = nullptr;
        for (LONG w : c.weights) {
            if (w < 0) {
                label = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Label", MUIA_Weight, 0);
                children.push_back(label);
            } else {
                children.push_back(rect(w));
            }
        }
        open(children, true);
        rootSize(c.space, std::min(LONG {50}, renderer.limits(root).maxHeight));  // a label's row is one line high
        if (label) {
            const LONG def = renderer.limits(label).defWidth;
            EXPECT_EQ(inspector.box(label).width, def);
            EXPECT_EQ(inspector.box(children[0]).width, (c.space - def) / 3);
            EXPECT_EQ(inspector.box(children[1]).width, c.space - def - (c.space - def) / 3);
            EXPECT_EQ(inspector.box(children[1]).left, inspector.box(children[0]).left + inspector.box(children[0]).width);
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                EXPECT_EQ(inspector.box(children[i]).width, c.widths[i]) << "child " << i;
            }
        }
        // The object reports the same box through its attributes.
        EXPECT_EQ(getLong(children[0], MUIA_Width), inspector.box(children[0]).width);
        EXPECT_EQ(getLong(children[0], MUIA_RightEdge),
                  inspector.box(children[0]).left + inspector.box(children[0]).width - 1);
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
}

TEST_F(LayoutTest, FixedWidthImageKeepsItsWidthAtAnySize)
{
    Object *image = MUI_NewObject(MUIC_Image, MUIA_Image_Spec, MUII_PopFile, MUIA_FixWidth, 40, MUIA_Image_FreeVert, TRUE);
    open({rect(), image, rect()}, true);
    for (LONG width : {100, 333, 800}) {
        rootSize(width, 30);
        EXPECT_EQ(inspector.box(image).width, 40) << width;
        EXPECT_EQ(inspector.box(image).height, 30) << width;
    }
}

TEST_F(LayoutTest, WindowIsNeverSmallerThanItsMinimum)
{
    Object *button = MUI_MakeObject(MUIO_Button, "A rather long button label");
    Object *string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "text");
    Object *list = textList(20);
    open({button, string, list}, false, 4);
    const sim::Box before = renderer.windowBox(window);
    const sim::SizeLimits rootLimits = renderer.limits(root);
    EXPECT_EQ(before.width, rootLimits.defWidth + 2 * margin);  // the default size at first
    EXPECT_EQ(before.height, rootLimits.defHeight + 2 * margin);

    ASSERT_TRUE(renderer.resize(window, 1, 1));
    const sim::Box small = renderer.windowBox(window);
    EXPECT_EQ(small.width, rootLimits.minWidth + 2 * margin);
    EXPECT_EQ(small.height, rootLimits.minHeight + 2 * margin);
    for (Object *o : {button, string, list}) {
        const sim::SizeLimits l = renderer.limits(o);
        EXPECT_GE(inspector.box(o).width, l.minWidth);
        EXPECT_EQ(inspector.box(o).height, l.minHeight);
    }
    // The label still fits: a button's minimum holds its text.
    EXPECT_GT(inspector.box(button).width, 100);
}

TEST_F(LayoutTest, PageGroupGivesEveryPageOneBoxAndShowsOne)
{
    Object *small = rect();
    Object *large = MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 80);
    Object *title = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "One"),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Two"));
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, title, MUIA_Group_Child, small,
                                  MUIA_Group_Child, large);
    open({pages});
    EXPECT_EQ(inspector.box(small), inspector.box(large));
    EXPECT_EQ(inspector.box(small).height, 80);  // as large as the largest page
    EXPECT_EQ(inspector.box(small).top, inspector.box(title).top + inspector.box(title).height);
    EXPECT_TRUE(inspector.visible(small));
    EXPECT_FALSE(inspector.visible(large));
    ASSERT_TRUE(driver.clickTab(pages, 1));
    EXPECT_TRUE(inspector.visible(large));
    EXPECT_EQ(inspector.box(small), inspector.box(large));
}

TEST_F(LayoutTest, HiddenChildLeavesNoGapAndShowingLaysOutAgain)
{
    Object *a = MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 20);
    Object *b = MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 20, MUIA_ShowMe, FALSE);
    Object *c = MUI_NewObject(MUIC_Rectangle, MUIA_FixHeight, 20);
    open({a, b, c}, false, 4);
    EXPECT_EQ(inspector.box(c).top, inspector.box(a).top + 20 + 4);
    EXPECT_EQ(inspector.box(b).height, 0);
    const LONG heightBefore = renderer.windowBox(window).height;

    SetAttrs(b, MUIA_ShowMe, TRUE);
    EXPECT_EQ(inspector.box(b).top, inspector.box(a).top + 24);
    EXPECT_EQ(inspector.box(c).top, inspector.box(b).top + 24);
    EXPECT_EQ(renderer.windowBox(window).height, heightBefore + 24);  // a fixed-height window grows to hold it

    SetAttrs(b, MUIA_ShowMe, FALSE);
    EXPECT_EQ(inspector.box(c).top, inspector.box(a).top + 24);
}

TEST_F(LayoutTest, ListVisibleRowsAndTopPixelClampFollowItsHeight)
{
    Object *list = textList(100);
    open({list});
    const LONG frame = inspector.box(list).height - getLong(list, MUIA_List_Visible) * MUIV_List_LineHeight;
    const struct {
        LONG height;
        LONG rows;
    } cases[] = {{frame + 5 * 16, 5}, {frame + 20 * 16 + 7, 20}, {frame + 3 * 16, 3}};
    for (const auto &c : cases) {
        rootSize(200, c.height);
        EXPECT_EQ(getLong(list, MUIA_List_Visible), c.rows) << c.height;
        EXPECT_EQ(getLong(list, MUIA_List_VisiblePixel), c.rows * 16);
    }
    ASSERT_TRUE(driver.scrollToEnd(list));
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), (100 - 3) * 16);
    rootSize(200, frame + 40 * 16);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), (100 - 40) * 16);  // clamped again
}

// A list jumped to its last entry before its first layout (a log filled
// as its window opens) shows that entry once it knows how many rows it has.
TEST_F(LayoutTest, ListJumpedBeforeItsFirstLayoutShowsTheEntryAfterIt)
{
    Object *probe = textList(1);
    open({probe});
    const LONG frame = inspector.box(probe).height - getLong(probe, MUIA_List_Visible) * MUIV_List_LineHeight;
    SetAttrs(window, MUIA_Window_Open, FALSE);
    MUI_DisposeObject(app);
    app = nullptr;

    Object *list = textList(30);
    SetAttrs(list, MUIA_FixHeight, frame + 8 * MUIV_List_LineHeight + 5);
    DoMethod(list, MUIM_List_Jump, MUIV_List_Jump_Bottom);
    open({list});
    inspector.box(list);  // laid out
    ASSERT_EQ(getLong(list, MUIA_List_Visible), 8);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), (30 - 8) * 16);

    // Later row counts move nothing: the jump was made.
    SetAttrs(list, MUIA_List_TopPixel, 0);
    ASSERT_TRUE(driver.setVisibleRows(list, 5));
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0);
}

// A Floattext wraps its words to its width, anew when the width changes;
// its rows read as the text, and a line shown as it stands ("ESC -") stays
// so on every row it gives.
TEST_F(LayoutTest, FloattextWrapsItsWordsToItsWidth)
{
    const std::string words = "Each word of this explanation stays whole while the text wraps to the width";
    const std::string text = words + "\n\n\033-\033bshown as it stands on every row of this line";
    Object *floattext = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, text.c_str());
    open({floattext});
    auto rowsAt = [&](LONG width) {
        rootSize(width, 200);
        std::vector<std::string> shown;
        for (const auto &row : inspector.rows(floattext)) {
            shown.push_back(row.at(0));
        }
        return shown;
    };
    for (const LONG width : {160, 320}) {
        const std::vector<std::string> rows = rowsAt(width);
        std::string joined;
        size_t row = 0;
        for (; row < rows.size() && !rows[row].empty(); ++row) {
            joined += (joined.empty() ? "" : " ") + rows[row];
        }
        EXPECT_EQ(joined, words) << width;
        EXPECT_GT(row, width == 160 ? 2u : 1u) << width;
        ASSERT_LT(row + 2, rows.size()) << width;
        for (size_t literal = row + 1; literal < rows.size(); ++literal) {
            EXPECT_EQ(rows[literal].rfind("\033-", 0), 0u) << rows[literal];
        }
    }
}

// A list keeps room for its vertical scroll bar in its minimum width only
// when it draws one; a Floattext without one wraps its words to its whole
// width.
TEST_F(LayoutTest, OnlyAListWithABarReservesItsWidth)
{
    for (const char *format : {static_cast<const char *>(nullptr), "COL=0,COL=1,COL=2,COL=3,COL=4,COL=5"}) {
        SCOPED_TRACE(format ? format : "one column");
        Object *barred = textList(3, format);
        Object *bare = textList(3, format);
        SetAttrs(bare, MUIA_List_ScrollerPos, MUIV_List_ScrollerPos_None);
        open({barred, bare}, true);
        EXPECT_EQ(renderer.limits(barred).minWidth - renderer.limits(bare).minWidth, 12);
        rootSize(renderer.limits(root).minWidth, 100);
        EXPECT_EQ(inspector.box(bare).width, renderer.limits(bare).minWidth);
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }

    std::string words;
    for (int i = 0; i < 40; ++i) {
        words += "mm ";
    }
    Object *barred = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, words.c_str());
    Object *bare = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, words.c_str(), MUIA_List_ScrollerPos,
                                 MUIV_List_ScrollerPos_None);
    open({barred, bare}, true);
    bool wider = false;
    for (LONG width = 300; width < 360; width += 4) {
        rootSize(width, 200);
        ASSERT_EQ(inspector.box(barred).width, inspector.box(bare).width);
        const std::string a = inspector.rows(barred).at(0).at(0);
        const std::string b = inspector.rows(bare).at(0).at(0);
        EXPECT_GE(b.size(), a.size()) << width;
        wider = wider || b.size() > a.size();
    }
    EXPECT_TRUE(wider) << "the bar's room is left free in every row";
}

TEST_F(LayoutTest, BalanceDragMovesTheBoundaryWithinLimits)
{
    Object *left = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Rectangle), MUIA_FixHeight, 40);
    Object *balance = MUI_NewObject(MUIC_Balance);
    Object *right = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_Button, "Minimum width"));
    open({left, balance, right}, true);
    rootSize(406, 40);
    const LONG rightMin = renderer.limits(right).minWidth;
    const LONG start = inspector.box(left).width;
    EXPECT_EQ(start + inspector.box(right).width, 400);

    ASSERT_TRUE(renderer.dragBalance(balance, 50));
    EXPECT_EQ(inspector.box(left).width, start + 50);
    EXPECT_EQ(inspector.box(balance).left, inspector.box(left).left + start + 50);
    EXPECT_EQ(inspector.box(right).width, 400 - start - 50);

    ASSERT_TRUE(renderer.dragBalance(balance, 1000));  // stops at the right side's minimum
    EXPECT_EQ(inspector.box(right).width, rightMin);
    EXPECT_EQ(inspector.box(left).width, 400 - rightMin);

    ASSERT_TRUE(renderer.dragBalance(balance, -1000));  // and at the left side's
    EXPECT_EQ(inspector.box(left).width, renderer.limits(left).minWidth);

    // The new proportions survive a resize.
    rootSize(806, 40);
    EXPECT_GT(inspector.box(right).width, 700);

    EXPECT_FALSE(renderer.dragBalance(left, 10));  // not a Balance
}

}  // namespace

namespace {

// A field's and a list's limits come from their attributes: typing a long
// text or adding rows moves no box, wherever the field stands.
TEST_F(LayoutTest, ContentsNeverMoveAFieldOrAList)
{
    Object *fixed = MUI_NewObject(MUIC_String, MUIA_HorizWeight, 0);
    Object *fills = MUI_NewObject(MUIC_String);
    Object *list = textList(2);
    Object *row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, fixed, MUIA_Group_Child, rect());
    open({row, fills, list});
    rootSize(600, 300);
    const std::vector<Object *> all = {fixed, fills, list};
    std::vector<sim::Box> before;
    for (Object *o : all) {
        before.push_back(inspector.box(o));
    }
    const sim::SizeLimits listBefore = renderer.limits(list);
    ASSERT_TRUE(driver.setText(fixed, std::string(60, 'm')));
    ASSERT_TRUE(driver.setText(fills, std::string(60, 'm')));
    for (int i = 0; i < 50; ++i) {
        DoMethod(list, MUIM_List_InsertSingle, "A rather long row that is wider than the list's box", MUIV_List_Insert_Bottom);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(inspector.box(all[i]), before[i]) << i;
    }
    const sim::SizeLimits listAfter = renderer.limits(list);
    EXPECT_EQ(listAfter.defWidth, listBefore.defWidth);
    EXPECT_EQ(listAfter.defHeight, listBefore.defHeight);
    // Nor do the rows its box shows: the default stays at ten rows.
    rootSize(600, 500);
    EXPECT_EQ(renderer.limits(list).defHeight, listBefore.defHeight);
}

}  // namespace

namespace {

// A box's limits on a table's line: fixed rectangles (FixWidth/FixHeight)
// or free ones (0 by default, unlimited), with their weights.
struct Part {
    LONG width = -1, height = -1;  // -1: free
    LONG horizWeight = 100, vertWeight = 100;
};

Object *partObject(const Part &p)
{
    return MUI_NewObject(MUIC_Rectangle, p.width >= 0 ? MUIA_FixWidth : TAG_IGNORE, p.width,
                         p.height >= 0 ? MUIA_FixHeight : TAG_IGNORE, p.height, MUIA_HorizWeight, p.horizWeight,
                         MUIA_VertWeight, p.vertWeight);
}

enum class Kind { Horiz, Vert, Pages, TwoColumns };

struct LimitsCase {
    const char *name;
    Kind kind;
    std::vector<Part> parts;
    sim::SizeLimits want;  // min w, h; default w, h; max w, h
};

constexpr LONG Free = -1;
constexpr LONG Most = 10000;  // the toolkit's largest size

TEST_F(LayoutTest, GroupLimitsFollowTheirChildren)
{
    const std::vector<LimitsCase> cases = {
        {"along sums, across the smallest maximum", Kind::Horiz, {{50, 20}, {}}, {54, 20, 54, 20, Most, 20}},
        {"weight 0 counts with its default", Kind::Horiz, {{50, 20}, {Free, Free, 0}}, {54, 20, 54, 20, 54, 20}},
        {"across never below the largest minimum", Kind::Horiz, {{50, 20}, {30, 40}}, {84, 40, 84, 40, 84, 40}},
        {"no weight across: the maximum is the minimum", Kind::Horiz, {{Free, Free, 100, 0}, {Free, Free, 100, 0}},
         {4, 0, 4, 0, Most, 0}},
        {"a weight across lets it grow", Kind::Horiz, {{Free, Free, 100, 0}, {}}, {4, 0, 4, 0, Most, Most}},
        {"vertical", Kind::Vert, {{50, 20}, {}}, {50, 24, 50, 24, 50, Most}},
        {"pages: the largest minimum, the smallest maximum", Kind::Pages, {{50, 20}, {}}, {50, 20, 50, 20, 50, 20}},
        {"pages: the maximum never below the minimum", Kind::Pages, {{50, 20}, {30, 40}}, {50, 40, 50, 40, 50, 40}},
        {"grid: columns and rows each by the across rule", Kind::TwoColumns, {{50, 20}, {}, {30, 10}, {}},
         {54, 34, 54, 34, Most, 34}},
        {"grid of fixed cells", Kind::TwoColumns, {{50, 20}, {30, 10}, {}, {10, 40}}, {84, 64, 84, 64, 84, 64}},
    };
    for (const LimitsCase &c : cases) {
        SCOPED_TRACE(c.name);
        Object *group = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, c.kind == Kind::Horiz, MUIA_Group_Spacing, 4,
                                      MUIA_Group_PageMode, c.kind == Kind::Pages, c.kind == Kind::TwoColumns ? MUIA_Group_Columns : TAG_IGNORE, 2);
        for (const Part &p : c.parts) {
            DoMethod(group, MUIM_Family_AddTail, partObject(p));
        }
        open({group});
        const sim::SizeLimits got = renderer.limits(group);
        EXPECT_EQ(got.minWidth, c.want.minWidth);
        EXPECT_EQ(got.minHeight, c.want.minHeight);
        EXPECT_EQ(got.defWidth, c.want.defWidth);
        EXPECT_EQ(got.defHeight, c.want.defHeight);
        EXPECT_EQ(got.maxWidth, c.want.maxWidth);
        EXPECT_EQ(got.maxHeight, c.want.maxHeight);
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
}

// A width on a table's line, in a field's minimum and default width.
struct Px {
    int mins = 0, defs = 0;
    LONG plus = 0;
    LONG of(LONG min, LONG def) const { return mins * min + defs * def + plus; }
};

struct ShareCase {
    const char *name;
    std::vector<std::pair<LONG, LONG>> children;  // (fixed width or -1 for a field, weight)
    Px width;
    std::vector<Px> want;
};

TEST_F(LayoutTest, RoomBeyondOrBelowTheDefaultsGoesByWeight)
{
    const std::vector<ShareCase> cases = {
        {"extra room by weight", {{Free, 100}, {Free, 300}}, {0, 2, 400}, {{0, 1, 100}, {0, 1, 300}}},
        {"missing room by weight", {{Free, 100}, {Free, 300}}, {0, 2, -40}, {{0, 1, -10}, {0, 1, -30}}},
        {"a child at its minimum gives no more", {{Free, 100}, {Free, 300}}, {2, 0, 20}, {{1, 0, 20}, {1, 0, 0}}},
        {"never past a maximum", {{50, 100}, {Free, 100}}, {0, 0, 300}, {{0, 0, 50}, {0, 0, 250}}},
        {"weight 0 keeps its default", {{Free, 0}, {Free, 100}}, {0, 2, 100}, {{0, 1, 0}, {0, 1, 100}}},
        {"weight 0 gives way last", {{Free, 0}, {Free, 100}}, {1, 1, -10}, {{0, 1, -10}, {1, 0, 0}}},
    };
    for (const ShareCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object *> children;
        for (const auto &[fixed, weight] : c.children) {
            children.push_back(fixed >= 0 ? MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, fixed, MUIA_HorizWeight, weight)
                                          : MUI_NewObject(MUIC_String, MUIA_HorizWeight, weight));
        }
        open(children, true);
        Object *probe = MUI_NewObject(MUIC_String);
        const sim::SizeLimits field = renderer.limits(probe);
        MUI_DisposeObject(probe);
        ASSERT_GT(field.defWidth - field.minWidth, 30);  // the cases need room to shrink
        rootSize(c.width.of(field.minWidth, field.defWidth), field.minHeight);
        LONG left = inspector.box(root).left;
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(inspector.box(children[i]).width, c.want[i].of(field.minWidth, field.defWidth)) << i;
            EXPECT_EQ(inspector.box(children[i]).left, left) << i;
            left += inspector.box(children[i]).width;
        }
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        app = nullptr;
    }
}

}  // namespace

namespace {

// Panes (the children of a group with a Balance) keep their first sizes: a
// longer label inside one moves no divider, as long as it fits its pane.
TEST_F(LayoutTest, PanesKeepTheirSizesWhenTheirContentsChange)
{
    Object *label = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Short");
    Object *left = MUI_NewObject(MUIC_Group, MUIA_Group_Child, label, MUIA_Group_Child, textList(3));
    Object *balance = MUI_NewObject(MUIC_Balance);
    Object *right = MUI_NewObject(MUIC_Group, MUIA_Weight, 400, MUIA_Group_Child, rect());
    open({left, balance, right}, true);
    rootSize(806, 300);
    const sim::Box leftBefore = inspector.box(left);
    const sim::Box rightBefore = inspector.box(right);

    SetAttrs(label, MUIA_Text_Contents, "A longer label");
    EXPECT_EQ(inspector.box(left), leftBefore);
    EXPECT_EQ(inspector.box(right), rightBefore);

    // Nor does one wider than the pane: it is cut within the pane.
    SetAttrs(label, MUIA_Text_Contents, std::string(120, 'm').c_str());
    EXPECT_EQ(inspector.box(left), leftBefore);
    EXPECT_EQ(inspector.box(label).width, leftBefore.width);
}

// A text's minimum width is what it shows at its window's first layout. A
// longer text later, or a text shown later, leaves the window at the size
// it has, the text cut within its room; a shorter text lowers the minimum
// and a longer one raises it again no further than it was; the window
// opened again takes its texts' minimums from what they show then.
TEST_F(LayoutTest, TextsTakeTheirMinimumWidthWhenTheWindowOpens)
{
    Object *title = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Fetch");
    Object *counter =
        MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "12", MUIA_Frame, MUIV_Frame_Button, MUIA_ShowMe, FALSE);
    open({title, counter, rect()}, true);
    const LONG settled = renderer.limits(title).minWidth;
    ASSERT_TRUE(renderer.resize(window, 1, 1));
    const sim::Box smallest = renderer.windowBox(window);
    ASSERT_EQ(inspector.box(root).width, settled);

    const std::string longer = "Fetch origin, a remote with a long name";
    SetAttrs(title, MUIA_Text_Contents, longer.c_str());
    SetAttrs(counter, MUIA_ShowMe, TRUE);  // (its frame makes the row taller)
    EXPECT_EQ(renderer.windowBox(window).width, smallest.width);
    EXPECT_EQ(renderer.limits(title).minWidth, settled);
    EXPECT_EQ(renderer.limits(counter).minWidth, 0);
    EXPECT_EQ(inspector.box(title).width, settled);  // the rest of it is cut
    EXPECT_GT(renderer.limits(title).defWidth, settled);

    SetAttrs(title, MUIA_Text_Contents, "F");
    EXPECT_LT(renderer.limits(title).minWidth, settled);
    SetAttrs(title, MUIA_Text_Contents, longer.c_str());
    EXPECT_EQ(renderer.limits(title).minWidth, settled);
    EXPECT_EQ(renderer.windowBox(window).width, smallest.width);

    SetAttrs(window, MUIA_Window_Open, FALSE);
    SetAttrs(window, MUIA_Window_Open, TRUE);
    EXPECT_EQ(renderer.limits(title).minWidth, renderer.limits(title).defWidth);
    EXPECT_EQ(renderer.limits(counter).minWidth, renderer.limits(counter).defWidth);
    EXPECT_GT(renderer.windowBox(window).width, smallest.width);
}

// A new text lays out again only what its size moves; the boxes are the
// ones a whole layout at that size gives, whether the text keeps its size,
// moves its neighbours in their group, or changes the window's limits.
TEST_F(LayoutTest, TextChangesPlaceObjectsAsAWholeLayoutWould)
{
    Object *name = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Name");
    Object *fixed = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Fixed", MUIA_Text_SetMax, TRUE);
    Object *status = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Ready", MUIA_Weight, 0);
    Object *first = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, name, MUIA_Group_Child,
                                  fixed, MUIA_Group_Child, rect());
    Object *second = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, status, MUIA_Group_Child,
                                   rect(), MUIA_Group_Child, textList(3));
    open({first, second});
    ASSERT_TRUE(renderer.resize(window, 400 + 2 * margin, 200));
    const std::vector<Object *> all {first, name, fixed, second, status};
    const struct {
        Object *text;
        std::string contents;
    } cases[] = {
        {name, "Nome"},                    // about the same width
        {fixed, "Fixed and wider"},        // moves the rectangle beside it
        {status, "Working on it"},         // a weight-0 text grows its cell
        {status, "Ok"},
        {fixed, std::string(90, 'm')},     // wider than the window: cut within it
        {fixed, "F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contents);
        SetAttrs(c.text, MUIA_Text_Contents, c.contents.c_str());
        std::vector<sim::Box> boxes;
        for (Object *o : all) {
            boxes.push_back(inspector.box(o));
        }
        const sim::Box whole = inspector.box(root);
        ASSERT_TRUE(renderer.resize(window, whole.width + 2 * margin, whole.height + 2 * margin));
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(inspector.box(all[i]), boxes[i]) << "object " << i;
        }
    }
}

// A window whose texts were measured before it opened (while the program
// waited for git) is laid out as one that was not: the same boxes and the
// same limits, its texts' minimums settled at its opening.
TEST_F(LayoutTest, AWindowMeasuredBeforeItOpensIsLaidOutAsAnyOther)
{
    const auto contents = [] {
        return std::vector<Object *> {MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "Fetch origin"),
                                      MUI_MakeObject(MUIO_Button, "_Commit"),
                                      MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "\33bmain\33n 2", MUIA_Frame,
                                                    MUIV_Frame_Text),
                                      textList(2)};
    };
    const auto laidOut = [this, &contents](bool measuredAhead) {
        const std::vector<Object *> children = contents();
        Object *group = MUI_NewObject(MUIC_Group);
        for (Object *child : children) {
            DoMethod(group, MUIM_Family_AddTail, child);
        }
        Object *win = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group);
        Object *application = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
        if (measuredAhead) {
            sim::detail::measureAhead(win);
        }
        SetAttrs(win, MUIA_Window_Open, TRUE);
        std::vector<std::pair<sim::Box, LONG>> seen {{renderer.windowBox(win), renderer.limits(group).minWidth}};
        for (Object *child : children) {
            seen.emplace_back(inspector.box(child), renderer.limits(child).minWidth);
        }
        SetAttrs(win, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(application);
        return seen;
    };
    EXPECT_EQ(laidOut(true), laidOut(false));
}

}  // namespace
