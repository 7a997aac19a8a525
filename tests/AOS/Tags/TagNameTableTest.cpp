/*
 * Checks the table that maps tag numbers to names, and the text form of tag items and whole tag
 * lists built on it. The table decides the name, and the kind of the tag decides how its value is
 * written: as a truth value, a number of some width, a character, a string or an address. Unknown
 * tags fall back to their number in hexadecimal.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <libraries/asl.h>
#include <libraries/mui.h>

#include "AOS/TagListText.hpp"
#include "AOS/TagNameTable.hpp"

namespace {

TEST(TagNameTableTest, EveryRowNamesItsOwnValue)
{
    const auto rows = TagNameTable::rows();
    // The table has one row more than it has distinct values, because MUIA_ObjectID and
    // MUIA_ExportID share a number. Adding a tag means raising both counts.
    EXPECT_EQ(rows.size(), 287u);
    EXPECT_EQ(TagNameTable::entries().size(), 286u);

    std::set<std::string> names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        // Looking up the shared number gives MUIA_ExportID, so this row cannot find its own name.
        if (std::string(row.name) != "MUIA_ObjectID") {
            EXPECT_EQ(tagName(row.tag), row.name);
        }
    }
}

TEST(TagNameTableTest, NamesAndHexadecimalFallback)
{
    EXPECT_EQ(tagName(MUIA_Window_Title), "MUIA_Window_Title");
    EXPECT_EQ(tagName(MUIA_ObjectID), "MUIA_ExportID");
    EXPECT_EQ(tagName(ASLFR_DrawersOnly), "ASLFR_DrawersOnly");
    EXPECT_EQ(tagName(0x80010100), "0x80010100");
    EXPECT_EQ(tagName(0), "0x0");
}

TEST(TagListTextTest, ItemsAreWrittenByTheirKind)
{
    const char* abc = "abc";
    const char* base = "QUILLMERE";
    const IPTR high = static_cast<IPTR>(0x123456789abcdef0ULL);
    // Values are cut to the width of their kind and read as signed: 0x0001FFFF keeps 0xFFFF, which
    // is -1, and 0x180 keeps 0x80, which is -128. A truth value is TRUE for 1 but FALSE for 2.
    // Pointers keep all 64 bits, and a null string is written as NULL.
    struct Case {
        ULONG tag;
        IPTR value;
        std::string text;
    } cases[] = {
        {MUIA_Group_Horiz, 1, "MUIA_Group_Horiz=TRUE"},
        {MUIA_Group_Horiz, 2, "MUIA_Group_Horiz=FALSE"},
        {MUIA_Weight, 0x0001FFFF, "MUIA_Weight=-1"},
        {MUIA_List_ColumnOrder, 0x180, "MUIA_List_ColumnOrder=-128"},
        {MUIA_ControlChar, 0x41, "MUIA_ControlChar='A'"},
        {MUIA_Window_Title, reinterpret_cast<IPTR>(abc), "MUIA_Window_Title=\"abc\""},
        {MUIA_Application_Base, reinterpret_cast<IPTR>(base), "MUIA_Application_Base=\"QUILLMERE\""},
        {MUIA_Window_Title, 0, "MUIA_Window_Title=NULL"},
        {MUIA_Frame, static_cast<IPTR>(static_cast<SIPTR>(-1)), "MUIA_Frame=-1"},
        {MUIA_Window_Width, 0xFFFFFFFF, "MUIA_Window_Width=-1"},
        {MUIA_UserData, 0x4D61696E, "MUIA_UserData=1298229614"},
        {MUIA_Window_RootObject, high, "MUIA_Window_RootObject=0x123456789abcdef0"},
        {MUIA_List_TitleArray, 0xbeef, "MUIA_List_TitleArray=0xbeef"},
        {MUIA_String_Integer64, 0x10, "MUIA_String_Integer64=0x10"},
        {0x80010100, 42, "0x80010100=42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tagItemToString({c.tag, c.value}), c.text);
    }
}

TEST(TagListTextTest, DumpWritesEveryRecordBeforeTagDone)
{
    const struct TagItem empty[] = {{TAG_DONE, 0}};
    // The end of the list is written as TAG_END, also when nothing comes before it.
    EXPECT_EQ(dumpTagList(empty), "(TAG_END)");

    // The record behind TAG_DONE must not appear in the text.
    const struct TagItem frame[] = {{MUIA_Frame, 3}, {MUIA_CycleChain, 1}, {TAG_DONE, 0}, {MUIA_Frame, 4}};
    EXPECT_EQ(dumpTagList(frame), "(MUIA_Frame=3, MUIA_CycleChain=1, TAG_END)");
}

TEST(TagListTextTest, DumpOfImageSpecsAndEditorObject)
{
    const char* file = "5:PROGDIR:images/logo.png";
    const char* other = "6:x";
    // An image spec can be a number or a string address: 55 is written as a number, the text
    // starting with "5:" in quotes, and the one starting with "6:" as a bare address. 0xad00001a
    // has no name, yet its value is written in hexadecimal, unlike that of 0x80010100 above.
    const struct TagItem list[] = {
        {MUIA_Image_Spec, 55},
        {MUIA_Image_Spec, reinterpret_cast<IPTR>(file)},
        {MUIA_Image_Spec, reinterpret_cast<IPTR>(other)},
        {0xad00001a, 0xabc},
        {TAG_DONE, 0},
    };
    char otherAddress[32];
    // The address of the literal is known only at run time, so the expected text is put together
    // here.
    std::snprintf(otherAddress, sizeof(otherAddress), "0x%lx", static_cast<unsigned long>(reinterpret_cast<IPTR>(other)));
    EXPECT_EQ(dumpTagList(list), std::string("(MUIA_Image_Spec=55, MUIA_Image_Spec=\"5:PROGDIR:images/logo.png\", ") +
                                     "MUIA_Image_Spec=" + otherAddress + ", 0xad00001a=0xabc, TAG_END)");
}

}  // namespace
