/*
 * Checks the tag-list and string helpers of utility.library. A small walker collects the tags
 * NextTagItem yields, and lookups on the same list must agree with that walk, while the string
 * tests pin case folding and sort order.
 */
#include <gtest/gtest.h>

#include <vector>

#include <proto/utility.h>

namespace {

std::vector<Tag> walk(struct TagItem* list)
{
    std::vector<Tag> tags;
    struct TagItem* state = list;
    while (struct TagItem* item = NextTagItem(&state)) {
        tags.push_back(item->ti_Tag);
    }
    EXPECT_EQ(NextTagItem(&state), nullptr);  // stays at the end
    return tags;
}

TEST(TagItemsTest, WalkFollowsTheControlItems)
{
    struct TagItem more[] = {{TAG_USER + 5, 50}, {TAG_DONE, 0}};
    // TAG_SKIP with 2 passes over the items for +2 and +3. TAG_MORE continues in the other array
    // and never comes back, so +9 stays unreached and this array needs no TAG_DONE.
    struct TagItem list[] = {
        {TAG_USER + 1, 10}, {TAG_IGNORE, 0},    {TAG_SKIP, 2},     {TAG_USER + 2, 0},
        {TAG_USER + 3, 0},  {TAG_USER + 4, 40}, {TAG_MORE, reinterpret_cast<IPTR>(more)},
        {TAG_USER + 9, 0},
    };
    EXPECT_EQ(walk(list), (std::vector<Tag>{TAG_USER + 1, TAG_USER + 4, TAG_USER + 5}));

    EXPECT_EQ(GetTagData(TAG_USER + 5, 7, list), 50u);
    EXPECT_EQ(GetTagData(TAG_USER + 2, 7, list), 7u);  // skipped
    EXPECT_EQ(GetTagData(TAG_USER + 9, 7, list), 7u);  // behind TAG_MORE
    EXPECT_EQ(FindTagItem(TAG_USER + 4, list), &list[5]);

    // A null TAG_MORE ends the list, just as a null list is an empty one.
    struct TagItem endless[] = {{TAG_MORE, 0}};
    EXPECT_TRUE(walk(endless).empty());
    EXPECT_TRUE(walk(nullptr).empty());
    EXPECT_EQ(GetTagData(TAG_USER, 3, nullptr), 3u);
}

TEST(UtilityStringsTest, CaseInsensitiveComparison)
{
    EXPECT_EQ(Stricmp("Readme.INFO", "readme.info"), 0);
    EXPECT_LT(Stricmp("abc", "ABD"), 0);
    EXPECT_GT(Stricmp("abcd", "ABC"), 0);
    EXPECT_GT(Stricmp("_", "a"), 0);  // compared upper-cased, as byte values
    // The texts have 15 characters, so a count of 16 also reaches the terminators.
    EXPECT_EQ(Strnicmp("CONSOLE:NEWPAGE", "console:newpage", 16), 0);
    EXPECT_EQ(Strnicmp("file.INFOx", "file.infoy", 9), 0);
    EXPECT_NE(Strnicmp("file.INFOx", "file.infoy", 10), 0);
    EXPECT_EQ(Stricmp("\xe4pfel", "\xc4PFEL"), 0);  // Latin-1 letters fold too
    EXPECT_EQ(ToUpper('q'), 'Q');
    EXPECT_EQ(ToUpper(0xF7), 0xF7);  // the division sign has no case
    EXPECT_EQ(ToLower('Q'), 'q');
}

}  // namespace
