/*
 * Builds tab containers from vectors of titles and pages, shows each in a window and reads the
 * resulting object tree back through the inspector. One test follows three pages through tab
 * clicks, the other starts from an empty vector. Both rely on the title object being the first
 * child of the group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Tabs/TabsContainer.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using Components::TabsContainer;
using Tabs = ComponentFixture;

MUI::Group page(const std::string& text)
{
    return MUI::GroupBuilder().tagChild(MUI::TextBuilder().tagContents(text).object()).object();
}

TEST_F(Tabs, TitlesAndPagesComeInVectorOrderAndAClickShowsItsPage)
{
    // Named locals, because the container is given their addresses and the tree is compared with
    // their objects below.
    const MUI::Group changes = page("changes");
    const MUI::Group stash = page("stash");
    const MUI::Group history = page("history");
    const TabsContainer tabs({{"Changes", &changes}, {"Stash", &stash}, {"History", &history}});
    show({tabs.object()});

    Object* pages = tabs.root().object();
    const auto children = inspector.children(pages);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], tabs.getTitle().object()) << "the title object heads the group";
    // The title takes index 0, so page n is child n + 1: the stash page, number 1, is children[2].
    EXPECT_EQ(std::vector<Object*>(children.begin() + 1, children.end()),
              (std::vector<Object*>{changes.object(), stash.object(), history.object()}));
    std::vector<std::string> titles;
    for (Object* title : inspector.children(tabs.getTitle().object())) {
        titles.push_back(inspector.text(title));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Changes", "Stash", "History"}));

    EXPECT_EQ(tabs.root().getActivePage(), 0);
    EXPECT_TRUE(inspector.visible(changes.object()));
    // Tab numbers count the pages from 0 and leave the title out, so 1 is the stash page.
    ASSERT_TRUE(driver.clickTab(pages, 1));
    EXPECT_EQ(tabs.root().getActivePage(), 1);
    EXPECT_TRUE(inspector.visible(stash.object()));
    EXPECT_FALSE(inspector.visible(changes.object()));
    ASSERT_TRUE(driver.clickTab(pages, 2));
    EXPECT_TRUE(inspector.visible(history.object()));
    EXPECT_TRUE(inspector.visible(tabs.getTitle().object())) << "the titles are no page";
}

TEST_F(Tabs, EmptyVectorGivesTitlesButNoPage)
{
    const TabsContainer tabs({});
    show({tabs.object()});
    const auto children = inspector.children(tabs.object());
    // The title is made even without entries, and the group keeps its register look.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(inspector.isA(children[0], MUIC_Title));
    EXPECT_TRUE(inspector.children(children[0]).empty());
    EXPECT_EQ(inspector.get(tabs.object(), MUIA_Background), static_cast<IPTR>(MUII_RegisterBack));
    EXPECT_EQ(inspector.get(tabs.object(), MUIA_Frame), static_cast<IPTR>(MUIV_Frame_Register));
}

}  // namespace
