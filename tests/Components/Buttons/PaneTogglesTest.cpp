#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Buttons/ShowHideBottomPanelButton.hpp"
#include "Components/Buttons/ShowHideLeftSideBarButton.hpp"
#include "Components/WindowIds.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using PaneToggles = ComponentFixture;

std::string specOf(const sim::Inspector& inspector, Object* image)
{
    return reinterpret_cast<const char*>(inspector.get(image, MUIA_Image_Spec));
}

TEST_F(PaneToggles, EachToggleStartsSelectedOnItsShownPage)
{
    const Components::ShowHideLeftSideBarButton left;
    const Components::ShowHideBottomPanelButton bottom;
    show({left.object(), bottom.object()});

    struct Case {
        Object* toggle;
        std::string name;
        ULONG userData;
        std::vector<std::string> images;
        std::vector<std::string> tooltips;
        IPTR width;
        IPTR height;
    };
    const std::vector<Case> cases{
        {left.object(),
         "SHLP",
         WindowIds::ShowHideLeftSideBarButton.id,
         {"5:PROGDIR:images/toolbar/sidebar-expand.24x24.png", "5:PROGDIR:images/toolbar/sidebar-collapse.24x24.png"},
         {"Hide left Sidebar", "Show left Sidebar"},
         24,
         24},
        {bottom.object(),
         "SHBP",
         WindowIds::ShowHideBottomPanelButton.id,
         {"5:PROGDIR:images/common/fold-down.14x12.png", "5:PROGDIR:images/common/fold-up.14x12.png"},
         {"Hide Bottom Panel", "Show Bottom Panel"},
         14,
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inspector.byUserData(app, c.userData), std::vector<Object*>{c.toggle});
        EXPECT_EQ(inspector.get(c.toggle, MUIA_Selected), 1u);
        EXPECT_EQ(inspector.get(c.toggle, MUIA_Group_ActivePage), 0u);
        const auto pages = inspector.children(c.toggle);
        ASSERT_EQ(pages.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(specOf(inspector, pages[i]), c.images[i]);
            EXPECT_EQ(reinterpret_cast<const char*>(inspector.get(pages[i], MUIA_ShortHelp)), c.tooltips[i]);
            EXPECT_EQ(inspector.get(pages[i], MUIA_FixWidth), c.width);
            EXPECT_EQ(inspector.get(pages[i], MUIA_FixHeight), c.height);
        }
        // A click only flips the selection; the application object's
        // notifications turn the page.
        ASSERT_TRUE(driver.click(c.toggle));
        EXPECT_EQ(inspector.get(c.toggle, MUIA_Selected), 0u);
    }
}

}  // namespace
