/*
 * Drives the side bar together with the two page groups it is given, which stand outside it in the
 * window. Clicks and published events go in; what comes out is read from the screen objects: which
 * pages are active, what can be seen, which controls are enabled. The repository button decides
 * between the tabs and the repository list on the left and, in step with that, between the working
 * pages and the welcome text on the right. The tabs then choose the content page. The current
 * repository lives in a shared manager, so a test sets it there first and then publishes the event
 * that the side bar answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/History/HistoryView.hpp"
#include "Components/SideBar/LeftSideBar.hpp"
#include "Components/Stash/View.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using sim::Inspector;

// The side bar beside the right part of the main window as the application
// core lays it out: the right pages (the tool bar over the content pages,
// then the welcome text) and the content pages (the changes page's diff,
// the stash page, the history page).
class LeftSideBarTest : public ComponentFixture {
protected:
    // The commit is made after the side bar and its pages are built, as members are constructed
    // before this body runs. The repository becomes the current one when a test calls
    // useFixtureRepository().
    LeftSideBarTest()
    {
        git.init();
        git.write("a.txt", "one\n");
        git.commitAll("first");
    }

    void SetUp() override
    {
        // Both objects are shown together because a click in the side bar has to be seen in the
        // pages beside it.
        show({side.object(), rightPages.object()});
        // The button, the tabs and the repository list are in front.
    }

    // The order of the list gives each child its page number, counted from 0: for the content
    // pages 0 is the diff, 1 the stash page and 2 the history. It is static because member
    // initialisers call it while the fixture is still being built.
    static MUI::Group pageGroup(std::initializer_list<Object*> pages)
    {
        MUI::GroupBuilder builder;
        builder.tagPageMode(true);
        for (Object* page : pages) {
            builder.tagChild(page);
        }
        return builder.object();
    }

    // Sets the manager's state; the tests publish the matching event themselves afterwards, which
    // lets them check the state before and after it.
    void useFixtureRepository()
    {
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        repositories.setCurrent(repositories.add(git.repository()));
    }

    LONG page(const MUI::Group& group) const { return static_cast<LONG>(inspector.get(group.object(), MUIA_Group_ActivePage)); }
    bool pressed() const { return inspector.get(side.repositoryButton().object(), MUIA_Selected) == 1; }

    // The members are built from top to bottom and each group takes objects built above it, with
    // the side bar last because it takes both groups and both views. Moving one up would hand over
    // an object that does not exist yet.
    GitFixture git;
    Components::Stash::View stash;
    Components::HistoryView history;
    Object* diffPage = MUI::TextBuilder().tagContents("diff").object().object();
    Object* toolBar = MUI::TextBuilder().tagContents("tool bar").object().object();
    Object* welcome = MUI::FloattextBuilder().tagText(Text::Messages[32]).object().object();
    MUI::Group contentPages = pageGroup({diffPage, stash.object(), history.object()});
    MUI::Group rightSide = MUI::GroupBuilder().tagChild(toolBar).tagChild(contentPages).object();
    // Page 0 is the tool bar with the content pages, page 1 the welcome text.
    MUI::Group rightPages = pageGroup({rightSide.object(), welcome});
    Components::LeftSideBar side{rightPages, contentPages, stash, history};
};

TEST_F(LeftSideBarTest, TheButtonSwitchesBothPartsAndTheTabsSwitchTheContent)
{
    EXPECT_EQ(inspector.get(side.object(), MUIA_UserData), WindowIds::LeftSideBar.id);
    EXPECT_EQ(Inspector::plainText(side.repositoryButton().getTitle()), "Current Repository");
    EXPECT_EQ(Inspector::plainText(side.repositoryButton().getSubtitle()), "---");
    EXPECT_TRUE(inspector.visible(side.changes().object()));
    EXPECT_TRUE(inspector.visible(toolBar));
    EXPECT_TRUE(inspector.visible(diffPage));

    // The first click presses the button and brings up list and welcome text; the second, below,
    // releases it and brings back both parts.
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    EXPECT_TRUE(inspector.visible(side.repositoryList().object()));
    EXPECT_FALSE(inspector.visible(side.tabsContainer().object()));
    EXPECT_TRUE(inspector.visible(welcome));
    EXPECT_FALSE(inspector.visible(toolBar));
    EXPECT_FALSE(inspector.visible(diffPage));

    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    EXPECT_TRUE(inspector.visible(side.changes().object()));
    EXPECT_TRUE(inspector.visible(toolBar));

    struct Case {
        // Serves as the index of the tab to click and as the page number expected in contentPages,
        // so the two groups must keep the same order.
        LONG tab;
        Object* shown;
    };
    // Page 0 is in front at the start, so the run goes 2, 1, 0: every click has to change the page
    // to pass.
    const Case cases[] = {{2, history.object()}, {1, stash.object()}, {0, diffPage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(driver.clickTab(side.tabsContainer().object(), c.tab));
        EXPECT_EQ(page(contentPages), c.tab);
        EXPECT_TRUE(inspector.visible(c.shown));
    }
}

TEST_F(LeftSideBarTest, WithoutARepositoryTheTabsAreDisabledButTheListOpens)
{
    // The test above clicks the tabs without this event; here the side bar handles the start with
    // no current repository and disables them.
    EventBus::instance().publish(EventId::AppStarted);
    EXPECT_FALSE(inspector.enabled(side.tabsContainer().object()));
    EXPECT_FALSE(driver.clickTab(side.tabsContainer().object(), 1));
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    EXPECT_TRUE(inspector.visible(side.repositoryList().object()));
    EXPECT_TRUE(inspector.enabled(side.repositoryList().object()));
}

TEST_F(LeftSideBarTest, ChoosingARepositoryReleasesTheButton)
{
    EventBus::instance().publish(EventId::AppStarted);
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    ASSERT_TRUE(pressed());

    // The repository is made current before the event goes out, so the side bar finds it when it
    // handles the event.
    useFixtureRepository();
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    EXPECT_FALSE(pressed());
    // Page 0 on the left holds the tabs, page 0 on the right the tool bar and content.
    EXPECT_EQ(page(side.leftPages()), 0);
    EXPECT_EQ(page(rightPages), 0);
    EXPECT_TRUE(inspector.enabled(side.tabsContainer().object()));
    EXPECT_TRUE(inspector.visible(toolBar));

    // Losing the repository releases it too, and the tabs go disabled.
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    RepositoryManagerCore::instance().setCurrent(nullptr);
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    EXPECT_FALSE(pressed());
    EXPECT_TRUE(inspector.visible(side.tabsContainer().object()));
    EXPECT_FALSE(inspector.enabled(side.tabsContainer().object()));
}

// The event changes the tab and the content page at once but leaves the button pressed, so the
// repository list stays in front of the tab it has chosen.
TEST_F(LeftSideBarTest, ViewStashBringsUpTheStashTabBehindThePressedButton)
{
    useFixtureRepository();
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    EventBus::instance().publish(ReturnId::ViewStash);
    EXPECT_TRUE(pressed());
    EXPECT_TRUE(inspector.visible(side.repositoryList().object()));
    EXPECT_EQ(page(side.tabsContainer().root()), 1);
    EXPECT_EQ(page(contentPages), 1);
    // Releasing the button uncovers page 1, chosen in the meantime, and not the page that was in
    // front before the press.
    ASSERT_TRUE(driver.click(side.repositoryButton().object()));
    EXPECT_TRUE(inspector.visible(stash.object()));
}

TEST_F(LeftSideBarTest, TheButtonShowsTheRepositoryName)
{
    useFixtureRepository();
    EventBus::instance().publish(EventId::RepositoryNameChanged, StringEventArgument("repo", false));
    EXPECT_EQ(Inspector::plainText(side.repositoryButton().getSubtitle()), "repo");
    // With no current repository and an empty name the subtitle goes back to the dashes it starts
    // with.
    RepositoryManagerCore::instance().setCurrent(nullptr);
    EventBus::instance().publish(EventId::RepositoryNameChanged, StringEventArgument("", false));
    EXPECT_EQ(Inspector::plainText(side.repositoryButton().getSubtitle()), "---");
}

}  // namespace
