/*
 * Checks the fixed contents of the About and What is New windows and that both can be closed and
 * opened again. The two windows are members of the fixture, so they exist before SetUp() shows
 * them beside a main window holding a single text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Windows/AboutWindow.hpp"
#include "Components/Windows/WhatIsNewWindow.hpp"
#include "Components/WindowIds.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"

namespace {

class InformationWindows : public ComponentFixture {
protected:
    void SetUp() override
    {
        show({MUI::TextBuilder().tagContents("main").object().object()}, {about.object(), whatIsNew.object()});
    }

    // Both are destroyed before the ComponentFixture part that showed them.
    Components::AboutWindow about;
    Components::WhatIsNewWindow whatIsNew;
};

TEST_F(InformationWindows, WhatIsNewListsTheChangesUnderTheirHeaders)
{
    // "\033" ends after three octal digits, so '8' is a character of its own: escape plus 8 is a
    // MUI text control that sets the headers apart from the entries.
    const std::vector<std::string> expected{
        "\0338New Features:",
        "- added option 'copy file name' in file context menus",
        "- configuration for diff colors",
        "- configurable 'lines of context' for diff",
        "- added 'What is New' window",
        "- added Shell tab",
        "- added application icon",
        "- now Quillmere can be run from icon",
        "- configuration of commits history date format",
        "- added option to save output log to file",
        "\0338Updates:",
        "- updated appearance of History list",
        "- updated branch list, now shows also remote branches",
        "- enhanced branch deletion",
        "- enhanced branch switching",
        "- enhanced local repository handling",
        "\0338Bug Fixes:",
        "- fixed text 'shorten' in few places",
        "- fixed error handling for commands",
    };
    std::vector<std::string> rows;
    for (const auto& row : inspector.rows(whatIsNew.changeList().object())) {
        rows.push_back(row.front());
    }
    // Compares the complete list in order, so any change to the entries has to be repeated above.
    EXPECT_EQ(rows, expected);
    // The current version is spelled out here and only the previous one comes from the constant,
    // so a new version needs this text changed.
    const std::string header = "Current version: 0.16.30 (24.07.2024) ... Previous public version: " +
                               Text::WhatsNew::PreviousVersion;
    EXPECT_EQ(inspector.byLabel(whatIsNew.object(), header).size(), 1u);
    EXPECT_EQ(whatIsNew.root().getTitle(), "What is New...");
    EXPECT_EQ(whatIsNew.root().getID(), WindowIds::WhatIsNew);
}

TEST_F(InformationWindows, AboutShowsTheLogoAtItsSizeAndBothTexts)
{
    Object* logo = about.logo().object();
    // The attribute holds a pointer, returned as an integer and cast back. In a MUI image
    // specification "5:" introduces the name of a picture file.
    EXPECT_EQ(reinterpret_cast<const char*>(inspector.get(logo, MUIA_Image_Spec)), "5:" + Images::AppLogo);
    EXPECT_EQ(inspector.get(logo, MUIA_FixWidth), 496u);
    EXPECT_EQ(inspector.get(logo, MUIA_FixHeight), 266u);
    // Scaling is allowed in both directions, so the picture can fill the fixed size.
    EXPECT_EQ(inspector.get(logo, MUIA_Image_FreeHoriz), 1u);
    EXPECT_EQ(inspector.get(logo, MUIA_Image_FreeVert), 1u);
    EXPECT_EQ(inspector.byLabel(about.object(), Text::Labels[227]).size(), 1u);
    EXPECT_EQ(inspector.byLabel(about.object(), Text::Labels[228]).size(), 1u);
    EXPECT_EQ(about.root().getTitle(), "About...");
    EXPECT_EQ(about.root().getID(), WindowIds::About);
}

TEST_F(InformationWindows, BothCloseOnOkAndOnTheCloseGadget)
{
    for (Components::WindowRoot* window : std::vector<Components::WindowRoot*>{&about, &whatIsNew}) {
        // The loop knows the windows only as WindowRoot, so the button is picked by comparing
        // addresses.
        const Object* ok = window == &about ? about.okButton().object() : whatIsNew.okButton().object();
        window->Open();
        ASSERT_EQ(inspector.get(window->object(), MUIA_Window_Open), 1u);
        ASSERT_TRUE(driver.click(const_cast<Object*>(ok)));
        EXPECT_EQ(inspector.get(window->object(), MUIA_Window_Open), 0u);
        // Opened a second time to try the close gadget, which also proves that closing by Ok is
        // not final.
        window->Open();
        ASSERT_TRUE(driver.closeWindow(window->object()));
        EXPECT_EQ(inspector.get(window->object(), MUIA_Window_Open), 0u);
    }
}

}  // namespace
