/*
 * Drives the repository settings window through its gadgets against a real git repository and
 * checks what reaches the disk, the event bus and the log. A test prepares .git/config or
 * .gitignore, opens the window with openWindow(), types and clicks, then reads the files back.
 * Opening the window again rereads the repository, so what changed on disk between two openings
 * shows up. Two records run side by side: the fixture's recorder takes Refresh, the sign that
 * .gitignore was written, while GitEvents gathers log texts. Both accumulate, so they are cleared
 * before a step whose output is judged alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <standin/desktop.h>

#include "AOS/OpenURLBaseScope.hpp"
#include "Components/Windows/RepositorySettingsWindow.hpp"
#include "Core/EventId.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/HostEditorStub.hpp"

namespace {

using Components::RepositorySettingsWindow;

// The repository starts with one commit, no .gitignore and no user.name or user.email of its own,
// so a value found there later was put there by the test or by the window.
class RepositorySettings : public ComponentFixture {
protected:
    RepositorySettings() : events({EventId::Refresh})
    {
        // The picker test counts on the order of these two: row 0 of its list is C++ and row 1 is
        // Node.
        programDirectory().write("git.ignore/C++.gitignore", "*.o\n*.obj\n");
        programDirectory().write("git.ignore/Node.gitignore", "node_modules/\n");
        // Comes after both templates are on disk, so that the scan can find them.
        rescanTemplates();
        git.init();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        // The log is shared by the whole process; emptied here, it holds nothing from the setup
        // when a test begins.
        GitEvents::instance().clear();
    }

    // The registry's window over the fixture's repository (of the kind),
    // opened.
    RepositorySettingsWindow& openWindow(Repository::Kind kind = Repository::Kind::Git)
    {
        // The order matters: the window shows the repository that is current when it opens, so the
        // repository is added and made current first. The pointer from add() is what becomes
        // current, since the temporary passed in is gone by the next line.
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        const Repository* added = repositories.add(Repository("repo", git.platformPath("repo"), kind));
        repositories.setCurrent(added);
        // The rectangle is mere filler for the application's content; the window under test comes
        // from the registry.
        show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)});
        RepositorySettingsWindow& settings = WindowRegistry::instance().repositorySettings;
        settings.open();
        return settings;
    }

    // The key as the repository's own file holds it; "<unset>" when absent.
    std::string localValue(const std::string& key) const
    {
        // With --file git looks at this one file and does not fall back to the global
        // configuration, so a key that is set only globally counts as absent.
        const auto run = git.gitRun({"config", "--file", git.repoPath(".git/config"), "--get", key});
        // Any exit code but 0 gives "<unset>", an unreadable file included. Otherwise the value is
        // cut at its first line feed, which drops the one git prints after it.
        return run.code != 0 ? "<unset>" : run.out.substr(0, run.out.find('\n'));
    }

    // Tells an accepted save from a refused one: the window closes after the first and stays open
    // after a .gitignore that could not be written.
    bool isOpen(const Components::WindowRoot& window) const
    {
        return inspector.get(window.object(), MUIA_Window_Open) != 0;
    }

    // The page follows from the host in the remote's address: 2 for github.com, 3 for gitlab.com,
    // 4 for bitbucket.org, and 1 for another host, for text that is no address and for no remote
    // at all.
    LONG logoPage(const RepositorySettingsWindow& window) const
    {
        return static_cast<LONG>(inspector.get(window.hostLogos().object(), MUIA_Group_ActivePage));
    }

    // The editor, the template button and the documentation link are on page 1, so tests come here
    // before they use them. A failed ASSERT leaves this helper alone: the test is marked as
    // failed, but its caller carries on.
    void showIgnoredFiles(const RepositorySettingsWindow& window)
    {
        ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 1));
    }

    GitFixture git;
    EventRecorder events;
};

TEST_F(RepositorySettings, ShowsTheRepositoryAndTheLogoOfItsRemote)
{
    struct Case {
        const char* remote;  // nullptr: no remote
        LONG page;
    };
    const std::vector<Case> cases{
        {"git@github.com:owner/repo.git", 2},
        {"https://gitlab.com/owner/repo", 3},
        {"git@bitbucket.org:owner/repo.git", 4},
        {"https://git.example.com/owner/repo.git", 1},
        {"not an address", 1},
        {nullptr, 1},
    };
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.nameText().getContents(), "repo");
    // The path was added without a closing slash; the window shows it with one.
    EXPECT_EQ(window.pathText().getContents(), git.platformPath("repo") + "/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote != nullptr ? c.remote : "no remote");
        if (c.remote != nullptr) {
            git.git({"config", "remote.origin.url", c.remote});
        } else {
            git.git({"config", "--unset", "remote.origin.url"});
        }
        // The window is still open from the previous pass. Opening it again must read the new
        // remote all the same, or the text and logo of the case before would remain.
        window.open();
        EXPECT_EQ(window.remoteText().getContents(), c.remote != nullptr ? c.remote : "");
        EXPECT_EQ(logoPage(window), c.page);
    }
}

TEST_F(RepositorySettings, ReadsAndWritesTheLocalIdentity)
{
    // Set before the window opens, because the fields are filled at that moment.
    git.git({"config", "user.name", "Repo Person"});
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.nameString().getContents(), "Repo Person");
    // Only the repository's own file counts: the global address is not its.
    EXPECT_EQ(window.emailString().getContents(), "");

    // Blanks and tabs at both ends are cut and those inside are kept: "\t New  Name " is stored as
    // "New  Name", with its two inner blanks.
    ASSERT_TRUE(driver.setText(window.nameString().object(), "\t New  Name "));
    ASSERT_TRUE(driver.setText(window.emailString().object(), " new@example.invalid "));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(localValue("user.name"), "New  Name");
    EXPECT_EQ(localValue("user.email"), "new@example.invalid");
    // No .gitignore and an empty editor: no file, no refresh.
    EXPECT_FALSE(git.exists(".gitignore"));
    EXPECT_TRUE(events.ids().empty());

    window.open();
    EXPECT_EQ(window.emailString().getContents(), "new@example.invalid");
    // Three blanks trim to nothing, and emptying a field that held a value removes its key instead
    // of storing an empty one. The address was not touched and stays.
    ASSERT_TRUE(driver.setText(window.nameString().object(), "   "));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_EQ(localValue("user.name"), "<unset>");
    EXPECT_EQ(localValue("user.email"), "new@example.invalid");
}

TEST_F(RepositorySettings, FieldsLeftAsReadWriteNothing)
{
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.nameString().getContents(), "");
    // The whole text is kept for comparison, so that an empty section or a changed layout would
    // show as well, not just the two keys.
    const std::string config = git.read(".git/config");
    // What opening the window logged does not count; the check below is about the save alone.
    GitEvents::instance().clear();
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(localValue("user.name"), "<unset>");
    EXPECT_EQ(localValue("user.email"), "<unset>");
    EXPECT_EQ(git.read(".git/config"), config);
    // An unchanged file could also come from writing equal values. The empty command log shows
    // that no git command was published for this save.
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogCommand).empty());

    // A changed field lands in the repository's file only.
    const std::string global = git.gitRun({"config", "--global", "--list"}).out;
    window.open();
    ASSERT_TRUE(driver.setText(window.emailString().object(), "repo@example.invalid"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_EQ(localValue("user.email"), "repo@example.invalid");
    EXPECT_EQ(localValue("user.name"), "<unset>");
    EXPECT_EQ(git.gitRun({"config", "--global", "--list"}).out, global);
}

TEST_F(RepositorySettings, EditsTheGitIgnoreFile)
{
    // The program's own escapes: a kept blank at a line's end, one at the
    // start, no last line feed.
    const std::string escaped = "/trail\\ \n lead.txt\n*.tmp";
    // Written without going through the window, so the text on disk is exactly this string.
    git.write(".gitignore", escaped);
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), escaped);

    // Saved untouched, the file is not written at all.
    const auto written = std::filesystem::last_write_time(git.repoPath(".gitignore"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(git.read(".gitignore"), escaped);
    // Equal content could also come from a rewrite, so the time stamp is what shows that there was
    // none.
    EXPECT_EQ(std::filesystem::last_write_time(git.repoPath(".gitignore")), written);
    EXPECT_TRUE(events.ids().empty());
    // The file's name ends in a blank, which the first pattern is meant to match.
    git.write("trail ", "t\n");
    // Exit code 0 means ignored. Git drops a blank at the end of a pattern unless a backslash
    // stands before it, so this holds only while the backslash and the blank are both intact in
    // the file.
    EXPECT_EQ(git.gitRun({"check-ignore", "-q", "--no-index", "--", "trail "}).code, 0);

    // A changed text is written as typed, blanks and line feeds included.
    window.open();
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "\n\n  build/\n\n*.log\n \n"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(git.read(".gitignore"), "\n\n  build/\n\n*.log\n \n");
    // One written file gives exactly one Refresh.
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::Refresh});

    // An emptied editor leaves the file alone.
    events.clear();
    window.open();
    showIgnoredFiles(window);
    // Blanks and line feeds alone count as empty. The text differs from the file, yet the save
    // writes nothing, publishes no Refresh and still closes the window.
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), " \n "));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(git.read(".gitignore"), "\n\n  build/\n\n*.log\n \n");
    EXPECT_TRUE(events.ids().empty());
}

// The editor shows the file's rows; a person's click on the third row and
// typing change that row alone.
TEST_F(RepositorySettings, AClickOnARowOfTheGitIgnoreEditsThatRow)
{
    git.write(".gitignore", "build/\n*.o\n# comment\ntmp/\n");
    RepositorySettingsWindow& window = openWindow();
    showIgnoredFiles(window);
    Object* editor = window.gitIgnoreEditor().object();
    const sim::Box box = inspector.box(editor);
    LONG third = -1;
    std::vector<LONG> shown;
    // Walks down the editor one pixel line at a time and notes a row when its number changes, so a
    // row many pixels high is listed once. Pixel lines with a negative row number belong to no row
    // and are skipped.
    for (LONG y = box.top; y < box.top + box.height; ++y) {
        const LONG row = sim::desktop::textRowAt(editor, y);
        if (row >= 0 && (shown.empty() || shown.back() != row)) {
            shown.push_back(row);
        }
        // Taken from the first pixel line of row 2, counted from 0, and moved down by 3 so that
        // the click falls inside the row and not on its edge.
        if (row == 2 && third < 0) {
            third = y + 3;
        }
    }
    // Four rows and the empty one after the last line feed.
    EXPECT_EQ(shown, (std::vector<LONG>{0, 1, 2, 3, 4})) << "every row is shown";
    ASSERT_GE(third, 0);

    Object* win = window.object();
    sim::desktop::PointerInput pointer(win);
    // The click lands 20 pixels inside the right edge, beyond the short text of the row, so the
    // cursor goes to the row's end and " newline" turns "# comment" into "# comment newline".
    pointer.press(box.left + box.width - 20, third, 1);
    pointer.release(box.left + box.width - 20, third);
    ASSERT_TRUE(driver.keys(win, " newline"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_EQ(git.read(".gitignore"), "build/\n*.o\n# comment newline\ntmp/\n");
}

// Only the repository's own ".gitignore", as a plain file: a name like it in
// another case is another file, and a link (to a file of the user's, or to a
// device that never ends) is neither shown nor written.
TEST_F(RepositorySettings, OnlyAPlainGitIgnoreOfItsOwnIsShownAndWritten)
{
    namespace fs = std::filesystem;
    // This needs a host file system that tells upper from lower case; elsewhere both names would
    // lead to the same file.
    git.commitFiles({{".GITIGNORE", "*.o\n"}}, "look-alike");
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "");
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "dist/\n"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_EQ(git.read(".gitignore"), "dist/\n");
    EXPECT_EQ(git.read(".GITIGNORE"), "*.o\n");
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::Refresh});
    // Frees the name for the links below, as create_symlink throws when the path exists.
    fs::remove(git.repoPath(".gitignore"));
    events.clear();

    const std::string outside = git.hostPath("bashrc");
    const std::string refused =
        git.platformPath("repo") + "/.gitignore is a symbolic link: it is neither read nor written";
    for (const std::string& target : std::vector<std::string>{outside, "/dev/zero"}) {
        SCOPED_TRACE(target);
        // Written anew in each pass, so the comparison at the end has a known text even when the
        // link leads to /dev/zero. The temporary stream closes, and so flushes, at the end of the
        // statement.
        std::ofstream(outside) << "alias ll='ls -l'\n";
        fs::create_symlink(target, git.repoPath(".gitignore"));
        // Cleared before the window opens, so that the one error expected below is the one from
        // reading.
        GitEvents::instance().clear();
        window.open();
        EXPECT_EQ(window.gitIgnoreEditor().getContents(), "");
        // Opening reports the bare reason; a refused save reports the same reason behind
        // ".gitignore update failed! ".
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogError), std::vector<std::string>{refused});

        // Untouched: nothing to write. Typed into: refused, and said why.
        ASSERT_TRUE(driver.click(window.saveButton().object()));
        EXPECT_FALSE(isOpen(window));
        window.open();
        showIgnoredFiles(window);
        ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "*.log\n"));
        GitEvents::instance().clear();
        ASSERT_TRUE(driver.click(window.saveButton().object()));
        EXPECT_TRUE(isOpen(window));
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogError),
                  std::vector<std::string>{".gitignore update failed! " + refused});
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alias ll='ls -l'\n");
        // Checks the link itself without following it: the save must not have replaced it with a
        // plain file.
        EXPECT_TRUE(fs::is_symlink(git.repoPath(".gitignore")));
        EXPECT_TRUE(events.ids().empty());
        // The refused save left the window open. Closing it and removing the link puts the next
        // pass back at the same start.
        ASSERT_TRUE(driver.closeWindow(window.object()));
        fs::remove(git.repoPath(".gitignore"));
    }
}

TEST_F(RepositorySettings, AGitIgnoreThatCannotBeWrittenKeepsTheText)
{
    // A drawer: it cannot be written even by root.
    std::filesystem::create_directory(git.repoPath(".gitignore"));
    RepositorySettingsWindow& window = openWindow();
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "");
    ASSERT_TRUE(driver.setText(window.nameString().object(), "Kept Name"));
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "*.o\n"));
    // Drops whatever opening the window logged, so that the single error counted below belongs to
    // the save.
    GitEvents::instance().clear();
    ASSERT_TRUE(driver.click(window.saveButton().object()));

    EXPECT_TRUE(isOpen(window));
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "*.o\n");
    EXPECT_TRUE(events.ids().empty());
    const auto errors = GitEvents::instance().texts(EventId::LogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), ".gitignore update failed! " + git.platformPath("repo") +
                                  "/.gitignore is not a plain file: it is neither read nor written");
    // The configuration was saved all the same.
    EXPECT_EQ(localValue("user.name"), "Kept Name");
}

TEST_F(RepositorySettings, TheTemplatePickerReloadsAndAppends)
{
    // There is no last line feed here. Append has to supply one, or the old pattern and the
    // template's first would run together as "build/node_modules/".
    git.write(".gitignore", "build/");
    RepositorySettingsWindow& window = openWindow();
    showIgnoredFiles(window);
    const Components::SelectGitIgnoreTemplateWindow& picker = window.templatePicker();
    EXPECT_FALSE(isOpen(picker));
    ASSERT_TRUE(driver.click(window.templateButton().object()));
    ASSERT_TRUE(isOpen(picker));
    EXPECT_EQ(inspector.text(picker.leftButton().object()), "Reload");
    EXPECT_EQ(inspector.text(picker.middleButton().object()), "Append");

    // Row 1 is the Node template, whose one line is expected after the old text.
    ASSERT_TRUE(driver.select(picker.nameList().object(), 1));
    ASSERT_TRUE(driver.click(picker.middleButton().object()));
    EXPECT_FALSE(isOpen(picker));
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "build/\nnode_modules/\n");
    // Nothing reaches the disk before "_Save".
    EXPECT_EQ(git.read(".gitignore"), "build/");

    ASSERT_TRUE(driver.click(window.templateButton().object()));
    ASSERT_TRUE(driver.select(picker.nameList().object(), 0));
    // Reload replaces the whole text, so both "build/" and the lines appended before are gone from
    // the editor and, after the save, from the file.
    ASSERT_TRUE(driver.click(picker.leftButton().object()));
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "*.o\n*.obj\n");
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    EXPECT_EQ(git.read(".gitignore"), "*.o\n*.obj\n");
}

// git's editor is the platform's text editor (see the global window's test),
// given the repository's own file; nothing of the window is saved.
TEST_F(RepositorySettings, EditRunsGitWithThePlatformsEditorAndSavesNothing)
{
    HostEditorStub editor;
    // "Edit" needs a display; without one it reports an error and starts no editor.
    ASSERT_TRUE(editor.display()) << editor.failure();
    // "false" is a command that just fails. If git used this setting, the edit would fail and the
    // stub would record no file, so the check below shows that it was overridden.
    git.setGlobalConfig("core.editor", "false");
    git.write(".gitignore", "old\n");

    RepositorySettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.setText(window.nameString().object(), "Not Saved"));
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "new"));
    // The edit button is on the first page, while the text was typed on the second.
    ASSERT_TRUE(driver.clickTab(window.tabsContainer().object(), 0));
    ASSERT_TRUE(driver.click(window.editButton().object()));
    // "Edit" closes the window and drops the name and the text typed above, as the checks below
    // show.
    EXPECT_FALSE(isOpen(window));

    EXPECT_NE(editor.edited().find(".git/config"), std::string::npos) << editor.edited();
    EXPECT_EQ(localValue("user.name"), "<unset>");
    EXPECT_EQ(git.read(".gitignore"), "old\n");
    EXPECT_TRUE(events.ids().empty());
}

// The user's own editor variables (a terminal editor, as many set them)
// never reach git for "Edit": git neither runs them without a terminal nor
// waits for them. Headless, nothing runs at all.
TEST_F(RepositorySettings, EditUsesThePlatformsEditorWhateverTheUsersEditorVariablesSay)
{
    HostEditorStub editor;
    const std::string wrongMark = editor.directory().file("wrong editor ran");
    // The script leaves a trace when it runs: it writes the path it was given into the mark file.
    // The mark's name contains blanks, hence the quotes around it.
    editor.directory().write("wrong.sh", "#!/bin/sh\necho \"$1\" > '" + wrongMark + "'\n");
    // Without the right to execute, the script could not run at all and a missing mark would prove
    // nothing.
    std::filesystem::permissions(editor.directory().file("wrong.sh"), std::filesystem::perms::owner_all);
    ::setenv("EDITOR", "vim", 1);
    EventRecorder log({EventId::LogErrorOutput, EventId::LogFatal});

    ::setenv("GIT_EDITOR", "vim", 1);
    // The stub's display is not set up yet, so this first try is the headless one.
    RepositorySettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    // Here details() gives the events of all recorded ids, each as its id, a colon and its text.
    EXPECT_EQ(log.details(), std::vector<std::string>{std::to_string(EventId::LogErrorOutput) +
                                                      ":Vessmark: no display to edit on"});

    ASSERT_TRUE(editor.display()) << editor.failure();
    // The script would betray itself by its mark; "vim" stands for an editor that needs a
    // terminal.
    for (const std::string& gitEditor : {editor.directory().file("wrong.sh"), std::string("vim")}) {
        SCOPED_TRACE(gitEditor);
        // Removes the record of the pass before, which would otherwise satisfy the check below
        // even if no editor ran. In the first pass there may be nothing to remove, which is no
        // error.
        std::filesystem::remove(editor.directory().file("edited"));
        ::setenv("GIT_EDITOR", gitEditor.c_str(), 1);
        window.open();
        ASSERT_TRUE(driver.click(window.editButton().object()));
        EXPECT_NE(editor.edited().find(".git/config"), std::string::npos) << editor.edited();
        EXPECT_FALSE(std::filesystem::exists(wrongMark));
    }
    // Still the one line from the headless try: neither edit with a display added error output.
    EXPECT_EQ(log.details().size(), 1u);
    ::unsetenv("GIT_EDITOR");
    ::unsetenv("EDITOR");
}

// The editor that "Edit" starts gets the user's environment as the
// program received it, none of the program's settings for its own git
// commands; git's own additions aside (its -c core.editor in
// GIT_CONFIG_PARAMETERS, its exec path). A drawer without .git inside
// another repository still opens nothing of that repository's.
TEST_F(RepositorySettings, EditGivesTheEditorTheUsersEnvironment)
{
    HostEditorStub editor;
    ASSERT_TRUE(editor.display()) << editor.failure();
    EnvironmentScope environment;
    environment.set("LANGUAGE", "de:en");
    // These four start out unset, so a value the editor sees for one of them was added between the
    // program and the editor. The variables set around them must arrive unchanged.
    environment.unset("LC_ALL");
    environment.unset("GIT_TERMINAL_PROMPT");
    environment.unset("GIT_MERGE_AUTOEDIT");
    environment.unset("GIT_CONFIG_PARAMETERS");
    environment.set("GIT_SEQUENCE_EDITOR", "user-sequence-editor");
    environment.set("GIT_CEILING_DIRECTORIES", "/user/ceiling");
    environment.set("GIT_GLOB_PATHSPECS", "1");
    environment.set("QUILLMERE_USER_VARIABLE", "kept");

    RepositorySettingsWindow& window = openWindow();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    EXPECT_NE(editor.edited().find(".git/config"), std::string::npos) << editor.edited();
    auto seen = editor.environment();
    EXPECT_EQ(seen["LANGUAGE"], "de:en");
    EXPECT_EQ(seen["GIT_SEQUENCE_EDITOR"], "user-sequence-editor");
    EXPECT_EQ(seen["GIT_CEILING_DIRECTORIES"], "/user/ceiling");
    EXPECT_EQ(seen["GIT_GLOB_PATHSPECS"], "1");
    EXPECT_EQ(seen["QUILLMERE_USER_VARIABLE"], "kept");
    for (const char* name : {"LC_ALL", "GIT_TERMINAL_PROMPT", "GIT_MERGE_AUTOEDIT", "GIT_EDITOR"}) {
        // count() tells a missing variable from one that is present but empty, which comparing
        // seen[name] with "" could not.
        EXPECT_EQ(seen.count(name), 0u) << name << "=" << seen[name];
    }
    const std::string parameters = seen["GIT_CONFIG_PARAMETERS"];
    // Git passes its -c settings on in this quoted form, name first. The editor setting must lead
    // the list, and a "color." entry would be a setting of the program's own that had leaked
    // through.
    EXPECT_TRUE(parameters.starts_with("'core.editor'=")) << parameters;
    EXPECT_EQ(parameters.find("color."), std::string::npos) << parameters;

    // A drawer without .git inside the repository: git's refusal, no editor.
    std::filesystem::create_directory(git.repoPath("inner"));
    // The first edit left its record behind; it has to go, or its presence would look like a
    // second editor run.
    std::filesystem::remove(editor.directory().file("edited"));
    EventRecorder log({EventId::LogErrorOutput, EventId::LogFatal});
    // The drawer lies inside the fixture's repository. If git searched upwards from it, it would
    // find that repository's .git and open its configuration instead of refusing.
    const Repository inner("inner", git.platformPath("repo/inner"), Repository::Kind::Git);
    RepositoryManagerCore::instance().setCurrent(RepositoryManagerCore::instance().add(inner));
    window.open();
    ASSERT_TRUE(driver.click(window.editButton().object()));
    // git refused before it could start the editor.
    EXPECT_FALSE(std::filesystem::exists(editor.directory().file("edited")));
    // Stops the test on an empty list, since back() on one is undefined.
    ASSERT_FALSE(log.details().empty());
    EXPECT_NE(log.details().back().find("not a git repository"), std::string::npos) << log.details().back();
}

TEST_F(RepositorySettings, TheLearnMoreLinkOpensGitsDocumentation)
{
    // Comes before the click, so that the address is recorded for the comparison below.
    standin::openurl::recordOnly();
    OpenURLBaseScope openUrl(true);
    RepositorySettingsWindow& window = openWindow();
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.click(window.learnMoreLink().object()));
    EXPECT_EQ(standin::openurl::openedAddresses(), std::vector<std::string>{"https://git-scm.com/docs/gitignore"});
}

// The kind decides whether git's configuration takes part. For Mock, the name, the remote and the
// logo stay blank and a typed name is not stored, while .gitignore is read and written as a file
// in the usual way.
TEST_F(RepositorySettings, AnUnservedRepositoryKeepsItsConfigurationButEditsGitIgnore)
{
    // Real values are put into the file first, so that the blank fields below show it was not
    // read, not that there was nothing to read.
    git.git({"config", "user.name", "Repo Person"});
    git.git({"config", "remote.origin.url", "git@github.com:owner/repo.git"});
    git.write(".gitignore", "build/\n");
    RepositorySettingsWindow& window = openWindow(Repository::Kind::Mock);
    EXPECT_EQ(window.nameString().getContents(), "");
    EXPECT_EQ(window.remoteText().getContents(), "");
    EXPECT_EQ(logoPage(window), 1);
    EXPECT_EQ(window.gitIgnoreEditor().getContents(), "build/\n");

    ASSERT_TRUE(driver.setText(window.nameString().object(), "Other"));
    showIgnoredFiles(window);
    ASSERT_TRUE(driver.setText(window.gitIgnoreEditor().object(), "dist/"));
    ASSERT_TRUE(driver.click(window.saveButton().object()));
    // The typed "Other" did not reach the file, although the same save wrote the new .gitignore.
    EXPECT_EQ(localValue("user.name"), "Repo Person");
    EXPECT_EQ(git.read(".gitignore"), "dist/");
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::Refresh});
}

}  // namespace
