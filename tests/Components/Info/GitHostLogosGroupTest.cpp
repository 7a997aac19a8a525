/*
 * Shows the group of git host logos and checks the image, name and size of each page, then that
 * setting the active page changes which logo is visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Info/GitHostLogosGroup.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using HostLogos = ComponentFixture;

TEST_F(HostLogos, OnePagePerRemoteTypeWithItsLogoAndName)
{
    Components::GitHostLogosGroup logos;
    show({logos.object()});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"5:", "undefined"},
        {"5:PROGDIR:images/host/git.logo.64x64.png", "git"},
        {"5:PROGDIR:images/host/github.logo.64x64.png", "github"},
        {"5:PROGDIR:images/host/gitlab.logo.64x64.png", "gitlab"},
        {"5:PROGDIR:images/host/bitbucket.logo.64x64.png", "bitbucket"},
    };
    const auto pages = inspector.children(logos.object());
    // Stops here on a different count, because the loop indexes expected by page number.
    ASSERT_EQ(pages.size(), expected.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        // Comparing with a std::string compares the characters, not the pointers.
        EXPECT_EQ(reinterpret_cast<const char*>(inspector.get(pages[i], MUIA_Image_Spec)), expected[i].first);
        EXPECT_EQ(reinterpret_cast<const char*>(inspector.get(pages[i], MUIA_ShortHelp)), expected[i].second);
        EXPECT_EQ(inspector.get(pages[i], MUIA_FixWidth), 64u);
        EXPECT_EQ(inspector.get(pages[i], MUIA_FixHeight), 64u);
    }
    // Page 0, the undefined type, shows until the owner sets another one. Page 3 below is gitlab,
    // by its place in the table.
    EXPECT_EQ(logos.root().getActivePage(), 0);
    EXPECT_TRUE(inspector.visible(pages[0]));

    // The owner shows the page of the remote's type.
    MUI::Group(logos.root()).setActivePage(static_cast<LONG>(3));
    EXPECT_TRUE(inspector.visible(pages[3]));
    EXPECT_FALSE(inspector.visible(pages[0]));
}

}  // namespace
