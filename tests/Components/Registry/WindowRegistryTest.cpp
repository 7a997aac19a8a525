/*
 * Checks the process-wide WindowRegistry against the simulated MUI application that the fixture
 * provides. One test walks the flat window list by position and compares ID, title, closed state
 * and membership in the application; others open windows through the registry's members and read
 * their state back through the inspector. The registry is one shared instance, so the tests work
 * on its windows by reference and build none of their own. The last test leaves the registry aside
 * and puts side bars and their pages together in one application.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/History/HistoryNavBar.hpp"
#include "Components/Stash/StashNavBar.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/AppIdentity.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using Registry = ComponentFixture;

// The window ID comes back as a plain number. Identifier spells it out and the cut keeps the first
// four characters, so the table below can hold IDs as text such as "Abot".
std::string idText(IPTR id)
{
    return AOS::Identifier(static_cast<ULONG>(id)).toString().substr(0, 4);
}

TEST_F(Registry, HandsTheApplicationTwentyTwoWindowsInOrder)
{
    show({});
    const WindowRegistry& registry = WindowRegistry::instance();
    EXPECT_EQ(&registry, &WindowRegistry::instance());
    // 19 here against 22 rows in the table: the difference is the three pickers, two behind "CrNR"
    // and one behind "ReSe", which count only in windows().
    ASSERT_EQ(registry.windowList().size(), 19u);

    // Rows are matched by position, not by ID, because "EnSt" and "SGIt" each occur twice. A new
    // window needs its row at the same index, and the fixed indices 6, 7 and 21 at the end of the
    // test move with it.
    struct Expected {
        std::string id;
        std::string title;
    };
    // Scan before clone; each picker right after its owner.
    const std::vector<Expected> expected{
        {"Abot", "About..."},
        {"WNew", "What is New..."},
        {"AdLR", "Add local repository..."},
        {"CrNR", "Create new repository..."},
        {"SGIt", "Select .gitignore template..."},
        {"SLic", "Select license template..."},
        {"SFRe", "Scan For Local Repositories..."},
        {"ClRe", "Clone repository..."},
        {"SwBr", "Switch Branch to..."},
        {"EnSt", "Create Branch..."},
        {"CrBr", "Create Branch From..."},
        {"EnSt", "Rename Branch..."},
        {"DeBr", "Delete Branch..."},
        {"GitH", "Git Help"},
        {"StAl", "Stash All Files..."},
        {"Stsh", "Stash..."},
        {"GCfg", "Git Config Global..."},
        {"ReSe", "Repository Settings..."},
        {"SGIt", "Select .gitignore template..."},
        {"Sett", "Quillmere Settings..."},
        {"IgFi", "Ignore File (add to .gitignore)..."},
        {"SOLg", "Save/export output log to file..."},
    };
    const auto& windows = registry.windows();
    // Has to stop the test on a mismatch, since the loop uses the index of one list to read the
    // other.
    ASSERT_EQ(windows.size(), expected.size());
    const auto inApplication = inspector.windows(app);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(idText(inspector.get(windows[i], MUIA_Window_ID)), expected[i].id);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(inspector.get(windows[i], MUIA_Window_Title))),
                  expected[i].title);
        EXPECT_EQ(inspector.get(windows[i], MUIA_Window_Open), 0u);
        EXPECT_NE(std::find(inApplication.begin(), inApplication.end(), windows[i]), inApplication.end());
        // A window still standing in shows its title; the built windows
        // have their own contents.
        const std::vector<std::string> built{"Abot", "WNew", "SFRe", "SwBr", "EnSt", "CrBr", "DeBr", "IgFi", "StAl", "Stsh", "AdLR", "CrNR", "SLic", "ClRe", "SOLg", "GitH", "Sett", "GCfg", "SGIt", "ReSe"};
        // The lookup goes by ID, so the single "EnSt" covers both the create and the rename
        // window.
        if (std::find(built.begin(), built.end(), expected[i].id) != built.end()) {
            // Every built window shows the main window's screen title.
            const auto* screenTitle = reinterpret_cast<const char*>(inspector.get(windows[i], MUIA_Window_ScreenTitle));
            ASSERT_NE(screenTitle, nullptr);
            EXPECT_STREQ(screenTitle, AppIdentity::ScreenTitle);
        } else {
            Object* root = reinterpret_cast<Object*>(inspector.get(windows[i], MUIA_Window_RootObject));
            EXPECT_FALSE(
                inspector.find(root, [&](Object* o) { return inspector.text(o) == expected[i].title; }).empty());
        }
    }
    // The members are the listed windows.
    EXPECT_EQ(windows[6], registry.scanForLocalRepositories.object());
    EXPECT_EQ(windows[7], registry.cloneRepository.object());
    EXPECT_EQ(windows[21], registry.saveOutputLog.object());
}

TEST_F(Registry, OpenOperationsOpenTheirWindows)
{
    show({});
    WindowRegistry& registry = WindowRegistry::instance();
    // Without a current repository the rename window says so and stays
    // closed.
    driver.answerRequester("_Ok");
    // The requester is answered inside open(), which is why the answer is queued before the call.
    registry.renameBranch.open();
    EXPECT_EQ(inspector.get(registry.renameBranch.object(), MUIA_Window_Open), 0u);
    EXPECT_EQ(inspector.requesters().back().body, "\033cNo repository selected.");
    // The repository settings need a current repository.
    useRepository("program", programDirectory().platformPath());
    registry.repositorySettings.open();
    registry.gitConfig.open();
    registry.appSettings.open();
    // A name with a space and one with a leading dash must arrive as two unchanged items, neither
    // split nor taken for an option.
    registry.ignoreFiles.open({"a b.txt", "-c"});
    for (const Components::WindowRoot* window :
         std::vector<const Components::WindowRoot*>{&registry.repositorySettings,
                                                    &registry.gitConfig, &registry.appSettings, &registry.ignoreFiles}) {
        EXPECT_EQ(inspector.get(window->object(), MUIA_Window_Open), 1u);
    }
    EXPECT_EQ(registry.ignoreFiles.items(), (std::vector<std::string>{"a b.txt", "-c"}));
    EXPECT_EQ(inspector.rows(registry.ignoreFiles.itemList().object()).size(), 2u);
}

TEST_F(Registry, FilePopupsAnswerTheQuitGuard)
{
    show({});
    WindowRegistry& registry = WindowRegistry::instance();
    // Generic, because the four windows are of different classes. A failed ASSERT leaves only the
    // lambda, so the windows after it are still checked.
    const auto check = [&](auto& window) {
        window.Open();
        EXPECT_FALSE(window.isPopaslActive());
        ASSERT_TRUE(driver.openFileRequester(window.pathPopup().object()));
        EXPECT_TRUE(window.isPopaslActive());
        ASSERT_TRUE(driver.cancelFileRequester(window.pathPopup().object()));
        EXPECT_FALSE(window.isPopaslActive());
    };
    check(registry.addLocalRepository);
    check(registry.createNewRepository);
    check(registry.cloneRepository);
    check(registry.scanForLocalRepositories);
    // Neither window is opened in this test, so both must report no active popup even after four
    // other windows had theirs.
    EXPECT_FALSE(registry.saveOutputLog.isPopaslActive());
    EXPECT_FALSE(registry.appSettings.isPopaslActive());
}

TEST_F(Registry, SideBarPagesDriveTheirContentPages)
{
    // The pages are declared before the bars that refer to them; locals go in reverse order, so no
    // bar outlives its page.
    Components::Stash::View stashPage;
    Components::HistoryView historyPage;
    Components::StashNavBar stashBar(stashPage);
    Components::HistoryNavBar historyBar(historyPage);
    show({stashPage.object(), historyPage.object(), stashBar.object(), historyBar.object()});
    // Comparing addresses shows that the bar refers to the page it was given and not to a copy.
    EXPECT_EQ(&historyBar.page(), &historyPage);
}

}  // namespace
