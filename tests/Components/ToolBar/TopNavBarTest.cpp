/*
 * Shows the top navigation bar in a window and checks its buttons against events from the bus. The
 * layout has to stay fixed whichever events arrive, while the branch button takes its text and
 * enabled state from CurrentBranchChanged. A click on that button leads out of the bar to the
 * switch-branch window held by the window registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/ToolBar/TopNavBar.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using sim::Inspector;

class TopNavBarTest : public ComponentFixture {
protected:
    // GoogleTest makes a new fixture for each test, so bar starts without a branch every time.
    void SetUp() override { show({bar.object()}); }

    Components::TopNavBar bar;
};

TEST_F(TopNavBarTest, HoldsItsButtonsInOrder)
{
    EXPECT_EQ(inspector.get(bar.object(), MUIA_UserData), WindowIds::TopNavBar.id);
    EXPECT_EQ(inspector.get(bar.object(), MUIA_ObjectID), WindowIds::TopNavBar.id);
    // Whatever order the events come in, the layout stays.
    EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument("main", "origin/main"));
    EventBus::instance().publish(EventId::RemoteNameChanged, StringEventArgument("origin", false));
    EXPECT_EQ(inspector.children(bar.object()),
              (std::vector<Object*>{bar.leftSideBarToggle().object(), bar.currentBranchButton().object(),
                                    bar.fetchButton().object(), bar.pullButton().object(),
                                    bar.pushButton().object()}));
    // The whole result list is compared, so a second object with the toggle's id would fail here.
    EXPECT_EQ(inspector.byUserData(bar.object(), WindowIds::ShowHideLeftSideBarButton.id),
              std::vector<Object*>{bar.leftSideBarToggle().object()});
}

TEST_F(TopNavBarTest, TheBranchButtonFollowsTheCurrentBranch)
{
    const Components::CurrentBranchButton& button = bar.currentBranchButton();
    EXPECT_EQ(Inspector::plainText(button.getTitle()), "Current Branch");
    EXPECT_EQ(Inspector::plainText(button.getSubtitle()), "--");
    EXPECT_FALSE(inspector.enabled(button.object()));
    EXPECT_FALSE(driver.click(button.object()));

    struct Case {
        std::string local;
        std::string remote;
        std::string shown;
        bool enabled;
    };
    // An empty local name alone decides: with "origin/main" as the remote the button still shows
    // "--" and is disabled. In the last row the name itself holds escape bytes, which have to come
    // out as a visible "^[" instead of acting as text formatting.
    const Case cases[] = {
        {"main", "", "main", true},
        {"feature/x", "origin/feature/x", "feature/x", true},
        {"", "origin/main", "--", false},
        {"", "", "--", false},
        {"\033bx\0338", "", "^[bx^[8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local + "|" + c.remote);
        EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument(c.local, c.remote));
        // An octal escape takes at most three digits, so "\0338" is the escape byte followed by
        // the character 8.
        EXPECT_EQ(Inspector::plainText(button.getSubtitle()), c.shown);
        // The branch name is the emphasised line, the title is plain.
        EXPECT_EQ(button.getSubtitle().rfind("\0338", 0) == 0, true);
        EXPECT_EQ(inspector.enabled(button.object()), c.enabled);
    }
}

TEST_F(TopNavBarTest, AClickOnTheBranchOpensTheSwitchBranchWindow)
{
    Object* switchBranch = WindowRegistry::instance().switchBranch.object();
    EXPECT_EQ(inspector.get(switchBranch, MUIA_Window_Open), 0u);
    EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument("main", ""));
    // The window reads the branches as it opens; with no repository chosen
    // it says so and shows an empty list.
    driver.answerRequester("_Ok");
    // The requester comes up during this click, which is why its answer is set beforehand.
    ASSERT_TRUE(driver.click(bar.currentBranchButton().object()));
    EXPECT_EQ(inspector.get(switchBranch, MUIA_Window_Open), 1u);
    ASSERT_FALSE(inspector.requesters().empty());
    EXPECT_EQ(inspector.requesters().back().body, "\033cNo repository selected.");
}

}  // namespace
