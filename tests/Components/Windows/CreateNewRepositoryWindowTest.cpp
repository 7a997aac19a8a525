/*
 * Drives the dialog that creates a repository and checks its verdicts, the files it seeds, the git
 * commands in their order, and what the list, the logs and the requesters hold afterwards. SetUp
 * puts licence and .gitignore templates into the program's drawer before the pickers scan it. A
 * test then ticks options, picks templates and calls create(), which fills in name and parent and
 * presses the button. The run goes from git init through the list entry to the seed files, each
 * staged once written, and ends with the optional commit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AOS/Dos/Library.hpp"
#include "Components/WindowRegistry.hpp"
#include "RepositoryDialogFixture.hpp"

namespace {

class CreateNewRepository : public RepositoryDialogFixture {
protected:
    void SetUp() override
    {
        const TemporaryDirectory& program = programDirectory();
        program.makeDirectory("licences");
        program.makeDirectory("git.ignore");
        // The three placeholders match the picker's project, year and organization fields, which
        // chooseLicense fills in.
        program.write("licences/MIT.txt", "Copyright (c) {{ year }} {{ organization }}\n\n{{ project }}\n");
        program.write("git.ignore/C.gitignore", "*.o\n*.a\n");
        // Listed by the picker, then removed by the test of a template that
        // cannot be read.
        program.write("git.ignore/Gone.gitignore", "gone\n");
        // Has to follow the writes and precede the opening: the pickers list what this scan finds.
        rescanTemplates();
        open(dialog());
    }

    Components::CreateNewRepositoryWindow& dialog() { return WindowRegistry::instance().createNewRepository; }
    const Components::SelectLicenseTemplateWindow& picker() { return dialog().licensePicker(); }
    Object* nameField() { return dialog().nameField().object(); }
    Object* parentField() { return dialog().parentPathField().object(); }
    bool createEnabled() { return !disabled(dialog().createButton().object()); }
    // A click toggles the mark, so a second call on the same one unticks it.
    void tick(const MUI::Area& checkMark) { ASSERT_TRUE(driver.click(checkMark.object())); }
    // Options and templates must be chosen before this call, as the click at its end runs the
    // whole creation. A failed ASSERT leaves only this helper, and the calling test goes on with
    // its next line.
    void create(const std::string& name, const std::string& parent)
    {
        ASSERT_TRUE(driver.setText(nameField(), name));
        ASSERT_TRUE(driver.setText(parentField(), parent));
        // On failure the dialog's own verdict on the path is printed, which usually tells why the
        // button is disabled.
        ASSERT_TRUE(createEnabled()) << text(dialog().pathInfoText());
        ASSERT_TRUE(driver.click(dialog().createButton().object()));
    }
    const Components::SelectGitIgnoreTemplateWindow& gitIgnorePicker() { return dialog().gitIgnorePicker(); }
    // The template of that name, picked in the .gitignore picker.
    void chooseGitIgnore(const std::string& name)
    {
        // The option should be ticked first, since its row is disabled while it is not.
        ASSERT_TRUE(driver.click(dialog().gitIgnorePopButton().object()));
        ASSERT_TRUE(isOpen(gitIgnorePicker()));
        const auto rows = inspector.rows(gitIgnorePicker().nameList().object());
        const auto row = std::find_if(rows.begin(), rows.end(), [&name](const std::vector<std::string>& columns) {
            // The cell may hold MUI text formatting, so its plain text is compared with the name.
            return sim::Inspector::plainText(columns.front()) == name;
        });
        ASSERT_NE(row, rows.end()) << name;
        // The list is driven by row number, so the iterator's distance from the start is turned
        // into one.
        ASSERT_TRUE(driver.select(gitIgnorePicker().nameList().object(), static_cast<LONG>(row - rows.begin())));
        ASSERT_TRUE(driver.click(gitIgnorePicker().leftButton().object()));
        EXPECT_FALSE(isOpen(gitIgnorePicker()));
    }
    void chooseLicense(const std::string& project, const std::string& year, const std::string& organization)
    {
        ASSERT_TRUE(driver.click(dialog().licensePopButton().object()));
        // Row 0 is MIT, the one licence that SetUp writes.
        ASSERT_TRUE(driver.select(picker().nameList().object(), 0));
        ASSERT_TRUE(driver.setText(picker().projectField().object(), project));
        ASSERT_TRUE(driver.setText(picker().yearField().object(), year));
        ASSERT_TRUE(driver.setText(picker().organizationField().object(), organization));
        ASSERT_TRUE(driver.click(picker().okButton().object()));
    }
    std::string currentDrawerName() const { return AOS::Dos::Library::GetCurrentDirName(); }
};

TEST_F(CreateNewRepository, NameAndPathVerdicts)
{
    const std::string here = currentDrawerName();
    // The expectations below need a path with a volume. Without a colon the cases built on the
    // current drawer would prove nothing.
    ASSERT_NE(here.find(':'), std::string::npos) << here;
    const std::string valid = "Valid path.";
    const std::string invalid = "\0338This path is not valid.";
    // The two escapes switch the MUI pen for "add this repository" and back again, so they are
    // part of the text compared.
    const std::string repositoryThere =
        "This directory appears to be Git repository. Would you like to \0338add this repository\0332 instead?";
    struct Case {
        std::string name;
        std::string parent;
        std::string nameInfo;
        std::string pathInfo;
        std::string finalPath;
        bool enabled;
    };
    // The button needs both a name that is not blank and a valid path. The final path is shown
    // even when the verdict is bad, as in "TestWork:missing/tool". A drawer such as "files", which
    // the clone dialog refuses, is accepted here, while an existing repository is not.
    const std::vector<Case> cases{
        {"tool", "TestWork:", "Valid repository name.", valid, "TestWork:tool", true},
        {"", "TestWork:", "-", valid, "TestWork:", false},
        {"tool", "TestWork:missing", "Valid repository name.", invalid, "TestWork:missing/tool", false},
        {"tool", "TestWork:file.txt", "Valid repository name.", invalid, "TestWork:file.txt/tool", false},
        {"repo", "TestWork:", "Valid repository name.", repositoryThere, "TestWork:repo", false},
        {"", "TestWork:missing", "-", invalid, "TestWork:missing/", false},
        {"files", "TestWork:", "Valid repository name.", valid, "TestWork:files", true},
        {"empty", "TestWork:", "Valid repository name.", valid, "TestWork:empty", true},
        {"dotgitfile", "TestWork:", "Valid repository name.", valid, "TestWork:dotgitfile", true},
        {" tool\t", "  TestWork:empty ", "Valid repository name.", valid, "TestWork:empty/tool", true},
        {"   ", "TestWork:", "-", valid, "TestWork:", false},
        {"tool", "", "Valid repository name.", valid, here + "/tool", true},
        {"a/b", "TestWork:", "Valid repository name.", valid, "TestWork:a/b", true},
        // The drawer as the platform reads the path: "/" is the parent.
        {"tool", "/", "Valid repository name.", valid, here.substr(0, here.rfind('/')) + "/tool", true},
        {"tool", "TestWork:files//empty", "Valid repository name.", valid, "TestWork:empty/tool", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.parent);
        ASSERT_TRUE(driver.setText(nameField(), c.name));
        ASSERT_TRUE(driver.setText(parentField(), c.parent));
        EXPECT_EQ(text(dialog().nameInfoText()), c.nameInfo);
        EXPECT_EQ(text(dialog().pathInfoText()), c.pathInfo);
        EXPECT_EQ(text(dialog().finalPathText()), c.finalPath);
        EXPECT_EQ(createEnabled(), c.enabled);
    }
    // Typing, one key at a time, into either field runs the check.
    ASSERT_TRUE(driver.setText(nameField(), ""));
    // Both fields are emptied first, so that typing builds each text from nothing.
    ASSERT_TRUE(driver.setText(parentField(), ""));
    ASSERT_TRUE(driver.type(parentField(), "TestWork:empty"));
    EXPECT_EQ(text(dialog().finalPathText()), "TestWork:empty/");
    ASSERT_TRUE(driver.type(nameField(), "new"));
    EXPECT_EQ(text(dialog().finalPathText()), "TestWork:empty/new");
    EXPECT_TRUE(createEnabled());
}

TEST_F(CreateNewRepository, EveryOptionSeedsTheRepositoryInOrderAndTheInitialCommitComesLast)
{
    tick(dialog().readmeCheckMark());
    tick(dialog().gitIgnoreCheckMark());
    tick(dialog().licenseCheckMark());
    tick(dialog().initialCommitCheckMark());
    chooseGitIgnore("C");
    // The spaces around the project are dropped on the way into the LICENSE file, which ends in
    // plain "Tool".
    chooseLicense(" Tool ", "2031", "");
    EXPECT_EQ(text(dialog().licenseNameText()), "MIT");
    create("tool", "TestWork:");

    const std::string drawer = work("tool");
    EXPECT_EQ(readHost(drawer + "/.gitignore"), "*.o\n*.a\n");
    // An empty value keeps its placeholder.
    EXPECT_EQ(readHost(drawer + "/LICENSE"), "Copyright (c) 2031 {{ organization }}\n\nTool\n");
    // The heading is the repository's name, followed by an empty line.
    EXPECT_EQ(readHost(drawer + "/README.md"), "# tool\n\n");
    EXPECT_EQ(gitIn(drawer, {"log", "--format=%s"}), "Initial commit\n");
    // Lists the files of the newest commit, showing that all three seeds got into it.
    EXPECT_EQ(gitIn(drawer, {"show", "--name-only", "--format="}), ".gitignore\nLICENSE\nREADME.md\n");

    const std::vector<std::string> lines = commands();
    // An ASSERT, because the lines are indexed below: one init, three adds and one commit.
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("git init ", 0), 0u);
    // Seed files are staged by their bare names, and "--" keeps git from taking a name for an
    // option.
    EXPECT_EQ(lines[1], "git add -- .gitignore");
    EXPECT_EQ(lines[2], "git add -- LICENSE");
    EXPECT_EQ(lines[3], "git add -- README.md");
    // Only the beginning is compared. The encoding settings are part of it, the arguments after
    // "commit" are not.
    EXPECT_EQ(lines[4].rfind("git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 commit ", 0), 0u);
    EXPECT_EQ(announced(), (std::vector<int>{EventId::RepositoryAdded, EventId::CurrentRepositoryChanged}));

    const Repository* current = RepositoryManagerCore::instance().current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "tool");
    EXPECT_EQ(current->path, "TestWork:tool");
    EXPECT_EQ(current->kind, Repository::Kind::Git);
    EXPECT_FALSE(isOpen(dialog()));
    EXPECT_TRUE(events.details(EventId::LogError).empty());
}

TEST_F(CreateNewRepository, UntickedOptionsWriteNothingAndAFailedCommitStillAddsTheRepository)
{
    // Chosen, then unticked: the row is disabled and keeps the name, unused.
    tick(dialog().gitIgnoreCheckMark());
    EXPECT_FALSE(disabled(dialog().gitIgnoreRowGroup()));
    chooseGitIgnore("C");
    tick(dialog().gitIgnoreCheckMark());
    EXPECT_TRUE(disabled(dialog().gitIgnoreRowGroup()));
    EXPECT_EQ(text(dialog().gitIgnoreNameText()), "C");
    EXPECT_TRUE(disabled(dialog().licenseRowGroup()));
    // The commit is asked for with no seed file chosen, so git finds nothing to commit and fails.
    tick(dialog().initialCommitCheckMark());
    create("bare", "TestWork:");

    EXPECT_EQ(entries(work("bare")), std::set<std::string>{".git"});
    const std::vector<std::string> lines = commands();
    // Just init and commit: an unticked option does not even lead to a "git add".
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1].rfind("git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 commit ", 0), 0u);
    // Nothing to commit: git's answer is in the output log only.
    EXPECT_NE(gitIn(work("bare"), {"rev-parse", "--verify", "-q", "HEAD"}).size(), 41u);
    EXPECT_TRUE(inspector.requesters().empty());
    // The failed commit neither stops nor undoes the adding of the repository.
    EXPECT_EQ(announced(), (std::vector<int>{EventId::RepositoryAdded, EventId::CurrentRepositoryChanged}));
    ASSERT_NE(RepositoryManagerCore::instance().current(), nullptr);
    EXPECT_EQ(RepositoryManagerCore::instance().current()->path, "TestWork:bare");
}

TEST_F(CreateNewRepository, GitMakesTheDrawerTheFinalPathNamesAndTheListNamesItToo)
{
    // The parents must exist beforehand, or the dialog would call the path invalid and keep the
    // button disabled.
    std::filesystem::create_directories(work("p"));
    std::filesystem::create_directories(work("cwd/here/rel"));
    // Remembered because the host may have a "/x" of its own. The end of the test checks only that
    // this has not changed.
    const bool hostRootHadX = std::filesystem::exists("/x");
    struct Case {
        std::string name;
        std::string parent;
        std::string drawer;  // below the test's drawer
    };
    // Each "/" without a name before it climbs one level. "a//b" below "p" enters "a", leaves it
    // again and ends at "p/b". "//y" climbs twice from "cwd/here" and ends at "y".
    const std::vector<Case> cases{
        {"a/b", "TestWork:p", "p/a/b"},
        {"a//b", "TestWork:p", "p/b"},
        {"x/", "TestWork:p", "p/x"},
        {"/x", "", "cwd/x"},
        {"//y", "", "y"},
        {"tool", "", "cwd/here/tool"},
        {"tool", "rel", "cwd/here/rel/tool"},
        {"up", "/", "cwd/up"},
    };
    // Ticked once for all rounds: the mark survives closing and reopening the dialog, as each
    // round expects its README.
    tick(dialog().readmeCheckMark());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.parent);
        // The previous round's success closed the dialog and left its repository in the list, so
        // both are reset.
        dialog().Open();
        RepositoryManagerCore::instance().clear();
        create(c.name, c.parent);

        const std::string drawer = canonical(work(c.drawer));
        EXPECT_TRUE(std::filesystem::is_directory(drawer + "/.git")) << drawer;
        // The heading repeats the name as typed, slashes included: "a//b" gives "# a//b" though
        // the drawer is "b".
        EXPECT_EQ(readHost(drawer + "/README.md"), "# " + c.name + "\n\n");
        ASSERT_NE(RepositoryManagerCore::instance().current(), nullptr);
        const std::string listed = RepositoryManagerCore::instance().current()->path;
        EXPECT_NE(listed.find(':'), std::string::npos) << listed;
        EXPECT_EQ(drawerOf(listed), drawer) << listed;
    }
    EXPECT_EQ(entries(git.root()), rootEntries);
    // Had "/x" been passed on as a host path, the repository would have landed at the host's root.
    EXPECT_EQ(std::filesystem::exists("/x"), hostRootHadX);
    EXPECT_FALSE(std::filesystem::exists(programFile("tool")));
}

TEST_F(CreateNewRepository, AnExistingFileIsKeptAndNotCommitted)
{
    // Written before the creation, so the README option meets a file that is already there.
    writeHost(work("files/README.md"), "mine\n");
    tick(dialog().readmeCheckMark());
    tick(dialog().initialCommitCheckMark());
    create("files", "TestWork:");

    EXPECT_EQ(readHost(work("files/README.md")), "mine\n");
    EXPECT_EQ(events.details(EventId::LogError),
              std::vector<std::string>{"File already exists, not replaced: TestWork:files/README.md"});
    // The kept file must not be staged either, or the initial commit would contain the user's own
    // file.
    for (const std::string& line : commands()) {
        EXPECT_EQ(line.find("git add"), std::string::npos) << line;
    }
    // With nothing staged the commit fails, so the new repository has no history to print.
    EXPECT_EQ(gitIn(work("files"), {"log", "--format=%s"}), "");
    EXPECT_EQ(announced(), (std::vector<int>{EventId::RepositoryAdded, EventId::CurrentRepositoryChanged}));
}

// An existing drawer may hold a link under a seed file's name: the
// template is written only as a plain file of the new repository, so the
// link (dangling here) is refused with an error line, nothing is written
// where it leads and nothing is staged.
TEST_F(CreateNewRepository, ASeedFileNameThatIsALinkIsRefusedAndNothingIsWrittenThroughIt)
{
    std::filesystem::create_directories(work("outer/drawer"));
    // This drawer must exist: only then would a write through one of the links succeed and leave a
    // file to be found.
    std::filesystem::create_directories(work("outside"));
    // A relative link is resolved from the drawer it lies in, so two steps up from "outer/drawer"
    // lead to "outside" beside "outer".
    std::filesystem::create_symlink("../../outside/created.txt", work("outer/drawer/.gitignore"));
    std::filesystem::create_symlink("../../outside/readme.txt", work("outer/drawer/README.md"));
    tick(dialog().gitIgnoreCheckMark());
    tick(dialog().readmeCheckMark());
    chooseGitIgnore("C");
    create("drawer", "TestWork:outer");

    EXPECT_FALSE(std::filesystem::exists(work("outside/created.txt")));
    EXPECT_FALSE(std::filesystem::exists(work("outside/readme.txt")));
    // The link itself stays in place and is not replaced by a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(work("outer/drawer/.gitignore")));
    // The two seeds are refused with different messages, and the order shows .gitignore being
    // handled before the README.
    EXPECT_EQ(events.details(EventId::LogError),
              (std::vector<std::string>{
                  "TestWork:outer/drawer/.gitignore is a symbolic link: it is neither read nor written",
                  "TestWork:outer/drawer/README.md: object is soft link"}));
    for (const std::string& line : commands()) {
        EXPECT_EQ(line.find("git add"), std::string::npos) << line;
    }
    // Looks at the index itself, which must be empty whatever the command log says.
    EXPECT_EQ(gitIn(work("outer/drawer"), {"ls-files", "--stage"}), "");
}

TEST_F(CreateNewRepository, ATemplateThatCannotBeReadIsNotWritten)
{
    tick(dialog().gitIgnoreCheckMark());
    tick(dialog().licenseCheckMark());
    chooseGitIgnore("Gone");
    chooseLicense("Tool", "2031", "Acme");
    // Removed after the picking, so the pickers still list both templates and the failure comes
    // only when Create reads them.
    std::filesystem::remove(programFile("git.ignore/Gone.gitignore"));
    std::filesystem::remove(programFile("licences/MIT.txt"));
    create("tool", "TestWork:");

    EXPECT_EQ(entries(work("tool")), std::set<std::string>{".git"});
    EXPECT_EQ(events.details(EventId::LogError),
              (std::vector<std::string>{"Error opening file: PROGDIR:git.ignore/Gone.gitignore",
                                        "Error opening file: PROGDIR:licences/MIT.txt"}));
    // Only git init ran: a template that could not be read leaves nothing to stage.
    EXPECT_EQ(commands().size(), 1u);
    // Unreadable templates cost the seed files, not the repository, which is still listed and made
    // current.
    EXPECT_NE(RepositoryManagerCore::instance().current(), nullptr);
}

TEST_F(CreateNewRepository, AFailedInitIsToldWhileAsleepAndAddsNothing)
{
    // git cannot make a drawer inside a file.
    driver.answerRequester("Ok");
    // The parent "TestWork:" is valid and the name may hold a slash, so the button is enabled and
    // it is git that fails.
    create("file.txt/sub", "TestWork:");
    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].body, "Create repository failed!");
    EXPECT_TRUE(inspector.requesters()[0].applicationSlept);
    // The application is woken on the failure path too, otherwise the dialog left open could not
    // be used.
    EXPECT_EQ(inspector.get(app, MUIA_Application_Sleep), 0u);
    EXPECT_TRUE(RepositoryManagerCore::instance().getAll().empty());
    EXPECT_TRUE(announced().empty());
    EXPECT_TRUE(isOpen(dialog()));
}

TEST_F(CreateNewRepository, AListedPathIsRefusedAndNoFileIsWritten)
{
    // Listed with a trailing slash, while the dialog produces "TestWork:tool". The refusal shows
    // that both count as the same path.
    RepositoryManagerCore::instance().add(Repository("tool", "TestWork:tool/", Repository::Kind::Git));
    tick(dialog().readmeCheckMark());
    driver.answerRequester("Back");
    create("tool", "TestWork:");
    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].gadgets, std::vector<std::string>{"_Back"});
    // The .git drawer proves that init had run, and the missing README that the list is asked
    // before any seed file is written.
    EXPECT_EQ(entries(work("tool")), std::set<std::string>{".git"});
    EXPECT_EQ(RepositoryManagerCore::instance().getAll().size(), 1u);
    // The entry that was already listed is not made current in place of the refused one.
    EXPECT_EQ(RepositoryManagerCore::instance().current(), nullptr);
    EXPECT_TRUE(announced().empty());
}

}  // namespace
