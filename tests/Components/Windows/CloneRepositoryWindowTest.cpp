/*
 * Drives the clone dialog with simulated MUI input and checks the verdicts it shows, the state of
 * its button, the git command it runs and the outcome in the repository list, the events and the
 * requesters. A change of the parent or the address makes the dialog work out the final path anew,
 * so a test that wants its own final path sets it after those two. The dialog, the repository
 * manager and the event bus are singletons, which the tests reach through instance().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AOS/Dos/Library.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "RepositoryDialogFixture.hpp"

namespace {

using sim::Inspector;

// Notes whether the application sleeps whenever a git command line is
// published (just before git runs).
class SleepWatcher : public StringEventHandler {
public:
    // Keeps a reference to the fixture's pointer, not a copy, so an event reads whatever
    // application the pointer holds at that moment.
    explicit SleepWatcher(Object*& app) : app(app)
    {
        EventBus::instance().subscribe(EventId::LogCommand, static_cast<StringEventHandler*>(this));
    }
    void onStringEvent(int, const StringEventArgument& argument) override
    {
        // rfind with start 0 can match only at the very front, so this is a prefix test that does
        // not scan the whole line.
        if (argument.text.rfind("git ", 0) != 0) {
            return;
        }
        // The search starts at 4, just past "git ", so it finds the space after the subcommand:
        // "git clone <url>" is noted as "git clone:asleep". Without a second space find gives npos
        // and the whole text is kept.
        commands.push_back(argument.text.substr(0, argument.text.find(' ', 4)) + ":" +
                           (Inspector().get(app, MUIA_Application_Sleep) == 1 ? "asleep" : "awake"));
    }
    Object*& app;
    // One entry for each git command line, in the order published.
    std::vector<std::string> commands;
};

class CloneRepository : public RepositoryDialogFixture {
protected:
    void SetUp() override { open(dialog()); }

    Components::CloneRepositoryWindow& dialog() { return WindowRegistry::instance().cloneRepository; }
    Object* urlField() { return dialog().urlField().object(); }
    Object* parentField() { return dialog().parentPathField().object(); }
    Object* finalField() { return dialog().finalPathField().object(); }
    std::string urlInfo() { return text(dialog().urlInfoText()); }
    std::string finalInfo() { return text(dialog().finalPathInfoText()); }
    bool cloneEnabled() { return !disabled(dialog().cloneButton().object()); }
    // Page 0 stands for an address whose host was not accepted, 1 for a host without a logo of its
    // own, 2 for github.com, 3 for gitlab.com and 4 for bitbucket.org, as the first test's table
    // pins down.
    LONG logoPage() { return static_cast<LONG>(inspector.get(dialog().hostLogos().object(), MUIA_Group_ActivePage)); }

    // GoogleTest builds a new fixture object for each test, so the notes start empty every time.
    SleepWatcher watcher{app};
};

TEST_F(CloneRepository, AddressesGiveTheirVerdictLogoAndFinalPath)
{
    // Set before the addresses, so that each final path below starts from a known parent.
    ASSERT_TRUE(driver.setText(parentField(), "TestWork:"));
    struct Case {
        std::string url;
        std::string info;
        LONG page;
        std::string finalPath;
    };
    const std::string valid = "Valid url.";
    // An octal escape takes at most three digits, so this is ESC followed by the character 8, a
    // MUI pen change, and then the text.
    const std::string invalid = "\0338This url seems to be invalid.";
    // The drawer is the address's last part without ".git". Where no usable name comes out, as
    // with the surplus "group" level, the final path falls back to the bare parent "TestWork:".
    const std::vector<Case> cases{
        {"git@github.com:owner/project.git", valid, 2, "TestWork:project"},
        {"git@gitlab.com:owner/project", valid, 3, "TestWork:project"},
        {"git@bitbucket.org:owner/tool.git", valid, 4, "TestWork:tool"},
        {"https://github.com/owner/web.git", valid, 2, "TestWork:web"},
        {"http://gitlab.com/owner/plain", valid, 3, "TestWork:plain"},
        {"HTTPS://bitbucket.org/owner/upper.git", valid, 4, "TestWork:upper"},
        {"https://example.test/owner/fresh.git", valid, 1, "TestWork:fresh"},
        {"me@example.test:owner/mine.git", valid, 1, "TestWork:mine"},
        {"  https://example.test/owner/spaced.git  ", valid, 1, "TestWork:spaced"},
        {"bob@github.com:owner/project.git", invalid, 2, "TestWork:project"},
        {"https://github.com/owner/group/project.git", invalid, 2, "TestWork:"},
        {"https://github.com/owner", invalid, 2, "TestWork:"},
        {"https://localhost/owner/x.git", invalid, 0, "TestWork:"},
        {"-https://example.test/owner/x.git", invalid, 0, "TestWork:"},
        {"ftp://example.test/owner/x.git", invalid, 0, "TestWork:"},
        // No name of its own for the clone's drawer, no user, a port.
        {"https://example.test/owner/.git", invalid, 1, "TestWork:"},
        {"https://example.test/owner/.", invalid, 1, "TestWork:"},
        {"https://example.test/owner/..", invalid, 1, "TestWork:"},
        {"@github.com:owner/repo.git", invalid, 2, "TestWork:repo"},
        {"https://example.org:8443/owner/ported", valid, 1, "TestWork:ported"},
        {"", "-", 0, "TestWork:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(driver.setText(urlField(), c.url));
        EXPECT_EQ(urlInfo(), c.info);
        EXPECT_EQ(logoPage(), c.page);
        EXPECT_EQ(dialog().finalPathField().getContents(), c.finalPath);
        EXPECT_EQ(cloneEnabled(), c.info == valid);
    }
    // A parent drawer below the volume.
    ASSERT_TRUE(driver.setText(parentField(), " TestWork:Repos "));
    // Spaces around the parent are dropped, and a "/" is put between "Repos" and "project".
    // Directly after a volume's colon, as in "TestWork:project", none is added.
    ASSERT_TRUE(driver.type(urlField(), "git@github.com:owner/project.git"));
    EXPECT_EQ(dialog().finalPathField().getContents(), "TestWork:Repos/project");
    EXPECT_TRUE(cloneEnabled());
}

TEST_F(CloneRepository, TheFinalPathMustNameNoDrawerWithContents)
{
    // A valid address first, so that in the loop the final path alone decides whether the button
    // is enabled.
    ASSERT_TRUE(driver.setText(urlField(), MappedUrl));
    struct Case {
        std::string finalPath;
        bool acceptable;
    };
    // The spaces around the third path do not count: it passes just like the second.
    const std::vector<Case> cases{
        {"TestWork:new", true},       {"TestWork:empty", true},      {" TestWork:empty ", true},
        {"TestWork:files", false},    {"TestWork:file.txt", false},  {"TestWork:repo", false},
        {"TestWork:dotgitfile", false}, {"", false},  // the current drawer holds nothing, but "" is not a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalPath);
        ASSERT_TRUE(driver.setText(finalField(), c.finalPath));
        if (c.finalPath.empty()) {
            continue;
        }
        EXPECT_EQ(finalInfo(), c.acceptable ? "Valid path."
                                            : "\0338This directory contains files or is invalid. Git can only clone "
                                              "to empty directory.");
        EXPECT_EQ(cloneEnabled(), c.acceptable);
    }
    // Without a valid address an empty final path is no verdict at all, and
    // an acceptable one does not enable the button.
    ASSERT_TRUE(driver.setText(urlField(), "nonsense"));
    ASSERT_TRUE(driver.setText(finalField(), ""));
    EXPECT_EQ(finalInfo(), "-");
    EXPECT_FALSE(cloneEnabled());
    ASSERT_TRUE(driver.setText(finalField(), "TestWork:new"));
    EXPECT_EQ(finalInfo(), "Valid path.");
    EXPECT_FALSE(cloneEnabled());
}

// The new final path ends in "repo", the name from the address. The hand-made "mine" is not
// carried over to the new parent.
TEST_F(CloneRepository, AParentEditOverwritesAHandMadeFinalPath)
{
    ASSERT_TRUE(driver.setText(urlField(), MappedUrl));
    ASSERT_TRUE(driver.setText(finalField(), "TestWork:mine"));
    ASSERT_TRUE(driver.type(parentField(), "TestWork:empty"));
    EXPECT_EQ(dialog().finalPathField().getContents(), "TestWork:empty/repo");
}

// Both addresses give "TestWork:project", so the second edit leaves the final path's text as it
// was. If the button were updated only when that text changes, it would stay disabled here.
TEST_F(CloneRepository, MendingTheAddressWithoutChangingTheFinalPathEnablesTheButton)
{
    ASSERT_TRUE(driver.setText(parentField(), "TestWork:"));
    ASSERT_TRUE(driver.setText(urlField(), "bob@github.com:owner/project.git"));
    EXPECT_FALSE(cloneEnabled());
    ASSERT_TRUE(driver.setText(urlField(), "git@github.com:owner/project.git"));
    EXPECT_EQ(finalInfo(), "Valid path.");
    EXPECT_TRUE(cloneEnabled());
}

TEST_F(CloneRepository, ACloneIsListedAndMadeCurrentWhileOnlyGitRunsAsleep)
{
    // Another repository is current beforehand, so the clone has to take its place. Clearing the
    // events afterwards leaves only those the clone causes.
    useRepository("repo", "TestWork:repo");
    events.clear();
    ASSERT_TRUE(driver.setText(parentField(), "TestWork:"));
    ASSERT_TRUE(driver.type(urlField(), MappedUrl));
    // Last of the three fields, since typing the address has just filled in a path ending in
    // "repo".
    ASSERT_TRUE(driver.setText(finalField(), "TestWork:copy"));
    ASSERT_TRUE(driver.click(dialog().cloneButton().object()));

    // The whole list is compared, so a second git command would fail the test as well as a clone
    // run while awake.
    EXPECT_EQ(watcher.commands, std::vector<std::string>{"git clone:asleep"});
    EXPECT_EQ(inspector.get(app, MUIA_Application_Sleep), 0u);
    EXPECT_EQ(gitIn(work("copy"), {"log", "--format=%s"}), "first\n");

    const Repository* current = RepositoryManagerCore::instance().current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "copy");
    EXPECT_EQ(current->path, "TestWork:copy");
    EXPECT_EQ(current->kind, Repository::Kind::Git);
    // The order matters: the repository is announced as added before it is announced as current.
    EXPECT_EQ(announced(), (std::vector<int>{EventId::RepositoryAdded, EventId::CurrentRepositoryChanged}));
    EXPECT_EQ(events.details(EventId::RepositoryAdded), std::vector<std::string>{"copy"});
    EXPECT_FALSE(isOpen(dialog()));
    EXPECT_TRUE(inspector.requesters().empty());
}

TEST_F(CloneRepository, AFailedCloneIsToldWhileAsleepAndAddsNothing)
{
    ASSERT_TRUE(driver.setText(parentField(), "TestWork:"));
    ASSERT_TRUE(driver.setText(urlField(), MissingUrl));
    ASSERT_TRUE(cloneEnabled());
    // Given before the click, because the requester opens and waits for its answer while the click
    // is being handled.
    driver.answerRequester("Ok");
    ASSERT_TRUE(driver.click(dialog().cloneButton().object()));

    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].body, "Clone repository failed!");
    EXPECT_TRUE(inspector.requesters()[0].applicationSlept);
    EXPECT_EQ(inspector.get(app, MUIA_Application_Sleep), 0u);
    EXPECT_TRUE(RepositoryManagerCore::instance().getAll().empty());
    // Fails only if both logs are empty: git's complaint may arrive in either of them.
    EXPECT_FALSE(events.details(EventId::LogErrorOutput).empty() && events.details(EventId::LogFatal).empty());
    EXPECT_TRUE(events.details(EventId::RepositoryAdded).empty());
    EXPECT_TRUE(isOpen(dialog()));
}

TEST_F(CloneRepository, AClonedPathAlreadyListedIsRefusedAndStaysOnDisk)
{
    // Only the list entry is made here, so the path is taken in the list while the clone can still
    // be made on disk.
    RepositoryManagerCore::instance().add(Repository("copy", "TestWork:copy", Repository::Kind::Git));
    driver.answerRequester("Back");
    // Called directly, without the fields or the button. The result is false although git
    // succeeded: the list refuses the path only after the clone, which is why the drawer is there
    // at the end.
    EXPECT_FALSE(dialog().cloneRepository(MappedUrl, "TestWork:copy"));
    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].gadgets, std::vector<std::string>{"_Back"});
    EXPECT_EQ(RepositoryManagerCore::instance().getAll().size(), 1u);
    EXPECT_EQ(RepositoryManagerCore::instance().current(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(work("copy/.git")));
}

// A host path typed as the parent is a platform path: its leading "/" is
// the current drawer's parent. The final path shows the drawer the clone
// will really make, absolute, before Clone is pressed, and git makes it
// there.
TEST_F(CloneRepository, TheFinalPathShowsTheDrawerAHostLikePathMeans)
{
    const std::string here = AOS::Dos::Library::GetCurrentDirName();
    // Cuts off the last part to get the parent: a current drawer "TestWork:cwd/here" would give
    // "TestWork:cwd".
    const std::string cwd = here.substr(0, here.rfind('/'));
    ASSERT_NE(cwd.find(':'), std::string::npos) << here;
    ASSERT_TRUE(driver.setText(parentField(), "/tmp/x/clones"));
    ASSERT_TRUE(driver.setText(urlField(), MappedUrl));
    // The leading "/" is used up as the step to the parent, so the rest of the text follows
    // directly below cwd.
    EXPECT_EQ(dialog().finalPathField().getContents(), cwd + "/tmp/x/clones/repo");
    EXPECT_EQ(finalInfo(), "Valid path.");
    // "sub//" is the drawer "sub" lies in.
    ASSERT_TRUE(driver.setText(parentField(), "sub//"));
    EXPECT_EQ(dialog().finalPathField().getContents(), here + "/repo");
    ASSERT_TRUE(driver.setText(parentField(), "/tmp/x/clones"));
    ASSERT_TRUE(cloneEnabled());
    ASSERT_TRUE(driver.click(dialog().cloneButton().object()));
    EXPECT_TRUE(std::filesystem::is_directory(work("cwd/tmp/x/clones/repo/.git")));
    ASSERT_NE(RepositoryManagerCore::instance().current(), nullptr);
    // Both sides are reduced to a canonical host path, so different spellings of one drawer
    // compare equal.
    EXPECT_EQ(drawerOf(RepositoryManagerCore::instance().current()->path), canonical(work("cwd/tmp/x/clones/repo")));
}

TEST_F(CloneRepository, ARelativeFinalPathClonesWhereItsTextSays)
{
    struct Case {
        std::string parent;
        std::string drawer;  // below the test's drawer
    };
    // The current drawer is "cwd/here" below the test's drawer. An empty parent means that drawer
    // itself, and "/" climbs one level to "cwd".
    const std::vector<Case> cases{
        {"rel", "cwd/here/rel/repo"},
        {"", "cwd/here/repo"},
        {"/", "cwd/repo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        // With an empty list, a current repository found after the click can only come from this
        // round's clone.
        RepositoryManagerCore::instance().clear();
        // A successful clone closes the dialog, so each round has to open it again.
        dialog().Open();
        ASSERT_TRUE(driver.setText(parentField(), c.parent));
        ASSERT_TRUE(driver.setText(urlField(), MappedUrl));
        ASSERT_TRUE(cloneEnabled()) << finalInfo();
        ASSERT_TRUE(driver.click(dialog().cloneButton().object()));

        EXPECT_TRUE(std::filesystem::is_directory(work(c.drawer + "/.git")));
        ASSERT_NE(RepositoryManagerCore::instance().current(), nullptr);
        const std::string listed = RepositoryManagerCore::instance().current()->path;
        // The listed path must carry a volume, since a relative one would change its meaning with
        // the current drawer.
        EXPECT_NE(listed.find(':'), std::string::npos) << listed;
        EXPECT_EQ(drawerOf(listed), canonical(work(c.drawer)));
    }
    // Nothing went to the program's drawer or beside the test's drawer.
    EXPECT_FALSE(std::filesystem::exists(programFile("repo")));
    EXPECT_EQ(entries(git.root()), rootEntries);
}

}  // namespace
