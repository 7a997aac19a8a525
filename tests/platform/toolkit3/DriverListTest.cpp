/*
 * Drives list objects through the simulated user and checks both the notifications and the state
 * that result. Lists are built, put into an open window and watched by recorders before the driver
 * acts, so each recorder holds just the changes under test. The refusal test collects the result
 * of every driver call in a table and then checks that each gives a reason and leaves the lists as
 * they were.
 */
#include <gtest/gtest.h>

#include "GadgetFixture.h"

namespace {

using ListDriving = GadgetTest;

TEST_F(ListDriving, PickAndDoubleClick)
{
    Object *list = stringList({"a", "b", "c"});
    open({list});
    Recorder active, doubles;
    watch(list, MUIA_List_Active, active);
    watch(list, MUIA_List_DoubleClick, doubles);
    ASSERT_TRUE(driver.select(list, 1));
    ASSERT_TRUE(driver.doubleClick(list, 1));
    ASSERT_TRUE(driver.doubleClick(list, 1));
    // The entry was already active: only the double clicks notify, each time.
    EXPECT_EQ(active.values, std::vector<LONG>{1});
    EXPECT_EQ(doubles.values, (std::vector<LONG>{1, 1}));
}

TEST_F(ListDriving, Refusals)
{
    Object *single = stringList({"a", "b"});
    Object *multi = stringList({"a", "b"}, MUIA_List_MultiSelect, MUIV_List_MultiSelect_Default);
    Object *disabled = stringList({"a"}, MUIA_Disabled, TRUE);
    Object *text = MUI_NewObject(MUIC_Text);
    Object *outside = stringList({"a"});
    open({single, multi, disabled, text});
    // The driver calls run while the table is being built, so all of them are done before the loop
    // looks at the results.
    struct Case {
        const char *what;
        sim::Result result;
    } cases[] = {
        {"index past the end", driver.select(single, 2)},
        {"negative index", driver.doubleClick(single, -1)},
        {"mark without multi-selection", driver.mark(single, {0})},
        {"mark past the end", driver.mark(multi, {0, 5})},
        {"drag without DragSortable", driver.drag(single, 0, 1)},
        {"disabled list", driver.select(disabled, 0)},
        {"no list", driver.select(text, 0)},
        {"no application", driver.select(outside, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.result.ok) << c.what;
        EXPECT_FALSE(c.result.reason.empty()) << c.what;
    }
    // Nothing changed.
    EXPECT_EQ(getLong(single, MUIA_List_Active), MUIV_List_Active_Off);
    // One bad index refuses the whole request: {0, 5} leaves row 0 unmarked too.
    EXPECT_EQ(inspector.marks(multi), std::vector<LONG>{});
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_FALSE(driver.select(multi, 0));
    // This list was never put into a window, so teardown would not dispose it.
    MUI_DisposeObject(outside);
}

TEST_F(ListDriving, AlwaysMultiSelectTogglesMarks)
{
    Object *list = stringList({"a", "b", "c"}, MUIA_List_MultiSelect, MUIV_List_MultiSelect_Always);
    open({list});
    driver.select(list, 0);
    driver.select(list, 2);
    EXPECT_EQ(inspector.marks(list), (std::vector<LONG>{0, 2}));
    driver.select(list, 0);
    EXPECT_EQ(inspector.marks(list), std::vector<LONG>{2});
    // Picking row 0 again removes its mark but still makes it the active row.
    EXPECT_EQ(getLong(list, MUIA_List_Active), 0);
}

TEST_F(ListDriving, ScrollingNotifiesTopPixel)
{
    std::vector<const char *> rows(15, "row");
    Object *list = stringList(rows);
    open({list});
    Recorder top;
    watch(list, MUIA_List_TopPixel, top);
    driver.scrollTo(list, 40);
    driver.scrollToEnd(list);
    driver.scrollToEnd(list);
    driver.scrollTo(list, -3);
    // The second scroll to the end changes nothing and so adds no value, and -3 is clamped to 0.
    EXPECT_EQ(top.values, (std::vector<LONG>{40, 80, 0}));
}

}  // namespace
