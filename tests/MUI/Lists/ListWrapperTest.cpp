/*
 * Exercises the list and floattext wrappers: building, inserting, selecting, scrolling and linking
 * lists by notification. Most tests use lists that keep their own copies of the strings, and read
 * them back by position. Only the selection test opens its list in the fixture's window, since it
 * needs the driver to mark entries; the others hold the object in an ObjectScope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MUI/FloattextBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/ObjectScope.hpp"
#include "WrapperFixture.h"

namespace {

using ListWrappers = WrapperTest;

const AOS::ValueObject everyTimeOfAList(static_cast<LONG>(MUIV_EveryTime));

// The construct hook copies each string and the destruct hook frees the copy, so callers may
// insert temporaries. The two belong together. The compare hook is what InsertSorted orders by.
MUI::List stringList()
{
    return MUI::ListBuilder()
        .tagConstructHook(MUIV_List_ConstructHook_String)
        .tagDestructHook(MUIV_List_DestructHook_String)
        .tagCompareHook(MUIV_List_CompareHook_String)
        .object();
}

// Copies the entries out in display order, so a test can compare the whole list at once.
std::vector<std::string> texts(const MUI::List& list)
{
    std::vector<std::string> out;
    for (LONG i = 0; i < list.getEntries(); ++i) {
        out.push_back(list.getEntryString(i));
    }
    return out;
}

TEST_F(ListWrappers, BuilderSettersReachTheList)
{
    // Has to be a named string that outlives the list: the check below compares pointers, so the
    // builder must pass on the address and not a copy of the text.
    const std::string format = "COL=1 PREPARSE \033c BAR,COL=0";
    MUI::ObjectScope scope(MUI::ListBuilder()
                               .tagFormat(format)
                               .tagMultiSelect(MUIV_List_MultiSelect_Default)
                               .tagDragType(MUIV_List_DragType_Immediate)
                               .tagDragSortable(true)
                               .tagScrollerPos(MUIV_List_ScrollerPos_None)
                               .tagHScrollerVisibility(MUIV_List_HScrollerVisibility_Auto)
                               .tagAutoLineHeight(true)
                               .tagFrame(MUIV_Frame_ReadList)
                               .object()
                               .object());
    Object* list = scope.object();
    // The expected values are plain numbers and not the constants used above, so a constant with a
    // wrong value shows up too.
    const struct {
        ULONG attr;
        IPTR value;
    } expected[] = {
        {MUIA_List_Format, reinterpret_cast<IPTR>(format.c_str())},
        {MUIA_List_MultiSelect, 1},
        {MUIA_List_DragType, 1},
        {MUIA_List_DragSortable, 1},
        {MUIA_List_ScrollerPos, 3},
        {MUIA_List_HScrollerVisibility, 1},
        {MUIA_List_AutoLineHeight, 1},
        {MUIA_Frame, 5},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(word(list, e.attr), e.value) << std::hex << e.attr;
    }
    // Giving the same tag twice is refused, even with a different value.
    EXPECT_THROW(MUI::ListBuilder().tagMultiSelect(1).tagMultiSelect(3), std::invalid_argument);
}

TEST_F(ListWrappers, InsertingAndReading)
{
    MUI::List list = stringList();
    MUI::ObjectScope scope(list.object());
    list.InsertBottom({"b", "d"});
    // Sorting into b, d gives A, b, c, d, which InsertSorted can do only because the list is
    // already in order.
    list.InsertSorted({"c", "A"});
    list.InsertTop({"y", "z"});  // each at the top: the last ends first
    EXPECT_EQ(texts(list), (std::vector<std::string>{"z", "y", "A", "b", "c", "d"}));
    // The result is the new entry's position: six entries fill 0 to 5, so "end" gets 6. The array
    // then puts "p" at 7 and "q" at 8, and 9 is past the end.
    EXPECT_EQ(list.InsertSingleBottom(std::string("end")), 6);
    const char* array[] = {"p", "q", nullptr};
    list.Insert(array);
    EXPECT_EQ(list.getEntryString(8), "q");
    EXPECT_EQ(list.getEntryString(9), "");
    // MUI reads -1 as MUIV_List_GetEntry_Active, and no entry is active here.
    EXPECT_EQ(list.GetEntry(-1), nullptr);
    // Each removal moves the rest up, so position 0 is first "z" and then "y".
    list.Remove(0).Remove(0);
    EXPECT_EQ(list.getEntryString(0), "A");
    list.Clear();
    EXPECT_EQ(list.getEntries(), 0);
}

TEST_F(ListWrappers, ActiveEntryAndSelection)
{
    MUI::List list = MUI::ListBuilder()
                         .tagConstructHook(MUIV_List_ConstructHook_String)
                         .tagDestructHook(MUIV_List_DestructHook_String)
                         .tagMultiSelect(MUIV_List_MultiSelect_Default)
                         .object();
    list.InsertBottom({"0", "1", "2", "3", "4", "5"});
    open(list.object());
    EXPECT_TRUE(list.isActiveOff());
    EXPECT_EQ(list.getSelectedPositions(), std::vector<LONG>{});
    list.setActive(0);
    EXPECT_FALSE(list.isActiveOff());
    // With no entry marked, the active one counts as the selection. Once entries are marked, as
    // below, they alone make up the result.
    EXPECT_EQ(list.getSelectedPositions(), std::vector<LONG>{0});
    list.ActiveBottom();
    EXPECT_EQ(list.getActive(), 5);
    list.ActiveOff();
    EXPECT_TRUE(list.isActiveOff());
    // Marked in the order 5, 2 but reported as 2, 5, because the search runs down the list from
    // the top.
    ASSERT_TRUE(driver.mark(list.object(), {5, 2}));
    EXPECT_EQ(list.getSelectedPositions(), (std::vector<LONG>{2, 5}));
    EXPECT_EQ(list.NextSelected(2), 5);
    EXPECT_EQ(list.NextSelected(5), MUIV_List_NextSelected_End);
}

TEST_F(ListWrappers, PixelsAndJump)
{
    MUI::List list = stringList();
    MUI::ObjectScope scope(list.object());
    list.InsertBottom(std::vector<std::string>(12, "row"));
    // Each row is 16 pixels high here, so twelve rows make 192.
    EXPECT_EQ(list.getTotalPixel(), 12 * 16);
    EXPECT_EQ(list.getVisiblePixel(), list.getVisible() * 16);
    list.Jump(MUIV_List_Jump_Bottom);
    // At the bottom, the last visible pixel is the last of the list, which puts the top one
    // visible height before the end.
    EXPECT_EQ(list.getTopPixel(), list.getTotalPixel() - list.getVisiblePixel());
    list.setTopPixel(0).setQuiet(true);
    EXPECT_TRUE(list.getQuiet());
    list.RedrawAll().RedrawActive().setQuiet(false);
    EXPECT_FALSE(list.getQuiet());
}

TEST_F(ListWrappers, LinkedListsSettle)
{
    // Two lists that follow each other's active entry come to rest.
    MUI::List left = stringList();
    MUI::List right = stringList();
    MUI::ObjectScope leftScope(left.object());
    MUI::ObjectScope rightScope(right.object());
    left.InsertBottom({"a", "b", "c"});
    right.InsertBottom({"a", "b", "c"});
    MUI::Notifier(left, MUIA_List_Active, everyTimeOfAList).to(right).setActive(true);
    MUI::Notifier(right, MUIA_List_Active, everyTimeOfAList).to(left).setActive(true);
    MUI::Notifier(left, MUIA_List_TopPixel, everyTimeOfAList)
        .to(right)
        .setTopPixel(false);
    // Left's 2 reaches right, which reports back to left. The round has to stop once both hold the
    // same entry, or this call would not return. The next step starts from the right to show that
    // the link works both ways.
    left.setActive(2);
    EXPECT_EQ(right.getActive(), 2);
    right.setActive(1);
    EXPECT_EQ(left.getActive(), 1);
}

// A wrapper without an object answers with neutral values: nullptr, the end marker, an empty
// vector, or -1 for an insertion. Calls that return the list can still be chained.
TEST_F(ListWrappers, NullListDoesNothing)
{
    MUI::List none;
    EXPECT_EQ(none.GetEntry(0), nullptr);
    EXPECT_EQ(none.NextSelected(), MUIV_List_NextSelected_End);
    EXPECT_EQ(none.getSelectedPositions(), std::vector<LONG>{});
    EXPECT_EQ(none.InsertSingleBottom(std::string("x")), -1);
    none.Clear().Remove(0).Jump(0);
}

TEST_F(ListWrappers, FloattextLines)
{
    const char* text = "one\ntwo";
    MUI::Floattext ft = MUI::FloattextBuilder().tagText(text).tagTabSize(4).object();
    MUI::ObjectScope scope(ft.object());
    EXPECT_EQ(ft.getEntries(), 2);
    EXPECT_EQ(ft.getEntryString(1), "two");
    const std::string replaced = "a\nb\nc";
    ft.setText(replaced);
    // Three lines show that the new text replaces the old one; added to it, "a\nb\nc" would have
    // made four.
    EXPECT_EQ(ft.getEntries(), 3);
    EXPECT_EQ(std::string(static_cast<const char*>(ft.getText())), replaced);
    EXPECT_EQ(word(ft.object(), MUIA_Floattext_TabSize), 4u);
    EXPECT_EQ(ft.TextMethod("x"), 0u);
}

}  // namespace
