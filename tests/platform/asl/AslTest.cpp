/*
 * Checks that a file request keeps the tags it was allocated with, that a font request gives null,
 * and that an injected failure makes the next file request give null too.
 */
#include <gtest/gtest.h>

#include <proto/asl.h>
#include <standin/exec.h>

namespace {

TEST(Asl, FileRequestsCarryTheirTagsAndFailOnInjection) {
    auto* fr = static_cast<FileRequester*>(
        AllocAslRequestTags(ASL_FileRequest, ASLFR_TitleText, "Pick", ASLFR_DrawersOnly, TRUE, TAG_DONE));
    ASSERT_NE(fr, nullptr);
    EXPECT_STREQ(fr->fr_TitleText, "Pick");
    EXPECT_TRUE(fr->fr_DrawersOnly);
    EXPECT_STREQ(fr->fr_File, "");
    FreeAslRequest(fr);
    EXPECT_EQ(AllocAslRequest(ASL_FontRequest, nullptr), nullptr);
    standin::failNext(standin::Failure::AslRequest);
    EXPECT_EQ(AllocAslRequest(ASL_FileRequest, nullptr), nullptr);
}

}  // namespace
