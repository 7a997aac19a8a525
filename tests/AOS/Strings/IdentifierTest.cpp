/*
 * Checks that four characters pack into a 32-bit number, first character in the highest byte, and
 * unpack to the same text, also at compile time.
 */
#include <gtest/gtest.h>

#include "AOS/Identifier.hpp"

namespace {

TEST(IdentifierTest, PacksFourCharactersBigEndianAndBack)
{
    struct Case {
        const char* text;
        ULONG id;
    };
    // 'M' is 0x4D and lands in the top byte of 0x4D61696E. The 0xC1 row would break if a signed
    // char were sign-extended; its literal is split because b, c and d would otherwise continue
    // the hex escape.
    const Case cases[] = {
        {"Main", 0x4D61696E},
        {"GitH", 0x47697448},
        {"SGTi", 0x53475469},
        {"\xC1" "bcd", 0xC1626364},
    };
    for (const auto& c : cases) {
        const AOS::Identifier fromText(c.text);
        EXPECT_EQ(fromText.id, c.id) << c.text;
        EXPECT_EQ(AOS::Identifier(c.id).toString(), std::string(c.text, 4));
        EXPECT_EQ(fromText.toString().size(), 4u);
    }
    EXPECT_EQ(AOS::Identifier('M', 'a', 'i', 'n').id, 0x4D61696Eu);
}

TEST(IdentifierTest, TextBeyondFourCharactersIsIgnored)
{
    EXPECT_EQ(AOS::Identifier("Mainx"), AOS::Identifier("Main"));
    EXPECT_EQ(AOS::Identifier("Main").toString() + "!", "Main!");
    EXPECT_FALSE(AOS::Identifier("Main") == AOS::Identifier("Maio"));
}

TEST(IdentifierTest, ShortTextIsPaddedWithBlanksAndReadsNoFurther)
{
    EXPECT_EQ(AOS::Identifier("ab").toString(), "ab  ");
    // Four blanks of 0x20 each.
    EXPECT_EQ(AOS::Identifier("").id, 0x20202020u);
}

TEST(IdentifierTest, UsableInConstantExpressions)
{
    constexpr AOS::Identifier id("Main");
    static_assert(id.id == 0x4D61696E);
    SUCCEED();
}

}  // namespace
