/*
 * Drives the repository side bar as a user would and compares what is shown, what
 * RepositoryManagerCore holds and which events were published. A test usually adds repositories to
 * the manager, then shows the bar and publishes AppStarted, which fills the list. Answers to
 * requesters and popups are queued before the click that asks for them, in the order they will be
 * used up. The tests hold pointers to the manager's own entries, so whatever is needed from an
 * entry is copied before that entry is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <standin/invalidate.h>

#include "AOS/SafeFormat.hpp"
#include "Components/Repositories/RepositoryNavBar.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"

namespace {

// Call addThree() before showList(), so that the fill finds the repositories. The object accessors
// dereference the optional bar and need it built first. names() gives the rows as shown and
// managerNames() the manager's order; the two may differ, for example after a drag.
class RepositoryList : public ComponentFixture {
protected:
    // Repositories "one", "two", "three" in directories of their own; "two"
    // is current when asked.
    void addThree(bool twoCurrent)
    {
        // The directories really exist on disk, because a switch to a repository whose directory
        // is missing brings up a requester instead of going through.
        for (const std::string name : {"one", "two", "three"}) {
            directories.makeDirectory(name);
            // Keeps the manager's pointers in the order of adding, so entries[0] is "one" and also
            // stands in row 0 until something is removed or dragged.
            entries.push_back(RepositoryManagerCore::instance().add(
                Repository(name, directories.platformPath() + "/" + name, Repository::Kind::Git)));
        }
        if (twoCurrent) {
            RepositoryManagerCore::instance().setCurrent(entries[1]);
        }
    }

    void showList()
    {
        bar.emplace();
        show({bar->object()});
        EventBus::instance().publish(EventId::AppStarted);
        // Drops what the setup published; later checks then count only the events the test itself
        // causes.
        events.clear();
    }

    Object* list() { return bar->repositoryList().object(); }
    Object* removeButton() { return bar->removeButtonObject().object(); }
    Object* switchButton() { return bar->switchRepositoryButton().object(); }
    Object* pathText() { return bar->pathTextObject().object(); }

    // The first column of every row as shown.
    std::vector<std::string> names()
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(list())) {
            // The mark is part of the text: the current repository reads "\0338two" here, the
            // others just their name.
            shown.push_back(row.front());
        }
        return shown;
    }

    std::vector<std::string> managerNames() const
    {
        std::vector<std::string> shown;
        for (const Repository* entry : RepositoryManagerCore::instance().getAll()) {
            shown.push_back(entry->name);
        }
        return shown;
    }

    TemporaryDirectory directories;
    std::vector<Repository*> entries;
    // Only these two IDs are recorded, so an exact comparison of ids() says nothing about other
    // events.
    EventRecorder events{EventId::CurrentRepositoryChanged, EventId::LogInfo};
    std::optional<Components::RepositoryNavBar> bar;
};

TEST_F(RepositoryList, RowsMarkTheCurrentRepositoryAndControlsFollowTheSelection)
{
    addThree(true);
    // Done by hand instead of with showList(), to look at the controls before AppStarted fills the
    // list.
    bar.emplace();
    show({bar->object()});
    // Before the first fill every control is enabled.
    EXPECT_TRUE(inspector.enabled(removeButton()));
    EXPECT_TRUE(inspector.enabled(switchButton()));
    EXPECT_TRUE(inspector.enabled(pathText()));

    EventBus::instance().publish(EventId::AppStarted);
    // An octal escape ends after three digits, so "\0338two" is the escape character, an "8" and
    // then "two".
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "\0338two", "three"}));
    // The fill leaves no row selected, and without a selection there is nothing to remove, switch
    // to or show a path for.
    EXPECT_FALSE(inspector.enabled(removeButton()));
    EXPECT_FALSE(inspector.enabled(switchButton()));
    EXPECT_FALSE(inspector.enabled(pathText()));

    ASSERT_TRUE(driver.select(list(), 2));
    EXPECT_TRUE(inspector.enabled(removeButton()));
    EXPECT_TRUE(inspector.enabled(switchButton()));
    EXPECT_TRUE(inspector.enabled(pathText()));
    // The path was added without a slash at its end; it is shown with one.
    EXPECT_EQ(inspector.text(pathText()), directories.platformPath() + "/three/");

    // Gadgets count from 1 at the left and the last one gives 0, so with "_Remove" and "_Cancel" a
    // 1 confirms the removal.
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(removeButton()));
    // Unlike after the first fill, only the remove button goes off here; the path text is emptied
    // but stays enabled.
    EXPECT_FALSE(inspector.enabled(removeButton()));
    EXPECT_TRUE(inspector.enabled(switchButton()));
    EXPECT_TRUE(inspector.enabled(pathText()));
    EXPECT_EQ(inspector.text(pathText()), "");

    // A repository added by a window comes at the bottom.
    Repository* added = RepositoryManagerCore::instance().add(
        Repository("four", directories.platformPath() + "/four", Repository::Kind::Git));
    EventBus::instance().publish(EventId::RepositoryAdded, RepositoryEventArgument(added));
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "\0338two", "four"}));
}

TEST_F(RepositoryList, SwitchByDoubleClickAndByButtonWithoutSaving)
{
    addThree(true);
    showList();
    // Taken after the setup, so the comparison at the end covers just the two switches. This call
    // throws if the settings file does not exist yet.
    const auto fileBefore = std::filesystem::last_write_time(programFile("settings/quillmere.repositories.json"));

    ASSERT_TRUE(driver.doubleClick(list(), 0));
    EXPECT_EQ(RepositoryManagerCore::instance().current(), entries[0]);
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::CurrentRepositoryChanged});

    // Emptied between the two ways to switch, so that each must publish exactly one event of its
    // own.
    events.clear();
    ASSERT_TRUE(driver.select(list(), 2));
    ASSERT_TRUE(driver.click(switchButton()));
    EXPECT_EQ(RepositoryManagerCore::instance().current(), entries[2]);
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::CurrentRepositoryChanged});
    EXPECT_EQ(std::filesystem::last_write_time(programFile("settings/quillmere.repositories.json")), fileBefore);
    // The mark follows at the next redraw.
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "two", "\0338three"}));
}

TEST_F(RepositoryList, MissingDirectoryAsksToCheckAgainRemoveOrCancel)
{
    addThree(true);
    showList();
    std::filesystem::rename(directories.file("one"), directories.file("moved"));
    ASSERT_TRUE(driver.select(list(), 0));
    // Counted beforehand, because the check below is about how many requesters one click brings
    // up.
    const auto asked = inspector.requesters().size();

    // Check again while it is still missing, then cancel: nothing changes.
    driver.answerRequester(1);
    // The two answers serve one click: 1 is "_Check Again", which finds the directory still
    // missing and asks anew, and 0 is "_Cancel". That makes the asked + 2 below.
    driver.answerRequester(0);
    ASSERT_TRUE(driver.click(switchButton()));
    ASSERT_EQ(inspector.requesters().size(), asked + 2);
    const auto& requester = inspector.requesters().back();
    EXPECT_EQ(requester.title, Text::Labels[49]);
    EXPECT_EQ(requester.body, safeFormat(Text::Errors[17], "one", directories.platformPath() + "/one/"));
    EXPECT_EQ(requester.gadgets, (std::vector<std::string>{"_Check Again", "_Remove", "_Cancel"}));
    EXPECT_EQ(RepositoryManagerCore::instance().current(), entries[1]);
    EXPECT_TRUE(events.ids().empty());

    // Back in place: the switch goes through.
    std::filesystem::rename(directories.file("moved"), directories.file("one"));
    // Row 0 is still selected from before, and no answer is queued because no requester is
    // expected now.
    ASSERT_TRUE(driver.click(switchButton()));
    EXPECT_EQ(RepositoryManagerCore::instance().current(), entries[0]);

    // Gone again: "Remove" asks for the removal.
    std::filesystem::rename(directories.file("three"), directories.file("moved"));
    ASSERT_TRUE(driver.select(list(), 2));
    // Two requesters follow each other: 2 picks "_Remove" in the one about the missing directory,
    // then 1 confirms the usual removal question, whose title is checked below.
    driver.answerRequester(2);
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(switchButton()));
    EXPECT_EQ(inspector.requesters().back().title, Text::Labels[35]);
    EXPECT_EQ(managerNames(), (std::vector<std::string>{"one", "two"}));
}

// One removal: which repository is current at the start, which row goes, and whether
// CurrentRepositoryChanged must follow.
struct RemovalCase {
    bool twoCurrent;
    LONG removed;
    // Also stands for the end state: true means that no repository is current after the removal.
    bool switched;
};

std::string removalName(const testing::TestParamInfo<RemovalCase>& info)
{
    static const std::vector<std::string> names{"TheCurrentOne", "AnotherOne", "OneWhileNoneIsCurrent"};
    // Names go by position and must stay in step with the values of the suite below; at() throws
    // if a case is added without a name.
    return names.at(info.index);
}

class Removal : public RepositoryList, public testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, PublishesTheSwitchOnlyWhenNoRepositoryIsCurrent)
{
    const RemovalCase c = GetParam();
    addThree(c.twoCurrent);
    showList();
    // Read the rows at every change, as a renderer does: no removal may
    // leave a row whose entry is gone.
    sim::onInvalidate = [this](Object*, sim::Invalidation) { inspector.rows(list()); };
    // A copy, since the entry is gone by the time the messages are compared.
    const std::string name = entries[static_cast<std::size_t>(c.removed)]->name;

    ASSERT_TRUE(driver.select(list(), c.removed));
    // First the refusal: 0 is "_Cancel", and three repositories and no recorded event must remain.
    driver.answerRequester(0);
    ASSERT_TRUE(driver.click(removeButton()));
    EXPECT_EQ(managerNames().size(), 3u);
    EXPECT_TRUE(events.ids().empty());

    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(removeButton()));
    // The hook captures this fixture, so it must not stay installed beyond the test.
    sim::onInvalidate = nullptr;
    const auto& asked = inspector.requesters().back();
    EXPECT_EQ(asked.title, Text::Labels[35]);
    EXPECT_EQ(asked.body, safeFormat(Text::Messages[59], name, directories.platformPath() + "/" + name + "/"));
    EXPECT_EQ(asked.gadgets, (std::vector<std::string>{"_Remove", "_Cancel"}));
    EXPECT_EQ(managerNames().size(), 2u);
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(events.details(EventId::LogInfo), std::vector<std::string>{safeFormat(Text::Messages[60], name)});
    // The log line is published in each case, so back() has an element. The switch event, if due,
    // comes after it; otherwise the log line is the last.
    EXPECT_EQ(events.ids().back() == EventId::CurrentRepositoryChanged, c.switched);
    EXPECT_EQ(RepositoryManagerCore::instance().current() != nullptr, !c.switched);
    // The directory on disk stays.
    EXPECT_TRUE(std::filesystem::exists(directories.file(name)));
}

// Removing the current "two" leaves none current, so the event is due. Removing "one" keeps "two"
// current, so it is not. With none current from the start, removing "three" publishes it all the
// same.
INSTANTIATE_TEST_SUITE_P(RepositoryList, Removal,
                         testing::Values(RemovalCase{true, 1, true}, RemovalCase{true, 0, false},
                                         RemovalCase{false, 2, true}),
                         removalName);

TEST_F(RepositoryList, AddMenuAndReturnIdsOpenTheFourWindows)
{
    showList();
    WindowRegistry& registry = WindowRegistry::instance();
    // Each window can be reached in two ways, by its menu item and by its return ID, and both must
    // open the same registry window.
    struct Case {
        ULONG item;
        int returnId;
        Components::WindowRoot* window;
    };
    const std::vector<Case> cases{
        {Components::RepositoryNavBar::AddLocal, ReturnId::AddLocalRepository, &registry.addLocalRepository},
        {Components::RepositoryNavBar::CreateNew, ReturnId::CreateNewRepository, &registry.createNewRepository},
        {Components::RepositoryNavBar::Clone, ReturnId::CloneRepository, &registry.cloneRepository},
        {Components::RepositoryNavBar::Scan, ReturnId::ScanForLocalRepositories, &registry.scanForLocalRepositories},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        driver.answerPopup(c.item);
        ASSERT_TRUE(driver.click(bar->addButtonObject().object()));
        EXPECT_EQ(inspector.get(c.window->object(), MUIA_Window_Open), 1u);
        // Closed in between, or the second check would pass on the window the menu had opened.
        c.window->Close();
        EventBus::instance().publish(c.returnId);
        EXPECT_EQ(inspector.get(c.window->object(), MUIA_Window_Open), 1u);
        c.window->Close();
    }
    // The menu: four items and a bar, in the menu's order.
    std::vector<std::string> titles;
    for (const auto& item : inspector.popups().back().items) {
        titles.push_back(item.separator ? "-" : item.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Add Local Repository...", "Create New Repository...",
                                                "Clone Repository...", "-", "Scan for Local Repositories..."}));
    // Left without a choice: nothing opens.
    driver.answerPopupNone();
    // The loop above closed all four windows, so one found open now could only come from this
    // click.
    ASSERT_TRUE(driver.click(bar->addButtonObject().object()));
    for (const Case& c : cases) {
        EXPECT_EQ(inspector.get(c.window->object(), MUIA_Window_Open), 0u);
    }
}

TEST_F(RepositoryList, DraggedOrderReachesTheManagerWhenTheWindowCloses)
{
    addThree(false);
    showList();
    // Row 2 moves to the top: "one", "two", "three" becomes "three", "one", "two", at first only
    // in the list.
    ASSERT_TRUE(driver.drag(list(), 2, 0));
    EXPECT_EQ(managerNames(), (std::vector<std::string>{"one", "two", "three"}));
    // Closing the window is what hands the new order to the manager.
    SetAttrs(window, MUIA_Window_Open, FALSE, TAG_DONE);
    EXPECT_EQ(managerNames(), (std::vector<std::string>{"three", "one", "two"}));
}

TEST_F(RepositoryList, LongPathIsShownCutAndSwitchedWhole)
{
    // 120 + 1 + 120 + 1 + 40 gives 282 characters, more than the 255 shown, while each single
    // directory name stays short enough for common file systems.
    const std::string name = std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(40, 'c');
    directories.makeDirectory(name);
    Repository* entry = RepositoryManagerCore::instance().add(
        Repository(std::string(80, 'n'), directories.platformPath() + "/" + name, Repository::Kind::Git));
    showList();
    // The 80 characters of the name are cut to 63 in the row.
    EXPECT_EQ(names(), std::vector<std::string>{std::string(63, 'n')});
    ASSERT_TRUE(driver.select(list(), 0));
    EXPECT_EQ(inspector.text(pathText()), (directories.platformPath() + "/" + name + "/").substr(0, 255));
    // Must work with the entry's full path: the cut text names no existing directory, and the
    // switch would ask instead of going through.
    ASSERT_TRUE(driver.click(switchButton()));
    EXPECT_EQ(RepositoryManagerCore::instance().current(), entry);
}

}  // namespace
