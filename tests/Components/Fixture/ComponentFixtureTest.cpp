/*
 * Checks the component fixture itself: objects passed to show() end up in an open window, while
 * extra windows stay closed.
 */
#include <gtest/gtest.h>

#include <string>

#include <standin/openurl.h>

#include <filesystem>
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using ComponentFixtureTest = ComponentFixture;

TEST_F(ComponentFixtureTest, ShowsObjectsInAnOpenWindowWithClosedExtraWindows)
{
    Object* text = MUI::TextBuilder().tagContents("hello").object().object();
    Object* extra = MUI::WindowBuilder().tagRootObject(MUI::TextBuilder().object()).object().object();
    show({text}, {extra});
    EXPECT_EQ(inspector.get(window, MUIA_Window_Open), 1u);
    EXPECT_EQ(inspector.get(extra, MUIA_Window_Open), 0u);
    EXPECT_EQ(inspector.text(text), "hello");
}

TEST_F(ComponentFixtureTest, EachTestHasItsOwnProgramDirectoryAndRepositoryList)
{
    // The list is empty although its settings file already exists, so a test may rely on the file
    // without having added a repository.
    EXPECT_TRUE(RepositoryManagerCore::instance().getAll().empty());
    EXPECT_TRUE(std::filesystem::exists(programFile("settings/quillmere.repositories.json")));
}

}  // namespace
