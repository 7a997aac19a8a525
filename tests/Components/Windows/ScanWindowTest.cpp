/*
 * Drives the repository scan window by simulated input against real git repositories on disk, then
 * checks its list, buttons and requesters and what the repository manager received. The fixture
 * builds a small drawer tree under an assign and opens the window; scan() types a path, clicks the
 * button and hands back the text of the requester. Rows are read back without escapes, while added
 * repositories come in through an event recorder. The recorder lives as long as the process and
 * the assign is set up by name, so SetUp empties the one and TearDown removes the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <standin/dos.h>

#include "AOS/Dos/CurrentDirScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "Components/Windows/ScanForLocalRepositoriesWindow.hpp"
#include "WindowsFixture.hpp"

namespace {

namespace fs = std::filesystem;

// The repositories added, in publishing order.
class AddedRepositories : public RepositoryEventHandler {
public:
    static AddedRepositories& instance()
    {
        // The initializer runs once, so the recorder is subscribed a single time however often
        // instance() is called. The recorder is static as well, which keeps the subscribed pointer
        // valid until the process ends.
        static AddedRepositories* events = [] {
            static AddedRepositories recorder;
            EventBus::instance().subscribe(EventId::RepositoryAdded, &recorder);
            return &recorder;
        }();
        return *events;
    }
    void onRepositoryEvent(int /*eventId*/, const RepositoryEventArgument& argument) override
    {
        paths.push_back(argument.repository->path);
    }
    std::vector<std::string> paths;
};

// Below the assign ScanWork: the drawer "scan" holding the repositories
// alpha and beta, a drawer without git, one whose ".git" is a file, a
// repository two levels down and a plain file; "scan" is a repository
// itself.
class ScanWindow : public WindowsFixture<Components::ScanForLocalRepositoriesWindow> {
protected:
    // Replaces the base SetUp instead of calling it: git.init() is not run, and the tree is built
    // by hand below git.root().
    void SetUp() override
    {
        GitEvents::instance();
        // Paths left by an earlier test in the same process would break the exact comparisons
        // below.
        AddedRepositories::instance().paths.clear();
        standin::addAssign("ScanWork", git.root());
        // create_directories() also makes the parents, so "scan/deep" comes into being as a plain
        // drawer that merely holds a repository.
        for (const std::string repository : {"scan", "scan/alpha", "scan/beta", "scan/deep/nested"}) {
            fs::create_directories(git.hostPath(repository));
            ASSERT_EQ(git.gitRun({"init", "-q", git.hostPath(repository)}, "", git.root()).code, 0);
        }
        fs::create_directories(git.hostPath("scan/plain"));
        fs::create_directories(git.hostPath("scan/fake"));
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the window scans.
        std::ofstream(git.hostPath("scan/fake/.git")) << "gitdir: elsewhere\n";
        std::ofstream(git.hostPath("scan/file.txt")) << "text\n";
        // Comes after the git calls because showDialog() clears the recorded git events;
        // commands() then covers only what happens from here on.
        showDialog();
        dialog().Open();
    }

    void TearDown() override
    {
        WindowsFixture::TearDown();
        standin::removeAssign("ScanWork");
    }

    Object* field() { return dialog().pathField().object(); }
    Object* list() { return dialog().foundList().object(); }

    // Scans the path, answering the result requester; returns its body, or
    // "" when the scan said nothing.
    std::string scan(const std::string& path, bool answers = true)
    {
        EXPECT_TRUE(driver.setText(field(), path));
        // The inspector keeps the requesters of earlier scans too, so only a grown count shows
        // that this scan opened one.
        const std::size_t before = inspector.requesters().size();
        if (answers) {
            // The answer is queued before the click, since the requester opens and is answered
            // while the click is being handled.
            driver.answerRequester("_Ok");
        }
        EXPECT_TRUE(driver.click(dialog().scanButton().object()));
        if (inspector.requesters().size() == before) {
            return {};
        }
        const auto& record = inspector.requesters().back();
        EXPECT_EQ(record.gadgets, std::vector<std::string>{"_Ok"});
        return record.body;
    }

    std::vector<std::string> found() { return plainRows(dialog().foundList()); }
    static std::vector<std::string> sorted(std::vector<std::string> texts)
    {
        // Works on its own copy. Tests that compare with fixed names sort first, so they do not
        // depend on the order in which the drawer is read.
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // Enabled states of the delete, clear and add buttons.
    std::vector<bool> buttons()
    {
        // MUIA_Disabled is 0 for a usable button, so the comparison turns it round: true means
        // enabled.
        return {inspector.get(dialog().deleteButton().object(), MUIA_Disabled) == 0,
                inspector.get(dialog().clearButton().object(), MUIA_Disabled) == 0,
                inspector.get(dialog().addButton().object(), MUIA_Disabled) == 0};
    }
};

// Four repositories exist, but the scanned drawer itself and "scan/deep/nested" must not count,
// nor the drawer whose ".git" is a file; that leaves alpha and beta.
TEST_F(ScanWindow, FindsRepositoriesOneLevelDownOnly)
{
    EXPECT_EQ(scan("ScanWork:scan"), "Found 2 new repositories.");
    EXPECT_EQ(sorted(found()), (std::vector<std::string>{"ScanWork:scan/alpha", "ScanWork:scan/beta"}));
    EXPECT_TRUE(commands().empty());

    // Listed already: nothing new.
    EXPECT_EQ(scan("ScanWork:scan/"), "Now new repositories found.");
    // The trailing slash leads to the same paths, and a second scan keeps the rows already there.
    EXPECT_EQ(found().size(), 2u);
}

TEST_F(ScanWindow, SkipsWhatTheRepositoryListHolds)
{
    // The known path ends in a slash while the scan yields "ScanWork:scan/alpha"; the two must
    // still be taken as the same repository.
    Repository known("alpha", "ScanWork:scan/alpha/", Repository::Kind::Git);
    ASSERT_NE(RepositoryManagerCore::instance().add(known), nullptr);
    EXPECT_EQ(scan("ScanWork:scan"), "Found 1 new repositories.");
    EXPECT_EQ(found(), std::vector<std::string>{"ScanWork:scan/beta"});
}

TEST_F(ScanWindow, APathThatCannotBeScannedFindsNothingAndSaysNothing)
{
    // In turn: no such path, a file, a leading space that is not trimmed away, and a drawer that
    // exists but holds no repository.
    for (const std::string path : {"ScanWork:missing", "ScanWork:scan/file.txt", " ScanWork:scan", "ScanWork:scan/plain"}) {
        SCOPED_TRACE("[" + path + "]");
        EXPECT_EQ(scan(path, false), "");
        EXPECT_TRUE(found().empty());
    }
    EXPECT_TRUE(inspector.requesters().empty());
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false}));
}

TEST_F(ScanWindow, AnEmptyPathScansTheCurrentDrawer)
{
    // Locals are destroyed in reverse order, so the old current drawer is restored before this
    // lock is released.
    const AOS::Dos::LockScope drawer("ScanWork:scan", true);
    const AOS::Dos::CurrentDirScope current(drawer.lock);
    // The expected rows are built from this name, because an empty path gives rows that start with
    // the current drawer's full name.
    const std::string name = AOS::Dos::Library::GetCurrentDirName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(scan(""), "Found 2 new repositories.");
    EXPECT_EQ(sorted(found()), (std::vector<std::string>{name + "/alpha", name + "/beta"}));
}

TEST_F(ScanWindow, TheSideButtonsFollowTheList)
{
    struct Step {
        std::string name;
        std::function<void()> act;
        std::vector<bool> enabled;  // delete, clear, add
    };
    // The steps build on each other. The scan gives two rows; deleting row 1 leaves one row but
    // none active, so only delete goes off. Deleting the last row turns all three off, and a new
    // scan fills the list again. An ASSERT inside a lambda leaves only that lambda, so the button
    // check still runs.
    const std::vector<Step> steps{
        {"built", [] {}, {false, false, false}},
        {"scan", [&] { scan("ScanWork:scan"); }, {false, true, true}},
        {"pick", [&] { ASSERT_TRUE(driver.select(list(), 1)); }, {true, true, true}},
        {"delete", [&] { ASSERT_TRUE(driver.click(dialog().deleteButton().object())); }, {false, true, true}},
        {"pick the last", [&] { ASSERT_TRUE(driver.select(list(), 0)); }, {true, true, true}},
        {"delete the last", [&] { ASSERT_TRUE(driver.click(dialog().deleteButton().object())); }, {false, false, false}},
        {"scan again", [&] { scan("ScanWork:scan"); }, {false, true, true}},
        {"pick", [&] { ASSERT_TRUE(driver.select(list(), 0)); }, {true, true, true}},
        {"clear", [&] { ASSERT_TRUE(driver.click(dialog().clearButton().object())); }, {false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(buttons(), step.enabled);
    }
    EXPECT_TRUE(found().empty());
}

TEST_F(ScanWindow, DeleteRemovesTheActiveEntryOnly)
{
    scan("ScanWork:scan");
    // Taken from the list itself, so the test holds whichever repository comes first.
    const std::vector<std::string> before = found();
    ASSERT_TRUE(driver.select(list(), 0));
    ASSERT_TRUE(driver.click(dialog().deleteButton().object()));
    EXPECT_EQ(found(), std::vector<std::string>{before[1]});
    // MUI reports -1 when no entry is active; the cast matches the unsigned attribute value.
    EXPECT_EQ(inspector.get(list(), MUIA_List_Active), static_cast<IPTR>(-1));
    // Nothing active: the handler does nothing.
    dialog().OnImageButtonAClick();
    EXPECT_EQ(found().size(), 1u);
}

TEST_F(ScanWindow, AddAllAddsEveryRowInListOrderThenEmptiesAndCloses)
{
    scan("ScanWork:scan");
    const std::vector<std::string> rows = found();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(driver.click(dialog().addButton().object()));
    // The events must arrive in row order, hence no sorting here.
    EXPECT_EQ(AddedRepositories::instance().paths, rows);
    EXPECT_TRUE(found().empty());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false}));
    const auto all = RepositoryManagerCore::instance().getAll();
    ASSERT_EQ(all.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->path, rows[i]);
        // The name is the part after the last slash: "ScanWork:scan/alpha" gives "alpha".
        EXPECT_EQ(all[i]->name, rows[i].substr(rows[i].rfind('/') + 1));
        EXPECT_EQ(all[i]->kind, Repository::Kind::Git);
    }
    // Adding repositories must not make one of them current.
    EXPECT_EQ(RepositoryManagerCore::instance().current(), nullptr);
}

TEST_F(ScanWindow, APathThatReachedTheListAfterTheScanIsReportedAndTheOthersAdded)
{
    scan("ScanWork:scan");
    const std::vector<std::string> rows = found();
    ASSERT_EQ(rows.size(), 2u);
    // Puts the first row's path into the manager behind the window's back, so the window's own
    // attempt to add it fails.
    ASSERT_NE(RepositoryManagerCore::instance().add(Repository("first", rows[0], Repository::Kind::Git)), nullptr);
    driver.answerRequester("_Ok");
    ASSERT_TRUE(driver.click(dialog().addButton().object()));
    EXPECT_EQ(inspector.requesters().back().body, "Add repository '" + rows[0] + "' failed!");
    // Only the second row shows up: neither the direct add() above nor the failed one is recorded
    // as an event.
    EXPECT_EQ(AddedRepositories::instance().paths, std::vector<std::string>{rows[1]});
    EXPECT_EQ(RepositoryManagerCore::instance().getAll().size(), 2u);
    EXPECT_FALSE(isOpen());
}

TEST_F(ScanWindow, ThePopupIsActiveExactlyWhileTheDrawerRequesterIsOpen)
{
    Object* popup = dialog().pathPopup().object();
    EXPECT_FALSE(dialog().isPopaslActive());
    ASSERT_TRUE(driver.openFileRequester(popup));
    EXPECT_TRUE(dialog().isPopaslActive());
    EXPECT_EQ(inspector.fileRequesters().back().title, "Please select root path to scan for repositories...");
    EXPECT_TRUE(inspector.fileRequesters().back().drawersOnly);
    // Choosing a drawer ends the active state and writes the path into the field; the second round
    // below ends it by cancelling.
    ASSERT_TRUE(driver.answerFileRequester(popup, "ScanWork:scan"));
    EXPECT_FALSE(dialog().isPopaslActive());
    EXPECT_EQ(inspector.text(field()), "ScanWork:scan");

    ASSERT_TRUE(driver.openFileRequester(popup));
    EXPECT_TRUE(dialog().isPopaslActive());
    ASSERT_TRUE(driver.cancelFileRequester(popup));
    EXPECT_FALSE(dialog().isPopaslActive());
}

}  // namespace
