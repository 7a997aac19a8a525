// The toolkit's layout, read through the boxes the inspector reports.

#include "RenderFixture.h"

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
        rootSize(c.space, 50);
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

// A field's width follows its text only where its group shares out room by
// default widths (a weight-0 field); elsewhere typing moves nothing.
TEST_F(LayoutTest, ATypedFieldGrowsOnlyWhereItsWidthCounts)
{
    Object *fixed = MUI_NewObject(MUIC_String, MUIA_HorizWeight, 0);
    Object *fills = MUI_NewObject(MUIC_String);
    Object *row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, fixed, MUIA_Group_Child, rect());
    open({row, fills});
    rootSize(600, 48);
    const LONG before = inspector.box(fixed).width;
    const sim::Box fillsBefore = inspector.box(fills);
    ASSERT_TRUE(driver.setText(fixed, std::string(60, 'm')));
    ASSERT_TRUE(driver.setText(fills, std::string(60, 'm')));
    EXPECT_GT(inspector.box(fixed).width, before);
    EXPECT_EQ(inspector.box(fills).width, fillsBefore.width);
    EXPECT_EQ(inspector.box(fills).left, fillsBefore.left);
}

}  // namespace
