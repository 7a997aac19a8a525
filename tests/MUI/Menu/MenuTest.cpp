/*
 * Builds menus and a file popup with the builder classes, operates them through the simulated
 * driver and reads the outcome back through the wrappers. The menus and the popup are first placed
 * under an application whose window is open, because the driver starts from there. A choice
 * changes the MUI object, and a notification can carry that change on to a second object. Protocol
 * errors are cleared before a test and must be absent after it, so misuse of the toolkit fails a
 * test even when its own assertions hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <libraries/asl.h>
#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "MUI/ApplicationBuilder.hpp"
#include "MUI/ApplicationScope.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenuitemBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"

namespace {

class Menus : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    // Runs after the members are constructed, so anything recorded while the library was being
    // opened is dropped here.
    void SetUp() override { sim::clearErrors(); }
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }

    sim::Driver driver;
    sim::Inspector inspector;
};

TEST_F(Menus, BuiltMenusAreChosenThroughTheDriver)
{
    MUI::Menuitem open = MUI::Menuitem::Item("_Open...", 1001);
    MUI::Menuitem wrap = MUI::MenuitemBuilder()
                             .tagTitle("Wrap lines")
                             .tagUserData(1002)
                             .tagCheckit(true)
                             .tagToggle(true)
                             .tagChecked(true)
                             .object();
    MUI::Menuitem bar = MUI::Menuitem::Separator();
    MUI::Menu project = MUI::MenuBuilder().tagTitle("Project").tagChild(open).tagChild(bar).tagChild(wrap).object();
    MUI::Menustrip strip = MUI::MenustripBuilder().tagChild(project).object();
    MUI::Window window =
        MUI::WindowBuilder().tagRootObject(MUI::GroupBuilder().tagChild(MUI::MakeObject::HVSpace()).object()).object();
    MUI::Application app = MUI::ApplicationBuilder().tagWindow(window).tagMenustrip(strip).object();
    // Local to the test body, so it ends before TearDown reads the error list and before muiMaster
    // closes the library.
    MUI::ApplicationScope scope(app);
    window.Open();

    EXPECT_EQ(app.getMenustrip(), strip.object());
    EXPECT_EQ(app.getMenustrip<MUI::Menustrip>().object(), strip.object());
    EXPECT_EQ(bar.getTitle(), "");
    EXPECT_EQ(open.getTitle(), "_Open...");
    EXPECT_TRUE(wrap.getChecked());

    // A pane that follows the check state, as the program links them.
    MUI::Area pane(MUI::MakeObject::HVSpace());
    // MUIV_EveryTime fires on each change of the check state. The item starts checked, so the
    // first choice toggles it to false and the pane's ShowMe must follow to false.
    MUI::Notifier(wrap, MUIA_Menuitem_Checked, AOS::ValueObject(static_cast<LONG>(MUIV_EveryTime)))
        .to(pane)
        .setShowMe(false, true);
    ASSERT_TRUE(driver.chooseMenu(app.object(), {"Project", "Wrap lines"}));
    EXPECT_FALSE(wrap.getChecked());
    EXPECT_FALSE(pane.getShowMe());

    // Menu and item are disabled one at a time, so each refusal can be traced to its own level.
    project.setEnabled(false);
    EXPECT_EQ(driver.chooseMenu(app.object(), 1001).reason, "the menu is disabled");
    project.setEnabled(true);
    open.setEnabled(false);
    EXPECT_EQ(driver.chooseMenu(app.object(), 1001).reason, "the menu item is disabled");
    open.setEnabled(true);
    open.setTitle("_Open repository...");
    // The driver's path leaves out the underscore, although getTitle() returns it as part of the
    // title.
    ASSERT_TRUE(driver.chooseMenu(app.object(), {"Project", "Open repository..."}));
    // The IDs are the items' user data in order of choice: 1002 for the toggle, then 1001. The two
    // refused attempts in between add nothing.
    EXPECT_EQ(driver.takeReturnIds(app.object()), (std::vector<ULONG>{1002, 1001}));
    // The pane was not added to the window, so no parent disposes of it.
    MUI_DisposeObject(pane.object());
}

TEST_F(Menus, APopaslShowsItsRequesterState)
{
    MUI::String path = MUI::StringBuilder().object();
    MUI::Popasl pop = MUI::PopaslBuilder()
                          .tagString(path)
                          .tagButton(MUI::MakeObject::PopButton(MUII_PopFile))
                          .tagTitleText("Select a file")
                          .object();
    MUI::Window window = MUI::WindowBuilder().tagRootObject(MUI::GroupBuilder().tagChild(pop).object()).object();
    MUI::ApplicationScope scope(MUI::ApplicationBuilder().tagWindow(window).object());
    window.Open();

    EXPECT_FALSE(pop.getActive());
    EXPECT_EQ(pop.getType(), 0u);
    ASSERT_TRUE(driver.openFileRequester(pop.object()));
    // Active must hold just from opening the requester until it is answered.
    EXPECT_TRUE(pop.getActive());  // what the quit guard reads
    ASSERT_TRUE(driver.answerFileRequester(pop.object(), "Work:src/main.c"));
    EXPECT_FALSE(pop.getActive());
    // The answer lands in the string object given to tagString, which the path wrapper still
    // addresses.
    EXPECT_EQ(path.getContents(), "Work:src/main.c");
    EXPECT_EQ(inspector.fileRequesters().back().title, "Select a file");
    EXPECT_FALSE(inspector.fileRequesters().back().drawersOnly);
}

}  // namespace
