#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Components/Windows/GitConfigWindow.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitFixture.hpp"
#include "support/HostEditorStub.hpp"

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

// git's editor is the platform's text editor as "Open in Editor" starts it:
// $VISUAL in a terminal window (a stand-in for the terminal runs what follows
// its -e), whatever git's own core.editor says. Where no editor can be shown,
// or git fails, an error line says why.
TEST_F(GitConfigGlobal, EditRunsGitWithThePlatformsEditorAndShowsFailures)
{
    HostEditorStub editor;
    git.setGlobalConfig("core.editor", "false");
    EventRecorder log({EventId::LogErrorOutput, EventId::LogError, EventId::LogFatal});

    // Headless: nothing starts, the editor's line says why.
    GitConfigWindow& window = openWindow();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(log.details(), std::vector<std::string>{std::to_string(EventId::LogErrorOutput) +
                                                      ":Vessmark: no display to edit on"});

    ASSERT_TRUE(editor.display()) << editor.failure();
    window.open();
    ASSERT_TRUE(driver.setText(window.nameString().object(), "Not Saved"));
    ASSERT_TRUE(driver.click(window.editButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(editor.edited(), git.globalConfigFile() + "\n");
    EXPECT_EQ(globalValue("user.name"), "Fixture Author");
    EXPECT_EQ(log.details().size(), 1u);

    // git fails (its global file cannot be made): git's own line.
    ::setenv("GIT_CONFIG_GLOBAL", editor.directory().file("missing/config").c_str(), 1);
    window.open();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    ::setenv("GIT_CONFIG_GLOBAL", git.globalConfigFile().c_str(), 1);
    ASSERT_GT(log.details().size(), 1u);
    const auto line = std::find_if(log.details().begin() + 1, log.details().end(), [](const std::string& detail) {
        return detail.find("missing/config") != std::string::npos;
    });
    EXPECT_NE(line, log.details().end()) << log.details().back();
}

// A GIT_EDITOR of the user's (here a terminal editor) never reaches git:
// the platform's editor shows the global file and git does not wait.
TEST_F(GitConfigGlobal, EditIgnoresTheUsersGitEditor)
{
    HostEditorStub editor;
    ASSERT_TRUE(editor.display()) << editor.failure();
    ::setenv("GIT_EDITOR", "vim", 1);
    ::setenv("EDITOR", "vim", 1);
    GitConfigWindow& window = openWindow();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    EXPECT_EQ(editor.edited(), git.globalConfigFile() + "\n");
    ::unsetenv("GIT_EDITOR");
    ::unsetenv("EDITOR");
}

}  // namespace
