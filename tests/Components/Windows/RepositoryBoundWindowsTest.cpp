/*
 * Holds the windows to one rule: a window filled from one repository never acts on another. The
 * cases() table gives each window a function that fills it on repository a and one that calls its
 * button handlers. The main test runs every entry twice, with the change to b announced and
 * silent, and compares snapshots of both repositories taken before and after. The handlers are
 * called directly, because after an announced change the window is closed and has no button to
 * click. The second test is the counterpart, where the same repository stays current and the
 * action works.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

// Every file below a directory (the .git drawer included) with its bytes.
std::map<std::string, std::string> snapshot(const std::string& directory)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        // Only regular files are recorded, so an empty directory that appears or vanishes makes no
        // difference to the comparison.
        if (!entry.is_regular_file()) {
            continue;
        }
        // Binary mode keeps the bytes as they are, which matters for git's object files.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Keyed by the path below the directory, for instance "t.txt" or ".git/HEAD".
        files[std::filesystem::relative(entry.path(), directory).string()] = bytes.str();
    }
    return files;
}

// Two repositories, "a" and "b", alike: a commit on main, a branch
// "feature", a changed tracked file, an untracked file and a .gitignore.
class RepositoryBoundWindows : public ComponentFixture {
public:
    using ComponentFixture::driver;
    using ComponentFixture::inspector;

    void SetUp() override
    {
        // Both get the same files and branches, so an action that hits the wrong repository finds
        // everything it needs and leaves a visible change.
        for (const std::string name : {"a", "b"}) {
            git.init(name);
            // Directs the following git calls to this repository. After the loop the helper still
            // points at b.
            git.use(name);
            git.commitFiles({{"t.txt", "one\n"}, {".gitignore", "*.o\n"}}, "first");
            git.git({"branch", "feature"});
            // Comes after the commit, which makes t.txt a changed tracked file and leaves u.txt
            // untracked, so the stash windows have something to take.
            git.write("t.txt", "two\n");
            git.write("u.txt", "untracked\n");
        }
        RepositoryManagerCore& repositories = RepositoryManagerCore::instance();
        // The returned pointers are kept because setCurrent() takes a pointer to switch between
        // the two.
        a = repositories.add(Repository("a", git.platformPath("a"), Repository::Kind::Git));
        b = repositories.add(Repository("b", git.platformPath("b"), Repository::Kind::Git));
        repositories.setCurrent(a);
        show({MUI_NewObject(MUIC_Rectangle, TAG_DONE)});
        // Comes last, so that nothing logged during the set-up counts in a test.
        GitEvents::instance().clear();
    }

    WindowRegistry& windows() { return WindowRegistry::instance(); }

    // Makes the row of the branch active.
    void pick(const MUI::List& list, const std::string& branch)
    {
        // Counts along with the rows, as select() wants a position.
        LONG index = 0;
        for (const auto& row : inspector.rows(list.object())) {
            // rfind with position 0 tests for a prefix, after the text controls are stripped. The
            // first row that starts with the name wins, so a branch "feature2" listed earlier
            // would be taken for "feature".
            if (!row.empty() && sim::Inspector::plainText(row.front()).rfind(branch, 0) == 0) {
                ASSERT_TRUE(driver.select(list.object(), index));
                return;
            }
            ++index;
        }
        // Ends only this helper; the window would then go on without a selected branch.
        FAIL() << "no row " << branch;
    }

    bool isOpen(const Components::WindowRoot& window) const
    {
        return inspector.get(window.object(), MUIA_Window_Open) != 0;
    }

    // b becomes current, announced as the side bar does or silently.
    void chooseB(bool announced)
    {
        // Set before the announcement, so that a subscriber asking for the current repository
        // already gets b.
        RepositoryManagerCore::instance().setCurrent(b);
        if (announced) {
            EventBus::instance().publish(EventId::CurrentRepositoryChanged);
        }
    }

protected:
    std::string refusal() const
    {
        // The message adds a slash to the path that was given when the repository was added.
        return "Nothing done: the window was filled for repository a (" + git.platformPath("a") +
               "/), which is no longer current.";
    }

    GitFixture git;
    // Null until SetUp() has added the repositories.
    const Repository* a = nullptr;
    const Repository* b = nullptr;
};

// One row of the table. Its functions are not members of the fixture, so they reach only what the
// fixture makes public, driver and inspector included.
struct Case {
    const char* window;
    // Fills the window on a and gets it ready to act; returns it.
    std::function<Components::WindowRoot&(RepositoryBoundWindows&)> fill;
    // Its action, as a click of the button would reach it.
    std::function<void(RepositoryBoundWindows&)> act;
};

const std::vector<Case>& cases()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Case> all{
        {"Repository Settings",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             // Edits a field on each of two tabs, so that both buttons called below have a change
             // to carry out. Each tab is brought forward before its field is filled.
             auto& w = f.windows().repositorySettings;
             w.open();
             EXPECT_TRUE(f.driver.clickTab(w.tabsContainer().object(), 0));
             EXPECT_TRUE(f.driver.setText(w.nameString().object(), "Someone Else"));
             EXPECT_TRUE(f.driver.clickTab(w.tabsContainer().object(), 1));
             EXPECT_TRUE(f.driver.setText(w.gitIgnoreEditor().object(), "a-only/"));
             return w;
         },
         [](RepositoryBoundWindows& f) {
             // Both handlers are called in a row, so more than one error may be logged; the test
             // therefore looks at the first.
             f.windows().repositorySettings.OnLeftButtonClick();
             f.windows().repositorySettings.OnMiddleButtonClick();
         }},
        {"Switch Branch",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().switchBranch;
             w.Open();
             // A branch must be highlighted, otherwise the action could do nothing merely for want
             // of a choice.
             f.pick(w.branchList(), "feature");
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().switchBranch.OnLeftButtonClick(); }},
        {"Create Branch From",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().createBranchFrom;
             w.Open();
             f.pick(w.branchList(), "feature");
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().createBranchFrom.OnLeftButtonClick(); }},
        {"Delete Branch",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().deleteBranch;
             w.Open();
             // "feature" exists in b as well, so a misdirected deletion would succeed there and
             // show in the snapshot.
             f.pick(w.branchList(), "feature");
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().deleteBranch.OnLeftButtonClick(); }},
        {"Rename Branch",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().renameBranch;
             w.open();
             EXPECT_TRUE(f.driver.setText(w.valueString().object(), "renamed"));
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().renameBranch.OnLeftButtonClick(); }},
        {"Stash",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().stash;
             // One changed and one untracked file, both present in b too.
             w.open({"t.txt", "u.txt"});
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().stash.OnLeftButtonClick(); }},
        {"Stash All Files",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().stashAll;
             w.open();
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().stashAll.OnLeftButtonClick(); }},
        {"Create Branch",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().createBranch;
             w.open();
             // "made" is a branch in neither repository, so a misdirected action would leave a new
             // ref in b.
             EXPECT_TRUE(f.driver.setText(w.valueString().object(), "made"));
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().createBranch.OnLeftButtonClick(); }},
        {"Ignore Files",
         [](RepositoryBoundWindows& f) -> Components::WindowRoot& {
             auto& w = f.windows().ignoreFiles;
             w.open({"u.txt"});
             return w;
         },
         [](RepositoryBoundWindows& f) { f.windows().ignoreFiles.OnLeftButtonClick(); }},
    };
    return all;
}

// Each window filled on a: b is chosen while it is open, announced (the
// window closes) or not (the window is still open); its action, reached all
// the same, changes nothing in b, says which repository the window was for
// and closes the window.
TEST_F(RepositoryBoundWindows, AWindowActsOnlyOnTheRepositoryItWasFilledFrom)
{
    for (const Case& c : cases()) {
        for (const bool announced : {true, false}) {
            SCOPED_TRACE(std::string(c.window) + (announced ? ", announced" : ", silent"));
            // The round before left b current, so a has to be restored before the window is
            // filled.
            RepositoryManagerCore::instance().setCurrent(a);
            // Taken before the filling, so opening the window and entering values may not change a
            // file either.
            const auto beforeA = snapshot(git.hostPath("a"));
            const auto beforeB = snapshot(git.hostPath("b"));
            Components::WindowRoot& window = c.fill(*this);
            ASSERT_TRUE(isOpen(window));
            chooseB(announced);
            // An announced change closes the window; a silent one leaves it open, with contents
            // that still belong to a.
            EXPECT_EQ(isOpen(window), !announced);
            // Drops the commands that filling the window may have logged, so that the check below
            // sees only those of the action.
            GitEvents::instance().clear();
            c.act(*this);
            EXPECT_FALSE(isOpen(window));
            EXPECT_TRUE(GitEvents::instance().texts(EventId::LogCommand).empty());
            const auto errors = GitEvents::instance().texts(EventId::LogError);
            // ASSERT rather than EXPECT, because front() on an empty list is undefined.
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.front(), refusal());
            EXPECT_EQ(snapshot(git.hostPath("b")), beforeB);
            // The action is refused altogether and not carried out on a instead.
            EXPECT_EQ(snapshot(git.hostPath("a")), beforeA);
        }
    }
}

// Choosing the repository the window was filled from again keeps it open,
// and its action then works on that repository.
TEST_F(RepositoryBoundWindows, TheSameRepositoryChosenAgainKeepsTheWindow)
{
    auto& w = windows().ignoreFiles;
    w.open({"u.txt"});
    // Published without a call of setCurrent(), so the current repository is still a when the
    // window hears of it.
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    ASSERT_TRUE(isOpen(w));
    ASSERT_TRUE(driver.click(w.actionButton().object()));
    // SetUp() left the helper on b, so it has to be pointed at a before reading.
    git.use("a");
    EXPECT_EQ(git.read(".gitignore"), "*.o\n/u.txt\n");
    git.use("b");
    // Repository b has a u.txt too, but its .gitignore keeps the one committed line.
    EXPECT_EQ(git.read(".gitignore"), "*.o\n");
}

}  // namespace
