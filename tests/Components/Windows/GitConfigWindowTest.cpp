#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Windows/GitConfigWindow.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using Components::GitConfigWindow;

class GitConfigGlobal : public ComponentFixture {
protected:
    GitConfigWindow& openWindow()
    {
        show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)});
        GitConfigWindow& config = WindowRegistry::instance().gitConfig;
        config.open();
        return config;
    }

    // The key as the global file holds it; "<unset>" when it is not there.
    std::string globalValue(const std::string& key) const
    {
        const auto run = git.gitRun({"config", "--file", git.globalConfigFile(), "--get", key});
        if (run.code != 0) {
            return "<unset>";
        }
        return run.out.substr(0, run.out.find('\n'));
    }

    bool isOpen(const GitConfigWindow& window) const { return inspector.get(window.object(), MUIA_Window_Open) != 0; }

    GitFixture git;
};

TEST_F(GitConfigGlobal, ShowsTheGlobalKeysAndSavesTrimmedValues)
{
    git.gitRun({"config", "--file", git.globalConfigFile(), "--unset", "user.email"});
    GitConfigWindow& window = openWindow();
    EXPECT_TRUE(isOpen(window));
    EXPECT_EQ(window.nameString().getContents(), "Fixture Author");
    EXPECT_EQ(window.emailString().getContents(), "");
    EXPECT_EQ(window.defaultBranchString().getContents(), "main");

    ASSERT_TRUE(driver.setText(window.nameString().object(), "  Ann  Other \t"));
    ASSERT_TRUE(driver.setText(window.emailString().object(), " ann@example.invalid\n"));
    // Blanks only: the key goes.
    ASSERT_TRUE(driver.setText(window.defaultBranchString().object(), "   "));
    ASSERT_TRUE(driver.click(window.saveButton().object()));

    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(globalValue("user.name"), "Ann  Other");
    EXPECT_EQ(globalValue("user.email"), "ann@example.invalid");
    EXPECT_EQ(globalValue("init.defaultBranch"), "<unset>");

    // Opening again reads git, also after a cancelled edit.
    window.open();
    EXPECT_EQ(window.nameString().getContents(), "Ann  Other");
    EXPECT_EQ(window.defaultBranchString().getContents(), "");
    ASSERT_TRUE(driver.setText(window.nameString().object(), "Cancelled"));
    ASSERT_TRUE(driver.click(window.cancelButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(globalValue("user.name"), "Ann  Other");
    window.open();
    EXPECT_EQ(window.nameString().getContents(), "Ann  Other");
    ASSERT_TRUE(driver.closeWindow(window.object()));
    EXPECT_FALSE(isOpen(window));
}

TEST_F(GitConfigGlobal, EditStartsGitsEditorAndSavesNothing)
{
    const std::string marker = git.hostPath("edited");
    const std::string editor = git.hostPath("editor.sh");
    {
        std::ofstream script(editor);
        script << "#!/bin/sh\necho \"$1\" > '" << marker << "'\n";
    }
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    git.setGlobalConfig("core.editor", editor);

    GitConfigWindow& window = openWindow();
    ASSERT_TRUE(driver.setText(window.nameString().object(), "Not Saved"));
    ASSERT_TRUE(driver.click(window.editButton().object()));
    EXPECT_FALSE(isOpen(window));

    // git runs the editor in the background: wait for its mark.
    const auto deadline = std::chrono::system_clock::now() + std::chrono::seconds(20);
    const auto edited = [&] {
        std::ifstream in(marker);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    while (edited().find('\n') == std::string::npos && std::chrono::system_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The editor was given the private global file.
    EXPECT_EQ(edited(), git.globalConfigFile() + "\n");
    EXPECT_EQ(globalValue("user.name"), "Fixture Author");
}

}  // namespace
