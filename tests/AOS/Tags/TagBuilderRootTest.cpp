/*
 * Checks how typed values become tag items and when a builder refuses one. Values go in through
 * addTag, are kept as a type code and a machine word, and come out through toTagItemArray as an
 * array ended by TAG_DONE. Two checks guard the way in: a tag may be added once per builder, and
 * an object may be added once per process. The second register is never cleared between tests, so
 * the objects added with that check are static and belong to one test each.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "AOS/TagBuilderRoot.hpp"
#include "AOS/TagItemArray.hpp"

namespace {

using AOS::RawValue;
using AOS::TagBuilderRoot;
using AOS::ValueObject;

// An address wider than 32 bits; never dereferenced.
const void* const HighPointer = reinterpret_cast<const void*>(static_cast<IPTR>(0x123456789abcdef0ULL));

// Returns the message of the std::invalid_argument thrown by the action, or an empty string if it
// was accepted, and puts what was written to stderr into errorStream, replacing earlier content.
// Any other exception passes through before the capture is ended.
template <typename F>
std::string refusal(F&& action, std::string& errorStream)
{
    testing::internal::CaptureStderr();
    std::string message;
    try {
        action();
    } catch (const std::invalid_argument& e) {
        message = e.what();
    }
    errorStream = testing::internal::GetCapturedStderr();
    return message;
}

TEST(ValueObjectTest, TypeCodeAndWordPerKind)
{
    // The largest ULONG and the LONG -1 share their 32-bit pattern, so the type code and the upper
    // half of the word have to tell them apart.
    const ULONG u = 0xFFFFFFFFu;
    const LONG l = -1;
    int local = 0;
    // The codes are 0 for ULONG and bool, 1 for LONG, 2 for pointers including null, and 3 for
    // RawValue. On a 64-bit IPTR, -1 fills the whole word while 0xFFFFFFFF leaves the upper half
    // zero.
    struct Case {
        ValueObject value;
        LONG type;
        IPTR word;
    } cases[] = {
        {ValueObject(u), 0, 0xFFFFFFFFu},
        {ValueObject(true), 0, 1},
        {ValueObject(false), 0, 0},
        {ValueObject(l), 1, static_cast<IPTR>(-1)},
        {ValueObject(static_cast<LONG>(-2)), 1, static_cast<IPTR>(-2)},
        {ValueObject(HighPointer), 2, reinterpret_cast<IPTR>(HighPointer)},
        {ValueObject(&local), 2, reinterpret_cast<IPTR>(&local)},
        {ValueObject(nullptr), 2, 0},
        {ValueObject(RawValue{0xabcdef}), 3, 0xabcdef},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.typeCode(), c.type);
        EXPECT_EQ(c.value.value(), c.word);
    }
    // A LONG keeps its 32-bit pattern in the low half, sign-extended above it.
    EXPECT_EQ(static_cast<ULONG>(ValueObject(l).value()), 0xFFFFFFFFu);
}

TEST(TagBuilderRootTest, ItemsReachTheArrayInOrderWithTheirWords)
{
    // The tag stores the address of these characters, so the string must outlive the array.
    const std::string title = "A title";
    const char* const entries[] = {"one", "two", nullptr};
    int object = 0;

    TagBuilderRoot builder;
    builder.addTag(MUIA_Window_Title, title);
    builder.addTag(MUIA_Group_Horiz, true);
    builder.addTag(MUIA_Disabled, false);
    builder.addTag(MUIA_Frame, static_cast<LONG>(-1));
    builder.addTag(MUIA_UserData, static_cast<ULONG>(0x4D61696E));
    builder.addTag(MUIA_ShortHelp, "help");
    builder.addTag(MUIA_Cycle_Entries, entries);
    builder.addTag(MUIA_Window_RootObject, &object);
    builder.addTag(MUIA_List_ConstructHook, HighPointer);
    builder.addTag(0x80010100, RawValue{7});

    TagItemArray array = toTagItemArray(builder.getTags());
    // Rows stand in the order of the addTag calls, as the comparison goes by index.
    const struct TagItem expected[] = {
        {MUIA_Window_Title, reinterpret_cast<IPTR>(title.c_str())},
        {MUIA_Group_Horiz, 1},
        {MUIA_Disabled, 0},
        {MUIA_Frame, static_cast<IPTR>(static_cast<SIPTR>(-1))},
        {MUIA_UserData, 0x4D61696E},
        {MUIA_ShortHelp, 0},  // address checked below
        {MUIA_Cycle_Entries, reinterpret_cast<IPTR>(entries)},
        {MUIA_Window_RootObject, reinterpret_cast<IPTR>(&object)},
        {MUIA_List_ConstructHook, reinterpret_cast<IPTR>(HighPointer)},
        {0x80010100, 7},
    };
    const std::size_t n = std::size(expected);
    ASSERT_EQ(builder.getTags().size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(array[i].ti_Tag, expected[i].ti_Tag);
        // The address of the "help" literal is not known here, so this row is compared as text
        // after the loop.
        if (expected[i].ti_Tag != MUIA_ShortHelp) {
            EXPECT_EQ(array[i].ti_Data, expected[i].ti_Data);
        }
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(array[5].ti_Data), "help");
    // The string's own characters, not a copy; the pointer whole.
    EXPECT_EQ(reinterpret_cast<const char*>(array[0].ti_Data), title.data());
    EXPECT_EQ(reinterpret_cast<const void*>(array[8].ti_Data), HighPointer);
    // The terminator follows the n items, so the array has at least n + 1 entries.
    EXPECT_EQ(array[n].ti_Tag, TAG_DONE);

    // Takes the handle by reference: it is null afterwards, which makes a second call harmless.
    deleteTagItemArray(array);
    EXPECT_EQ(array, nullptr);
    deleteTagItemArray(array);  // an empty handle is left alone
}

TEST(TagBuilderRootTest, EmptyBuilderGivesOnlyTagDone)
{
    TagBuilderRoot builder;
    TagItemArray array = toTagItemArray(builder.getTags());
    EXPECT_EQ(array[0].ti_Tag, TAG_DONE);
}

TEST(TagBuilderRootTest, DuplicateTagIsRefusedAndTheFirstItemStays)
{
    const std::string first = "first";
    const std::string second = "second";
    TagBuilderRoot builder;
    builder.addTag(MUIA_Window_Title, first);

    // Filled by refusal with the stderr output of the latest call.
    std::string written;
    const std::string message = refusal([&] { builder.addTag(MUIA_Window_Title, second); }, written);

    const std::string expected =
        "void AOS::TagBuilderRoot::CheckUniqueTag(long unsigned int) tag MUIA_Window_Title already added by TagBuilder!";
    EXPECT_EQ(message, expected);
    // The same text goes to stderr, ended by a line feed, and into the exception.
    EXPECT_EQ(written, expected + "\n");
    ASSERT_EQ(builder.getTags().size(), 1u);
    // The word still points to the first string, so the refused call neither replaced nor appended
    // anything.
    EXPECT_EQ(builder.getTags()[0].getValue().value(), reinterpret_cast<IPTR>(first.c_str()));

    // An unnamed tag is named by its number.
    builder.addTag(0x80010100, static_cast<ULONG>(1));
    // The blanks around the number make sure it stands as a word of its own in the message.
    EXPECT_NE(refusal([&] { builder.addTag(0x80010100, static_cast<ULONG>(2)); }, written).find(" tag 0x80010100 "),
              std::string::npos);
}

TEST(TagBuilderRootTest, TagCheckIsPerBuilderAndOptional)
{
    TagBuilderRoot one;
    TagBuilderRoot two;
    one.addTag(MUIA_Frame, static_cast<LONG>(3));
    // The same tag is accepted in a second builder, as each one keeps its own record of tags.
    EXPECT_NO_THROW(two.addTag(MUIA_Frame, static_cast<LONG>(3)));

    // Static: the registry outlives every test of this process.
    static int a = 0, b = 0, c = 0;
    TagBuilderRoot group;
    // The third argument switches the check for a repeated tag, the fourth the check for a
    // repeated object. A group takes many children under one tag, so the first is off and the
    // second on.
    group.addTag(MUIA_Group_Child, &a, false, true);
    group.addTag(MUIA_Group_Child, &b, false, true);
    group.addTag(MUIA_Group_Child, &c, false, true);
    TagItemArray array = toTagItemArray(group.getTags());
    EXPECT_EQ(array[0].ti_Data, reinterpret_cast<IPTR>(&a));
    EXPECT_EQ(array[1].ti_Data, reinterpret_cast<IPTR>(&b));
    EXPECT_EQ(array[2].ti_Data, reinterpret_cast<IPTR>(&c));
    EXPECT_EQ(array[3].ti_Tag, TAG_DONE);
}

TEST(TagBuilderRootTest, NullValueIsAppendedLikeAnyOther)
{
    TagBuilderRoot builder;
    builder.addTag(MUIA_Window_RootObject, nullptr);
    builder.addTag(MUIA_Text_Contents, static_cast<const char*>(nullptr));
    ASSERT_EQ(builder.getTags().size(), 2u);
    EXPECT_EQ(builder.getTags()[0].toTagItem().ti_Data, 0u);
    // A null text keeps its pointer kind; it does not turn into the number 0.
    EXPECT_EQ(builder.getTags()[1].getValue().typeCode(), ValueObject::Pointer);
}

TEST(TagBuilderRootTest, ObjectBelongsToOneParentForTheWholeRun)
{
    // Static, so that its address, which stays registered, cannot be reused by a later local
    // variable.
    static int child = 0;
    {
        TagBuilderRoot first;
        first.addTag(MUIA_Group_Child, &child, false, true);
    }  // the first parent's builder is gone; the object stays taken

    TagBuilderRoot second;
    std::string written;
    // This is a fresh builder with the tag check off, so the refusal can come only from the object
    // register.
    const std::string message = refusal([&] { second.addTag(MUIA_Group_Child, &child, false, true); }, written);

    const std::string expected = "void AOS::TagBuilderRoot::CheckUniqueObject(long unsigned int, const void*) tag "
                                 "MUIA_Group_Child, object pointer " +
                                 pointerToString(&child) + " already added by some MUI object!";
    EXPECT_EQ(message, expected);
    EXPECT_EQ(written, expected + "\n");
    // The object is checked before the item is stored, so a refused one leaves no trace in the
    // list.
    EXPECT_TRUE(second.getTags().empty());

    // Without the object check the same object may be added anywhere.
    EXPECT_NO_THROW(second.addTag(MUIA_Application_Window, &child, false, false));
}

}  // namespace
