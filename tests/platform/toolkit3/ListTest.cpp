/*
 * Exercises the list class: where entries land, which one is active or marked, how pixels and rows
 * relate, and how hooks or a subclass make and show entries. A typical test builds a list with
 * stringList(), acts on it through methods, attributes or the driver, and reads the result with
 * getLong(), entries() or the inspector. Recorders check the notifications as well as the final
 * state. Tests that call open() leave the list to TearDown, while the others dispose of it
 * themselves. The RowLists tests share static state in RowClass, which their SetUp resets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <algorithm>

#include <proto/exec.h>
#include <standin/invalidate.h>

#include "GadgetFixture.h"

namespace {

using Lists = GadgetTest;

// Each case gives the index the insertion must return and the list it must leave. A position past
// the end, such as 99 in a list of two, lands at the end and reports 2. Sorting ignores case
// first: "C" goes between "b" and "d", although its byte value is below both.
TEST_F(Lists, InsertPositions)
{
    struct Case {
        const char *entry;
        LONG pos;
        LONG index;
        std::vector<std::string> after;
    } cases[] = {
        {"x", MUIV_List_Insert_Top, 0, {"x", "b", "d"}},
        {"x", 1, 1, {"b", "x", "d"}},
        {"x", MUIV_List_Insert_Bottom, 2, {"b", "d", "x"}},
        {"x", 99, 2, {"b", "d", "x"}},
        {"C", MUIV_List_Insert_Sorted, 1, {"b", "C", "d"}},
        {"a", MUIV_List_Insert_Sorted, 0, {"a", "b", "d"}},
        // Equal without case: byte order decides ("D" < "d").
        {"D", MUIV_List_Insert_Sorted, 1, {"b", "D", "d"}},
        // Equal: after the last entry that compares less or equal.
        {"d", MUIV_List_Insert_Sorted, 2, {"b", "d", "d"}},
    };
    // A fresh list for each case keeps one insertion from shifting the positions of the next.
    for (const Case &c : cases) {
        Object *list = stringList({"b", "d"});
        EXPECT_EQ(static_cast<LONG>(DoMethod(list, MUIM_List_InsertSingle, c.entry, c.pos)), c.index) << c.pos;
        EXPECT_EQ(entries(list), c.after) << c.entry << " at " << c.pos;
        MUI_DisposeObject(list);
    }
}

TEST_F(Lists, InsertingAnArrayKeepsItsOrder)
{
    // The closing nullptr ends the array when the count is given as -1; an explicit count of 2
    // takes "1" and "2" and leaves "3" out.
    const char *texts[] = {"1", "2", "3", nullptr};
    Object *list = stringList({"a", "b"});
    DoMethod(list, MUIM_List_Insert, texts, -1, 1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "1", "2", "3", "b"}));
    DoMethod(list, MUIM_List_Insert, texts, 2, MUIV_List_Insert_Top);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"1", "2", "a", "1", "2", "3", "b"}));
    MUI_DisposeObject(list);
}

TEST_F(Lists, StringEntriesAreCopies)
{
    char buffer[] = "first";
    Object *list = stringList({});
    DoMethod(list, MUIM_List_InsertSingle, buffer, MUIV_List_Insert_Bottom);
    // Overwriting the caller's buffer tells a copy from a kept pointer: a list that held the
    // pointer would now show "later".
    std::strcpy(buffer, "later");
    EXPECT_EQ(entries(list), std::vector<std::string>{"first"});
    // Without hooks the entry is kept as given.
    Object *plain = MUI_NewObject(MUIC_List);
    DoMethod(plain, MUIM_List_InsertSingle, buffer, MUIV_List_Insert_Bottom);
    APTR entry = nullptr;
    DoMethod(plain, MUIM_List_GetEntry, 0, &entry);
    EXPECT_EQ(entry, buffer);
    // entry still holds the buffer's address from the call before, so reading NULL shows that the
    // method itself clears it for an index past the end.
    DoMethod(plain, MUIM_List_GetEntry, 1, &entry);
    EXPECT_EQ(entry, nullptr);
    MUI_DisposeObject(list);
    MUI_DisposeObject(plain);
}

TEST_F(Lists, ActiveEntryFollowsInsertAndRemove)
{
    Object *list = stringList({"a", "b", "c"});
    Recorder active;
    watch(list, MUIA_List_Active, active);
    SetAttrs(list, MUIA_List_Active, 1);
    DoMethod(list, MUIM_List_InsertSingle, "top", MUIV_List_Insert_Top);  // above: moves with it
    EXPECT_EQ(getLong(list, MUIA_List_Active), 2);
    DoMethod(list, MUIM_List_InsertSingle, "end", MUIV_List_Insert_Bottom);  // below: stays
    DoMethod(list, MUIM_List_Remove, 0);                                    // above: moves back
    EXPECT_EQ(getLong(list, MUIA_List_Active), 1);
    DoMethod(list, MUIM_List_Remove, 3);  // below: stays
    DoMethod(list, MUIM_List_Remove, 9);  // out of range: nothing
    // By now the list is back to "a", "b", "c" with "b" active at 1. Removing that entry does not
    // hand the role to a neighbour; the index becomes MUIV_List_Active_Off.
    DoMethod(list, MUIM_List_Remove, 1);  // the active entry: none
    EXPECT_EQ(getLong(list, MUIA_List_Active), MUIV_List_Active_Off);
    // Four values for seven calls after watch(): the insertion and removal below the active entry
    // and the removal out of range leave the index alone and so notify nothing.
    EXPECT_EQ(active.values, (std::vector<LONG>{1, 2, 1, -1}));
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "c"}));
    MUI_DisposeObject(list);
}

// An array inserted above the active entry moves it once, by its length.
TEST_F(Lists, AnArrayAboveTheActiveEntryMovesItOnce)
{
    const char *texts[] = {"1", "2", "3", nullptr};
    Object *list = stringList({"a", "b", "c"});
    Recorder active;
    watch(list, MUIA_List_Active, active);
    SetAttrs(list, MUIA_List_Active, 1);
    // Three entries go in above index 1, so it becomes 4 in a single notification, not in three
    // steps. The last insertion puts two entries at index 4 itself, which pushes the active entry
    // on to 6.
    DoMethod(list, MUIM_List_Insert, texts, -1, MUIV_List_Insert_Top);
    DoMethod(list, MUIM_List_Insert, texts, -1, MUIV_List_Insert_Bottom);  // below: stays
    DoMethod(list, MUIM_List_Insert, texts, 2, 4);                          // at it: moves
    EXPECT_EQ(getLong(list, MUIA_List_Active), 6);
    EXPECT_EQ(active.values, (std::vector<LONG>{1, 4, 6}));
    EXPECT_EQ(entries(list), (std::vector<std::string>{"1", "2", "3", "a", "1", "2", "b", "c", "1", "2", "3"}));
    MUI_DisposeObject(list);
}

// A list of tens of thousands of entries, grown in batches, from the top and
// the middle, past the size from which its array is kept apart, keeps every
// entry in its place.
TEST_F(Lists, ABigListKeepsItsEntriesInPlaceAsItGrows)
{
    Object *list = MUI_NewObject(MUIC_List);
    std::vector<APTR> expected;
    // Makes distinct fake pointers, 8, 16, 24 and so on. A list without hooks keeps them as given
    // and the test only compares them, so they need not point at anything. Adding 8 keeps the
    // first from being NULL, which would end a batch at once.
    const auto entryOf = [](std::size_t n) { return reinterpret_cast<APTR>(n * 8 + 8); };
    std::vector<APTR> batch;
    std::size_t made = 0;
    for (int round = 0; round < 40; ++round) {
        batch.clear();
        for (int i = 0; i < 1000; ++i) {
            batch.push_back(entryOf(made++));
        }
        // The rounds take turns: bottom, top, middle. Round 2, for example, finds 2000 entries and
        // inserts at 1000.
        const LONG pos = round % 3 == 0 ? MUIV_List_Insert_Bottom : round % 3 == 1 ? MUIV_List_Insert_Top
                                                                                  : static_cast<LONG>(expected.size() / 2);
        const auto at = pos == MUIV_List_Insert_Bottom ? expected.end()
                        : pos == MUIV_List_Insert_Top  ? expected.begin()
                                                       : expected.begin() + pos;
        expected.insert(at, batch.begin(), batch.end());
        // The terminator is added after the batch went into expected, so the model vector does not
        // receive a NULL entry.
        batch.push_back(nullptr);
        DoMethod(list, MUIM_List_Insert, batch.data(), -1, pos);
    }
    // The list holds 40000 entries here; one single insertion and one removal deep inside it leave
    // 40000 again, with the entries between the two places shifted by one.
    DoMethod(list, MUIM_List_InsertSingle, entryOf(made), 12345);
    expected.insert(expected.begin() + 12345, entryOf(made));
    DoMethod(list, MUIM_List_Remove, 20000);
    expected.erase(expected.begin() + 20000);
    ASSERT_EQ(getLong(list, MUIA_List_Entries), static_cast<LONG>(expected.size()));
    // Compares position by position, and stops at the first difference, as one misplaced block
    // would otherwise report thousands of failures.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        APTR entry = nullptr;
        DoMethod(list, MUIM_List_GetEntry, static_cast<LONG>(i), &entry);
        ASSERT_EQ(entry, expected[i]) << "entry " << i;
    }
    DoMethod(list, MUIM_List_Clear);
    EXPECT_EQ(getLong(list, MUIA_List_Entries), 0);
    // A cleared list must still take entries, so one goes in after the storage for the many has
    // been emptied.
    DoMethod(list, MUIM_List_InsertSingle, entryOf(1), MUIV_List_Insert_Bottom);
    EXPECT_EQ(getLong(list, MUIA_List_Entries), 1);
    MUI_DisposeObject(list);
}

// Each case sets a starting index, then a second value, on five entries. Steps past either end
// stay on the end entry, and moving down from no active entry gives 0. Plain indexes outside the
// list, 5 and -8, turn the active entry off instead of being clamped.
TEST_F(Lists, ActiveSpecialValues)
{
    struct Case {
        LONG from;
        LONG set;
        LONG expected;
    } cases[] = {
        {2, MUIV_List_Active_Top, 0},     {2, MUIV_List_Active_Bottom, 4},    {2, MUIV_List_Active_Up, 1},
        {0, MUIV_List_Active_Up, 0},      {2, MUIV_List_Active_Down, 3},      {4, MUIV_List_Active_Down, 4},
        {-1, MUIV_List_Active_Down, 0},   {3, MUIV_List_Active_PageUp, 0},    {2, MUIV_List_Active_PageDown, 4},
        {2, 5, MUIV_List_Active_Off},     {2, -8, MUIV_List_Active_Off},      {2, MUIV_List_Active_Off, -1},
    };
    for (const Case &c : cases) {
        Object *list = stringList({"a", "b", "c", "d", "e"});
        // Makes a page three rows: up from 3 gives 0, while down from 2 would give 5 and stops at
        // 4.
        driver.setVisibleRows(list, 3);
        SetAttrs(list, MUIA_List_Active, c.from);
        SetAttrs(list, MUIA_List_Active, c.set);
        EXPECT_EQ(getLong(list, MUIA_List_Active), c.expected) << c.from << " then " << c.set;
        MUI_DisposeObject(list);
    }
    // With no entries there is no top one to choose, so the request leaves the list without an
    // active entry.
    Object *empty = stringList({});
    SetAttrs(empty, MUIA_List_Active, MUIV_List_Active_Top);
    EXPECT_EQ(getLong(empty, MUIA_List_Active), MUIV_List_Active_Off);
    MUI_DisposeObject(empty);
}

// Yields every position NextSelected gives from the start.
std::vector<LONG> selected(Object *list)
{
    std::vector<LONG> out;
    // The position goes in and comes out: each call continues from what the last one stored, so
    // the loop must not reset it.
    LONG pos = MUIV_List_NextSelected_Start;
    // The bound ends the loop should the method not reach its end value; the lists used here have
    // at most twelve entries.
    for (int guard = 0; guard < 50; ++guard) {
        DoMethod(list, MUIM_List_NextSelected, &pos);
        if (pos == MUIV_List_NextSelected_End) {
            break;
        }
        out.push_back(pos);
    }
    return out;
}

TEST_F(Lists, NextSelectedUsesMarksThenTheActiveEntry)
{
    Object *list = stringList({"a", "b", "c", "d", "e"}, MUIA_List_MultiSelect, MUIV_List_MultiSelect_Default);
    open({list});
    // Neither marks nor an active entry: the walk ends at its first call.
    EXPECT_EQ(selected(list), std::vector<LONG>{});
    ASSERT_TRUE(driver.select(list, 2));
    EXPECT_EQ(selected(list), std::vector<LONG>{2});
    // The marks are given as 3, 1 but come back in list order, and while there are marks the
    // active entry adds nothing of its own.
    ASSERT_TRUE(driver.mark(list, {3, 1}));
    EXPECT_EQ(selected(list), (std::vector<LONG>{1, 3}));
    EXPECT_EQ(getLong(list, MUIA_List_Active), 1);  // the last index given
    // Marks stay with their entries.
    DoMethod(list, MUIM_List_InsertSingle, "top", MUIV_List_Insert_Top);
    EXPECT_EQ(inspector.marks(list), (std::vector<LONG>{2, 4}));
    // After the insertion the marks sit on "b" at 2 and "d" at 4. Removing "b" takes its mark with
    // it and moves "d" up to 3.
    DoMethod(list, MUIM_List_Remove, 2);
    EXPECT_EQ(inspector.marks(list), std::vector<LONG>{3});
    // A pick clears them.
    ASSERT_TRUE(driver.select(list, 0));
    EXPECT_EQ(selected(list), std::vector<LONG>{0});
}

// The entries, marks, active index and scroll position must all go back to their empty state, and
// a second clear must find nothing left to report.
TEST_F(Lists, ClearEmptiesTheListAndNotifiesOnlyChanges)
{
    Object *list = stringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"},
                              MUIA_List_MultiSelect, MUIV_List_MultiSelect_Default);
    open({list});
    Recorder active, top;
    watch(list, MUIA_List_Active, active);
    watch(list, MUIA_List_TopPixel, top);
    driver.mark(list, {0, 4});
    // Twelve rows of 16 pixels make 192; with 160 visible, the end is at 32, the first value
    // recorded for the top pixel.
    driver.scrollToEnd(list);
    DoMethod(list, MUIM_List_Clear);
    EXPECT_EQ(getLong(list, MUIA_List_Entries), 0);
    EXPECT_EQ(inspector.marks(list), std::vector<LONG>{});
    EXPECT_EQ(selected(list), std::vector<LONG>{});
    EXPECT_EQ(active.values, (std::vector<LONG>{4, -1}));
    EXPECT_EQ(top.values, (std::vector<LONG>{32, 0}));
    DoMethod(list, MUIM_List_Clear);  // nothing changes: nothing notifies
    EXPECT_EQ(active.values.size(), 2u);
    EXPECT_EQ(top.values.size(), 2u);
}

// Thirty rows of 16 pixels make 480, and ten visible rows 160, so the top pixel ranges from 0 to
// 320. Values outside are clamped: 1000 becomes 320 and -5 becomes 0.
TEST_F(Lists, PixelModelClamps)
{
    std::vector<const char *> thirty(30, "row");
    Object *list = stringList(thirty);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 480);
    EXPECT_EQ(getLong(list, MUIA_List_VisiblePixel), 160);
    EXPECT_EQ(getLong(list, MUIA_List_Visible), 10);
    struct Case {
        LONG set;
        LONG top;
    } cases[] = {{100, 100}, {1000, 320}, {-5, 0}};
    for (const Case &c : cases) {
        SetAttrs(list, MUIA_List_TopPixel, c.set);
        EXPECT_EQ(getLong(list, MUIA_List_TopPixel), c.top) << c.set;
    }
    DoMethod(list, MUIM_List_Jump, MUIV_List_Jump_Bottom);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 320);
    DoMethod(list, MUIM_List_Jump, 5);  // above the view: it becomes the top row
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 80);
    // The view covers 80 to 240 at this point and row 20 covers 320 to 336. Its lower edge
    // decides, so the top becomes 336 - 160 = 176.
    DoMethod(list, MUIM_List_Jump, 20);  // below: it becomes the bottom row
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 21 * 16 - 160);
    // Removals clamp again.
    SetAttrs(list, MUIA_List_TopPixel, 320);
    // Five rows remain, 80 pixels in a view of 160. Nothing is left to scroll, so the old top of
    // 320 has to fall to 0.
    for (int i = 0; i < 25; ++i) {
        DoMethod(list, MUIM_List_Remove, 0);
    }
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0);
    driver.setVisibleRows(list, 2);
    EXPECT_EQ(getLong(list, MUIA_List_VisiblePixel), 32);
    // The same five rows in a view of two leave 80 - 32 = 48 as the highest top.
    SetAttrs(list, MUIA_List_TopPixel, 1000);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 48);
    MUI_DisposeObject(list);
}

// A set of the active entry brings it into view as a jump does (whoever
// follows TopPixel sees it move); an index that only follows its entry
// through an insertion or removal scrolls nothing.
TEST_F(Lists, SettingTheActiveEntryBringsItIntoView)
{
    Object *list = stringList(std::vector<const char *>(30, "row"));
    driver.setVisibleRows(list, 10);
    Recorder top;
    watch(list, MUIA_List_TopPixel, top);
    // The cases build on each other. Row 15 ends at 256, so a view of 160 has to start at 96. A
    // page down from 2 reaches row 12, which ends at 208 and gives 48.
    struct Case {
        LONG set;
        LONG top;
    } cases[] = {
        {15, 6 * 16},                       // below the view: the bottom row
        {MUIV_List_Active_Down, 7 * 16},    // one further down
        {10, 7 * 16},                       // in view: nothing moves
        {2, 2 * 16},                        // above: the top row
        {MUIV_List_Active_PageDown, 3 * 16},
        {MUIV_List_Active_Bottom, 20 * 16},
        {MUIV_List_Active_Top, 0},
    };
    for (const Case &c : cases) {
        SetAttrs(list, MUIA_List_Active, c.set);
        EXPECT_EQ(getLong(list, MUIA_List_TopPixel), c.top) << c.set;
    }
    // Six values for seven cases, since choosing row 10 while it was in view moved nothing.
    EXPECT_EQ(top.values, (std::vector<LONG>{96, 112, 32, 48, 320, 0}));
    SetAttrs(list, MUIA_List_Active, 5);
    // Eight insertions at the top carry the active entry from 5 to 13. Its row then starts at 208,
    // below the 160 visible pixels, yet the top stays at 0 because nobody set the entry anew.
    for (int i = 0; i < 8; ++i) {
        DoMethod(list, MUIM_List_InsertSingle, "new", MUIV_List_Insert_Top);
    }
    EXPECT_EQ(getLong(list, MUIA_List_Active), 13);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 0);
    MUI_DisposeObject(list);
}

// With AutoLineHeight each row is as tall as its text's lines: the pixel
// model, jumps, the active entry kept in view and the page keys count rows
// of their own heights; a changed entry is measured again.
TEST_F(Lists, RowsAsTallAsTheirTextWithAutoLineHeight)
{
    constexpr LONG line = MUIV_List_LineHeight;
    // Rows' tops in lines: 0, 1, 3, 4, 7; the end at 8.
    const std::vector<const char *> texts = {"one", "two\nlines", "three", "a\nb\nc", "five"};
    Object *plain = stringList(texts);
    EXPECT_EQ(getLong(plain, MUIA_List_TotalPixel), 5 * line) << "without the attribute every row is one line";
    MUI_DisposeObject(plain);

    Object *list = stringList(texts, MUIA_List_AutoLineHeight, TRUE);
    // A visible row counts as one plain line here, so the view is three lines high whatever the
    // entries' heights. Eight lines in all leave 5 as the highest top.
    driver.setVisibleRows(list, 3);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 8 * line);
    SetAttrs(list, MUIA_List_TopPixel, 1000, TAG_DONE);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 5 * line) << "clamped to the rows' own heights";
    struct Case {
        LONG set;
        LONG active;
        LONG top;  // in lines
    } cases[] = {
        {MUIV_List_Active_Top, 0, 0},
        {3, 3, 4},                          // the three-line row whole in view
        {1, 1, 1},                          // above: its top at the view's top
        {MUIV_List_Active_Down, 2, 1},      // in view: nothing moves
        {MUIV_List_Active_PageDown, 3, 4},  // a view's height on: the row at line 3 + 3
        {MUIV_List_Active_PageDown, 4, 5},
        {MUIV_List_Active_PageUp, 3, 4},
        {MUIV_List_Active_PageUp, 1, 1},    // from line 4 back to line 1
        {MUIV_List_Active_PageUp, 0, 0},
    };
    for (const Case &c : cases) {
        SetAttrs(list, MUIA_List_Active, c.set);
        EXPECT_EQ(getLong(list, MUIA_List_Active), c.active) << c.set;
        EXPECT_EQ(getLong(list, MUIA_List_TopPixel), c.top * line) << c.set;
    }
    DoMethod(list, MUIM_List_Jump, MUIV_List_Jump_Bottom);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 5 * line);
    // Entries come and go with their heights.
    DoMethod(list, MUIM_List_Remove, 3);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 5 * line);
    EXPECT_EQ(getLong(list, MUIA_List_TopPixel), 2 * line) << "clamped to the shorter list";
    DoMethod(list, MUIM_List_InsertSingle, "x\ny", MUIV_List_Insert_Top);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 7 * line);
    MUI_DisposeObject(list);
}

// An entry's text may change under the list: a redraw measures it again,
// and so does a new format (its columns may hold other lines).
TEST_F(Lists, ARedrawnRowTakesItsNewHeight)
{
    // These are static because a lambda that captures cannot become the plain function pointer a
    // hook needs, and because the column pointers handed out must outlive the call.
    static std::string suffix;
    static std::string shown[2];
    static struct Hook display = {{}, HookEntry,
                                  [](struct Hook *, APTR array, APTR entry) -> IPTR {
                                      auto **columns = static_cast<STRPTR *>(array);
                                      shown[0] = std::string(entry ? static_cast<const char *>(entry) : "") + suffix;
                                      // Filled from the start, but this column does not affect the
                                      // height until the format below names it.
                                      shown[1] = "one\ntwo\nthree";
                                      columns[0] = shown[0].data();
                                      columns[1] = shown[1].data();
                                      return 0;
                                  },
                                  nullptr};
    suffix.clear();
    Object *list = stringList({"a", "b", "c"}, MUIA_List_DisplayHook, reinterpret_cast<IPTR>(&display));
    SetAttrs(list, MUIA_List_AutoLineHeight, TRUE, TAG_DONE);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 3 * MUIV_List_LineHeight);
    // Changing the text behind the list's back must not change the total by itself; the heights
    // are kept until something asks for a new measurement.
    suffix = "\nsecond line";
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 3 * MUIV_List_LineHeight) << "measured once";
    // One row is measured again and grows to two lines: 1 + 2 + 1 = 4. Redrawing all of them gives
    // 3 * 2 = 6.
    DoMethod(list, MUIM_List_Redraw, 1);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 4 * MUIV_List_LineHeight);
    DoMethod(list, MUIM_List_Redraw, MUIV_List_Redraw_All);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 6 * MUIV_List_LineHeight);
    // With column 1 in the format each row takes the larger of two and three lines, so three rows
    // come to 9.
    SetAttrs(list, MUIA_List_Format, reinterpret_cast<IPTR>("COL=0,COL=1"), TAG_DONE);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 9 * MUIV_List_LineHeight) << "the tallest column counts";
    SetAttrs(list, MUIA_List_AutoLineHeight, FALSE, TAG_DONE);
    EXPECT_EQ(getLong(list, MUIA_List_TotalPixel), 3 * MUIV_List_LineHeight);
    MUI_DisposeObject(list);
}

// A list showing its end keeps showing it through a change of its height,
// also when all of it fitted and it was last told to show its last entry;
// a list scrolled elsewhere keeps its top row.
TEST_F(Lists, AListAtItsEndStaysThereThroughAResize)
{
    // With 30 entries shown to the end, 5 rows start at entry 25 and 25 rows at entry 5. Eight
    // entries fit in ten rows, so the top is 0 with or without the jump; the shrink to 5 tells
    // them apart, going to row 3 after a jump and staying at 0 without one.
    struct Case {
        int entries;
        bool jumpToEnd;
        LONG scrollTo;  // -1: none
        LONG rows;
        LONG top;
    } cases[] = {
        {30, true, -1, 5, 25 * 16},
        {30, true, -1, 25, 5 * 16},
        {8, true, -1, 5, 3 * 16},
        {8, false, -1, 5, 0},
        {30, true, 4 * 16, 5, 4 * 16},
    };
    for (const Case &c : cases) {
        Object *list = stringList(std::vector<const char *>(c.entries, "line"));
        driver.setVisibleRows(list, 10);
        if (c.jumpToEnd) {
            DoMethod(list, MUIM_List_Jump, MUIV_List_Jump_Bottom);
        }
        // Scrolling after the jump cancels the hold on the end, so this list keeps its top at 64
        // when the height changes.
        if (c.scrollTo >= 0) {
            SetAttrs(list, MUIA_List_TopPixel, c.scrollTo);
        }
        // The resize under test. It has to come after the jump and the scroll, which were made
        // against ten rows.
        driver.setVisibleRows(list, c.rows);
        EXPECT_EQ(getLong(list, MUIA_List_TopPixel), c.top) << c.entries << " entries, " << c.rows << " rows";
        MUI_DisposeObject(list);
    }
}

// A changed visible row count notifies MUIA_List_Visible after TopPixel is
// clamped again; the same count notifies nothing.
TEST_F(Lists, VisibleRowsNotify)
{
    Object *list = stringList(std::vector<const char *>(30, "x"));
    // 320 is the end of 30 rows with ten visible, which is what the list starts out with.
    SetAttrs(list, MUIA_List_TopPixel, 320);
    // The hook's lambda cannot capture, so it reaches the local vector through this static
    // pointer, which is aimed at it before the first notification.
    static std::vector<std::pair<LONG, LONG>> *sink = nullptr;
    std::vector<std::pair<LONG, LONG>> seen;  // rows, top pixel at the time
    sink = &seen;
    static struct Hook record = {{}, HookEntry,
                                 [](struct Hook *, APTR object, APTR msg) -> IPTR {
                                     IPTR top = 0;
                                     // Reads the top pixel while the notification is running,
                                     // which is how the test sees whether the clamping came first.
                                     GetAttr(MUIA_List_TopPixel, static_cast<Object *>(object), &top);
                                     sink->emplace_back(static_cast<LONG>(*static_cast<IPTR *>(msg)),
                                                        static_cast<LONG>(top));
                                     return 0;
                                 },
                                 nullptr};
    DoMethod(list, MUIM_Notify, MUIA_List_Visible, MUIV_EveryTime, list, 3, MUIM_CallHook, &record,
             MUIV_TriggerValue);
    // Of these four calls the first and third repeat the current count and notify nothing. 25 rows
    // show 400 of 480 pixels, so the top is already 80 when the second notifies; going back to ten
    // returns it to 320.
    ASSERT_TRUE(driver.setVisibleRows(list, 10));
    ASSERT_TRUE(driver.setVisibleRows(list, 25));
    ASSERT_TRUE(driver.setVisibleRows(list, 25));
    ASSERT_TRUE(driver.setVisibleRows(list, 10));
    // At its end the list stays there when it shrinks again.
    EXPECT_EQ(seen, (std::vector<std::pair<LONG, LONG>>{{25, 80}, {10, 320}}));
    EXPECT_EQ(getLong(list, MUIA_List_Visible), 10);
    MUI_DisposeObject(list);
}

// A row-list class as the program writes one: construct copies a record
// into the pool, destruct frees it, display fills two columns from static
// buffers.
struct Row {
    // Holds 15 characters and the terminator; insert() below cuts longer names to fit.
    char name[16];
    LONG number;
};

// Stands in for a program's own list subclass. The log and the refuse switch are static because
// the dispatcher serves all objects of the class, so what one test leaves in them would show up in
// the next.
struct RowClass {
    static inline std::vector<std::string> log;
    static inline bool refuse = false;

    // Answers the construct, destruct and display methods itself and hands the rest to the list
    // class, which does the inserting, removing and scrolling.
    static IPTR dispatcher(struct IClass *cl, Object *obj, Msg msg)
    {
        switch (msg->MethodID) {
        case MUIM_List_Construct: {
            auto *m = reinterpret_cast<MUIP_List_Construct *>(msg);
            const auto *row = static_cast<const Row *>(m->entry);
            // Logged before the refusal is looked at, so a refused entry shows a construct line
            // without a matching destruct.
            log.push_back(std::string("construct ") + row->name);
            if (refuse) {
                // A zero result means there is no entry: the list's count stays as it was and
                // nothing needs to be freed for it.
                return 0;
            }
            auto *copy = static_cast<Row *>(AllocPooled(m->pool, sizeof(Row)));
            *copy = *row;
            return reinterpret_cast<IPTR>(copy);
        }
        case MUIM_List_Destruct: {
            auto *m = reinterpret_cast<MUIP_List_Destruct *>(msg);
            // The name is read for the log before the memory goes back; the other order would read
            // a freed record.
            log.push_back(std::string("destruct ") + static_cast<Row *>(m->entry)->name);
            // The size must equal the one given to AllocPooled, as an exec pool does not remember
            // it.
            FreePooled(m->pool, m->entry, sizeof(Row));
            return 0;
        }
        case MUIM_List_Display: {
            auto *m = reinterpret_cast<MUIP_List_Display *>(msg);
            static char name[32];
            static char number[16];
            // A NULL entry asks for the title row. It fills column 0 alone, so the number column
            // has no title text.
            if (!m->entry) {
                std::strcpy(name, "Name");
                m->array[0] = name;
                return 0;
            }
            const auto *row = static_cast<const Row *>(m->entry);
            // The buffers are used again for the next row, so a caller has to copy the texts
            // before it asks for another one.
            std::snprintf(name, sizeof name, "%s", row->name);
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(row->number));
            m->array[0] = name;
            m->array[1] = number;
            return 0;
        }
        default:
            return DoSuperMethodA(cl, obj, msg);
        }
    }
};

class RowLists : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        RowClass::log.clear();
        RowClass::refuse = false;
        mcc = MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<const void *>(RowClass::dispatcher));
        ASSERT_NE(mcc, nullptr);
    }
    // The base class goes first, since it disposes of the application and the lists in it; a class
    // can be deleted only once no objects of it remain. A test that did not call open() must have
    // disposed of its list by then.
    void TearDown() override
    {
        GadgetTest::TearDown();
        MUI_DeleteCustomClass(mcc);
    }
    // Made with NewObject and the class pointer, because a private custom class has no name to
    // give to MUI_NewObject.
    Object *rowList(const char *format)
    {
        return static_cast<Object *>(NewObject(mcc->mcc_Class, nullptr, MUIA_List_Format, format,
                                               MUIA_List_DragSortable, TRUE, TAG_DONE));
    }
    static void insert(Object *list, const char *name, LONG number)
    {
        // The record lives on the stack and is gone when insert() returns, so the list depends on
        // the construct method having copied it.
        Row row{};
        std::snprintf(row.name, sizeof row.name, "%s", name);
        row.number = number;
        DoMethod(list, MUIM_List_InsertSingle, &row, MUIV_List_Insert_Bottom);
    }
    struct MUI_CustomClass *mcc = nullptr;
};

TEST_F(RowLists, EntriesAreMadeAndFreedThroughTheSubclass)
{
    Object *list = rowList(nullptr);
    insert(list, "one", 1);
    insert(list, "two", 2);
    insert(list, "three", 3);
    RowClass::refuse = true;
    insert(list, "refused", 4);
    EXPECT_EQ(getLong(list, MUIA_List_Entries), 3);
    DoMethod(list, MUIM_List_Remove, 1);
    MUI_DisposeObject(list);
    // The removal logs "destruct two" at once; disposing of the list then frees the remaining
    // entries from first to last. "refused" has no destruct line.
    EXPECT_EQ(RowClass::log, (std::vector<std::string>{"construct one", "construct two", "construct three",
                                                        "construct refused", "destruct two", "destruct one",
                                                        "destruct three"}));
}

TEST_F(RowLists, RowsAreReadThroughTheDisplayMethod)
{
    // The format puts the second text first: what the display method stores in array[1] comes out
    // in the leading column, with the preparse string before it. Nothing fills column 2, so it
    // reads as empty.
    Object *list = rowList("COL=1 PREPARSE \033r BAR,COL=0,COL=2");
    insert(list, "alpha", 10);
    insert(list, "beta", 20);
    // The display code reuses static buffers: each row is copied in time.
    EXPECT_EQ(inspector.rows(list), (std::vector<std::vector<std::string>>{{"\033r10", "alpha", ""},
                                                                           {"\033r20", "beta", ""}}));
    // These are the texts as the display method stored them, before the format reorders them:
    // "beta" is at 0 here but second in the row. The slots the method did not fill come back as
    // empty strings.
    const std::vector<std::string> raw = inspector.columns(list, 1);
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ(raw[0], "beta");
    EXPECT_EQ(raw[15], "");
    // The preparse string stands alone because the title branch sets no text for column 1.
    EXPECT_EQ(inspector.titleRow(list), (std::vector<std::string>{"\033r", "Name", ""}));
    MUI_DisposeObject(list);
}

TEST_F(RowLists, DraggingMovesTheEntryWithoutCopying)
{
    Object *list = rowList(nullptr);
    insert(list, "a", 0);
    insert(list, "b", 0);
    insert(list, "c", 0);
    open({list});
    // Forgets the three constructs from the insertions, so a line in the log at the end could come
    // only from the drag.
    RowClass::log.clear();
    Recorder active;
    watch(list, MUIA_List_Active, active);
    // Taking row 0 to row 2 turns "a", "b", "c" into "b", "c", "a", and the dragged entry becomes
    // the active one at its new index.
    ASSERT_TRUE(driver.drag(list, 0, 2));
    EXPECT_EQ(inspector.rows(list), (std::vector<std::vector<std::string>>{{"b"}, {"c"}, {"a"}}));
    EXPECT_EQ(active.values, std::vector<LONG>{2});
    EXPECT_TRUE(RowClass::log.empty());
    // Three entries end at index 2, so a drop on row 3 is turned down.
    EXPECT_FALSE(driver.drag(list, 0, 3));
}

TEST_F(Lists, CompareHookGetsTheNewEntryFirst)
{
    static std::vector<std::pair<std::string, std::string>> calls;
    // Cleared before the list is made. The first pair being "b" and "c" then also shows that the
    // two insertions at the bottom compared nothing.
    calls.clear();
    // Descending order, by the hook.
    static struct Hook compare = {{}, HookEntry,
                                  [](struct Hook *, APTR a, APTR b) -> IPTR {
                                      calls.emplace_back(static_cast<const char *>(a), static_cast<const char *>(b));
                                      // The arguments are swapped to sort downwards: for the new
                                      // "b" against "c" the result is positive, so it goes after,
                                      // and against "a" it is negative, so it goes before. The
                                      // cast through SIPTR keeps the sign when the int is widened.
                                      return static_cast<IPTR>(static_cast<SIPTR>(std::strcmp(
                                          static_cast<const char *>(b), static_cast<const char *>(a))));
                                  },
                                  nullptr};
    Object *list = stringList({"c", "a"}, MUIA_List_CompareHook, reinterpret_cast<IPTR>(&compare));
    DoMethod(list, MUIM_List_InsertSingle, "b", MUIV_List_Insert_Sorted);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"b", "c"}));
    MUI_DisposeObject(list);
}

TEST_F(Lists, ADisplayHookFillsTheColumnsOfEachRowAndTheTitle)
{
    // Each entry in brackets in column 0, its length in column 1; the title
    // row (entry NULL) names itself.
    static std::string shown[2];
    // Brackets and a length make the shown text differ from the entry, so the checks can tell the
    // hook's output from the list's own data.
    static struct Hook display = {{}, HookEntry,
                                  [](struct Hook *, APTR array, APTR entry) -> IPTR {
                                      auto **columns = static_cast<STRPTR *>(array);
                                      const std::string text = entry ? static_cast<const char *>(entry) : "";
                                      shown[0] = entry ? "[" + text + "]" : "title";
                                      shown[1] = std::to_string(text.size());
                                      columns[0] = shown[0].data();
                                      columns[1] = shown[1].data();
                                      return 0;
                                  },
                                  nullptr};
    Object *list = stringList({"ab", "c"}, MUIA_List_DisplayHook, reinterpret_cast<IPTR>(&display));
    SetAttrs(list, MUIA_List_Format, reinterpret_cast<IPTR>("COL=0,COL=1"), TAG_DONE);
    EXPECT_EQ(inspector.rows(list), (std::vector<std::vector<std::string>>{{"[ab]", "2"}, {"[c]", "1"}}));
    // The entries themselves stay as given.
    EXPECT_EQ(entries(list), (std::vector<std::string>{"ab", "c"}));
    // Holds more slots than the two the hook writes; it does no checking of its own, so the array
    // must have at least those two.
    STRPTR title[16] = {};
    // Passing a NULL entry by hand takes the title branch of the hook.
    DoMethod(list, MUIM_List_Display, static_cast<IPTR>(0), title);
    EXPECT_STREQ(title[0], "title");
    MUI_DisposeObject(list);
}

TEST_F(Lists, QuietHoldsBackRedraws)
{
    std::vector<sim::Invalidation> seen;
    Object *list = stringList({"a"});
    // This callback is global and refers to the local vector, so it has to be taken out again
    // before the test returns.
    sim::onInvalidate = [&](Object *, sim::Invalidation what) { seen.push_back(what); };
    SetAttrs(list, MUIA_List_Quiet, TRUE);
    // Drops whatever creating the state so far has reported, so that the emptiness check covers
    // just the insertion and the redraw request.
    seen.clear();
    DoMethod(list, MUIM_List_InsertSingle, "b", MUIV_List_Insert_Bottom);
    DoMethod(list, MUIM_List_Redraw, MUIV_List_Redraw_All);
    EXPECT_TRUE(seen.empty());
    // Ending the quiet state must itself bring a redraw, or the entry added meanwhile would not be
    // shown.
    SetAttrs(list, MUIA_List_Quiet, FALSE);
    EXPECT_NE(std::find(seen.begin(), seen.end(), sim::Invalidation::ListRedrawn), seen.end());
    // Reset before the disposal, so invalidations raised by it do not reach the vector.
    sim::onInvalidate = nullptr;
    MUI_DisposeObject(list);
}

}  // namespace
