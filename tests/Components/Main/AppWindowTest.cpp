/*
 * Publishes the two bus events that switch the main window's content off and on, and checks that a
 * text inside the root group refuses and then takes a click while the window stays open.
 */
#include <gtest/gtest.h>

#include "Components/Main/AppWindow.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using AppWindowTest = ComponentFixture;

TEST_F(AppWindowTest, TheDisableAndEnableEventsSwitchTheWholeContent)
{
    // Without an input mode the text would take no click even when enabled, so the click checks
    // below could not tell the two states apart.
    Object* text = MUI::TextBuilder().tagContents("content").tagInputMode(1).object().object();
    Components::AppWindow main(MUI::GroupBuilder().tagChild(text).object());
    window = main.object();
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 0u);  // the run loop opens it
    EXPECT_EQ(inspector.get(window, MUIA_Window_ID), WindowIds::Main.id);
    EXPECT_EQ(inspector.get(window, MUIA_Window_RootObject), reinterpret_cast<IPTR>(main.rootGroup().object()));
    SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);

    EventBus::instance().publish(EventId::MainWindowDisable);
    EXPECT_FALSE(inspector.enabled(text));
    // The refused click shows that the disabled state reaches the child in use, beyond the
    // attribute.
    EXPECT_FALSE(driver.click(text));
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 1u);

    EventBus::instance().publish(EventId::MainWindowEnable);
    EXPECT_TRUE(inspector.enabled(text));
    EXPECT_TRUE(driver.click(text));
}

}  // namespace
