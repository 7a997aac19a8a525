/*
 * Checks the window builder and the window wrapper against a simulated MUI. A builder without a
 * root object must throw before it creates anything; a complete one gives a window that is put
 * into an application, then read, changed, opened and closed through its wrapper. After each test
 * the fixture fails it if the simulation recorded an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <proto/muimaster.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/inspector.h>

#include "MUI/ApplicationBuilder.hpp"
#include "MUI/ApplicationScope.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"

namespace {

class Windows : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    // Errors recorded before this test must not fail it in TearDown.
    void SetUp() override { sim::clearErrors(); }
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }
};

// A custom window builder from the same template, naming itself in the
// missing-root failure.
class OwnWindowBuilder : public MUI::WindowBuilderTemplate<OwnWindowBuilder, MUI::Window> {
public:
    // The template begins its missing-root message with this text; for MUI::WindowBuilder the
    // message begins with the full template signature instead.
    static constexpr const char* objectSignature = "OwnWindowBuilder::object()";
    OwnWindowBuilder() : WindowBuilderTemplate(MUI::Window::className) {}
};

TEST_F(Windows, ABuilderWithoutRootObjectFailsBeforeCreatingAnything)
{
    // Taken before the builders are used, so an object left behind by either failure shows as a
    // higher count at the end.
    const size_t live = sim::Inspector().liveObjects().size();
    MUI::WindowBuilder builder;
    builder.tagID(AOS::Identifier("Main")).tagTitle("Title").tagScreenTitle("Screen").tagWidth(300).tagHeight(400)
        .tagAltWidth(400).tagAltHeight(500);
    try {
        builder.object();
        // Reached only when object() did not throw; without it, a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "U MUI::WindowBuilderTemplate<T, U>::object() const [with T = MUI::WindowBuilder; U = "
                               "MUI::Window], missing RootObject for Window!");
    }
    try {
        OwnWindowBuilder().object(0, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OwnWindowBuilder::object(), missing RootObject for Window!");
    }
    EXPECT_EQ(sim::Inspector().liveObjects().size(), live);
}

TEST_F(Windows, TheWrapperReadsAndWritesTheWindow)
{
    MUI::Area first(MUI::MakeObject::SimpleButton("_One"));
    MUI::Area second(MUI::MakeObject::SimpleButton("_Two"));
    // Both buttons join the cycle chain, which setActiveObjectNext follows below.
    first.setCycleChain(1);
    second.setCycleChain(1);
    MUI::Group root = MUI::GroupBuilder().tagChild(first).tagChild(second).object();
    MUI::Window window = MUI::WindowBuilder()
                             .tagID(AOS::Identifier("Main"))
                             .tagScreenTitle("Screen")
                             .tagDisableKeys(0x0002c000)
                             .tagRootObject(root)
                             .object();
    // The application owns the window, the window its root and the root the buttons, so this one
    // scope disposes them all.
    MUI::ApplicationScope scope(MUI::ApplicationBuilder().tagWindow(window).object());

    EXPECT_EQ(window.getID().toString(), "Main");
    EXPECT_EQ(window.getScreenTitle(), "Screen");
    EXPECT_EQ(window.getRootObject(), root.object());
    EXPECT_EQ(window.getDisableKeys(), 0x0002c000u);
    window.setDisableKeys(0);
    EXPECT_EQ(window.getDisableKeys(), 0u);
    window.setID(AOS::Identifier("Next"));
    EXPECT_EQ(window.getID().toString(), "Next");

    EXPECT_FALSE(window.isOpen());
    window.Open();
    EXPECT_TRUE(window.isOpen());
    // With no active object yet, the first step activates the first button of the chain and the
    // next step the second; null then leaves none active.
    window.setActiveObjectNext();
    EXPECT_EQ(window.getActiveObject(), first.object());
    window.setActiveObjectNext();
    EXPECT_EQ(window.getActiveObject(), second.object());
    window.setActiveObject(nullptr);
    EXPECT_EQ(window.getActiveObject(), nullptr);
    window.Close();
    EXPECT_FALSE(window.isOpen());
}

}  // namespace
