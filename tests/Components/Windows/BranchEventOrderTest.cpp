/*
 * Runs five branch windows in turn against one repository within one application and checks that
 * each action is published exactly once, on the expected side of the window's closing. The cases
 * form a chain: branches made, renamed or checked out by one case decide what later windows list,
 * so the case order and the row numbers belong together. At the end git itself is asked which
 * branches exist and which one is checked out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Components/Windows/CreateBranchFromWindow.hpp"
#include "Components/Windows/CreateBranchWindow.hpp"
#include "Components/Windows/DeleteBranchWindow.hpp"
#include "Components/Windows/RenameBranchWindow.hpp"
#include "Components/Windows/SwitchBranchWindow.hpp"
#include "WindowsFixture.hpp"

namespace {

class BranchEventOrder : public ComponentFixture {
protected:
    GitFixture git;
    Components::CreateBranchWindow create;
    Components::RenameBranchWindow rename;
    Components::SwitchBranchWindow switchTo;
    Components::CreateBranchFromWindow createFrom;
    Components::DeleteBranchWindow remove;
};

// Switch and delete publish before they close; create, create-from and
// rename close first.
TEST_F(BranchEventOrder, EachActionPublishesOnceOnItsOwnSideOfClosing)
{
    git.init();
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    // This extra branch fixes a row number used below: the delete window then lists main, old,
    // renamed, which puts renamed at row 2.
    git.git({"branch", "old"});
    useRepository(git.repositoryName(), git.repository().path);
    show({MUI::TextBuilder().tagContents("main").object().object()},
         {create.object(), rename.object(), switchTo.object(), createFrom.object(), remove.object()});

    struct Case {
        std::string name;
        const MUI::Window* window;
        std::function<void()> act;
        // Expected open state of the window at the moment its event arrives: true means published
        // before closing.
        bool openAtDelivery;
    };
    // The checked out branch goes from main to made, renamed, main and from. A failed ASSERT
    // leaves only its lambda, so the loop still runs the checks and the later cases.
    const std::vector<Case> cases{
        {"create", &create.root(),
         [&] {
             create.Open();
             ASSERT_TRUE(driver.setText(create.valueString().object(), "made"));
             ASSERT_TRUE(driver.click(create.actionButton().object()));
         },
         false},
        {"rename", &rename.root(),
         [&] {
             rename.open();
             ASSERT_TRUE(driver.setText(rename.valueString().object(), "renamed"));
             ASSERT_TRUE(driver.click(rename.actionButton().object()));
         },
         false},
        {"switch", &switchTo.root(),
         [&] {
             switchTo.Open();
             ASSERT_TRUE(driver.select(switchTo.branchList().object(), 0));  // main
             ASSERT_TRUE(driver.click(switchTo.actionButton().object()));
         },
         true},
        {"create from", &createFrom.root(),
         [&] {
             createFrom.Open();
             ASSERT_TRUE(driver.select(createFrom.branchList().object(), 0));
             ASSERT_TRUE(driver.type(createFrom.nameString().object(), "from"));
             ASSERT_TRUE(driver.click(createFrom.actionButton().object()));
         },
         false},
        {"delete", &remove.root(),
         [&] {
             remove.Open();
             ASSERT_TRUE(driver.select(remove.branchList().object(), 2));  // renamed
             // The answer has to be waiting before the click, because the confirmation comes up
             // while the click is being handled.
             driver.answerRequester("_Delete");
             ASSERT_TRUE(driver.click(remove.actionButton().object()));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BranchEvents::instance().watch(c.window);
        c.act();
        // Comparing with a one-element vector checks two things at once: a missing or second event
        // changes the length, a wrong order changes the value.
        EXPECT_EQ(BranchEvents::instance().openAtDelivery, std::vector<bool>{c.openAtDelivery});
        EXPECT_FALSE(c.window->isOpen());
    }
    // What the actions did, as git sees it.
    EXPECT_EQ(git.git({"branch", "--format=%(refname:short)"}), "from\nmain\nold\n");
    EXPECT_EQ(git.git({"branch", "--show-current"}), "from\n");
}

}  // namespace
