/*
 * Drives the window that puts an existing repository on the list, from the typed path to the
 * stored entry. Text in the path field sets the info line and the state of the add button; a click
 * then adds the repository, publishes RepositoryAdded and closes the window, or refuses with a
 * requester and leaves the window open. The tests work on the registry's dialog and the
 * process-wide repository manager, so they compare the list in memory, the events and in places
 * the file. Where a click raises a requester, its answer is set before the click.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Components/WindowRegistry.hpp"
#include "Core/Text.hpp"
#include "RepositoryDialogFixture.hpp"
#include "support/FileSizeLimit.hpp"

namespace {

// The dialog belongs to the window registry, so these helpers fetch it on each call and hold no
// state of their own.
class AddLocalRepository : public RepositoryDialogFixture {
protected:
    void SetUp() override { open(dialog()); }

    Components::AddLocalRepositoryWindow& dialog() { return WindowRegistry::instance().addLocalRepository; }
    Object* field() { return dialog().pathField().object(); }
    std::string info() { return text(dialog().infoText()); }
    bool addEnabled() { return !disabled(dialog().addButton().object()); }
};

TEST_F(AddLocalRepository, OnlyAGitWorkingTreeEnablesTheButton)
{
    struct Case {
        std::string path;
        std::string info;
        bool enabled;
    };
    // The trimmed text is judged, so blanks alone count as empty and give "-" without an error.
    // The two refusals differ: one says that the path is not valid, the other that the directory
    // is there but is no Git repository.
    const std::vector<Case> cases{
        {"TestWork:repo", "Valid path to repository.", true},
        {"", "-", false},
        {"TestWork:missing", "\0338This path is not valid.", false},
        {"TestWork:file.txt", "\0338This path is not valid.", false},
        {"TestWork:empty", "\0338This directory does not appear to be a Git repository.", false},
        {"TestWork:files", "\0338This directory does not appear to be a Git repository.", false},
        {"TestWork:dotgitfile", "\0338This directory does not appear to be a Git repository.", false},
        {" \tTestWork:repo  ", "Valid path to repository.", true},
        {"   ", "-", false},
        // Relative to the current drawer.
        {"//repo", "Valid path to repository.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(driver.setText(field(), c.path));
        EXPECT_EQ(info(), c.info);
        EXPECT_EQ(addEnabled(), c.enabled);
    }
}

TEST_F(AddLocalRepository, EveryKeystrokeIsJudged)
{
    ASSERT_TRUE(driver.type(field(), "TestWork:repo"));
    EXPECT_EQ(info(), "Valid path to repository.");
    EXPECT_TRUE(addEnabled());
    // A verdict already given has to be withdrawn: the longer path is invalid, and the button goes
    // back to disabled.
    ASSERT_TRUE(driver.type(field(), "TestWork:repo/a"));
    EXPECT_EQ(info(), "\0338This path is not valid.");
    EXPECT_FALSE(addEnabled());
}

TEST_F(AddLocalRepository, AddsTheTrimmedPathWithoutChangingTheCurrentRepository)
{
    // With another repository already current, a change of the current one by the addition would
    // show. It also takes entry 0, so the new one is entry 1.
    const Repository& current = useRepository("other", "TestWork:files");
    ASSERT_TRUE(driver.setText(field(), "  TestWork:repo \t"));
    ASSERT_TRUE(driver.click(dialog().addButton().object()));

    const auto all = RepositoryManagerCore::instance().getAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name, "repo");
    EXPECT_EQ(all[1]->path, "TestWork:repo");
    EXPECT_EQ(all[1]->kind, Repository::Kind::Git);
    // Addresses are compared, so the current entry has to stay where it is when the list grows.
    EXPECT_EQ(RepositoryManagerCore::instance().current(), &current);
    EXPECT_EQ(events.ids(), std::vector<int>{EventId::RepositoryAdded});
    EXPECT_EQ(events.details(EventId::RepositoryAdded), std::vector<std::string>{"repo"});
    EXPECT_FALSE(isOpen(dialog()));
    // The file on disk holds it too.
    RepositoryManagerCore reread(RepositoryManagerCore::instance().path());
    ASSERT_EQ(reread.getAll().size(), 2u);
    EXPECT_EQ(reread.getAll()[1]->path, "TestWork:repo");
}

TEST_F(AddLocalRepository, APathListedWithOrWithoutItsSlashIsRefused)
{
    RepositoryManagerCore::instance().add(Repository("repo", "TestWork:repo", Repository::Kind::Git));
    ASSERT_TRUE(driver.setText(field(), "TestWork:repo/"));
    // The path check knows nothing of duplicates: "TestWork:repo/" is valid and enables the
    // button, and only the click finds it listed as "TestWork:repo".
    ASSERT_TRUE(addEnabled());
    driver.answerRequester("Back");
    ASSERT_TRUE(driver.click(dialog().addButton().object()));

    ASSERT_FALSE(inspector.requesters().empty());
    const sim::RequesterRecord& asked = inspector.requesters().back();
    EXPECT_EQ(asked.gadgets, std::vector<std::string>{"_Back"});
    EXPECT_EQ(asked.body, "\033cSuch repository with given path:\n\n\0338TestWork:repo/\n\n\0332already exists on the list!");
    EXPECT_EQ(RepositoryManagerCore::instance().getAll().size(), 1u);
    // A refusal publishes nothing and keeps the typed text, so the path can be corrected in place.
    EXPECT_TRUE(events.ids().empty());
    EXPECT_TRUE(isOpen(dialog()));
    EXPECT_EQ(dialog().pathField().getContents(), "TestWork:repo/");
}

TEST_F(AddLocalRepository, ARelativePathIsListedAsTheDrawerTheCheckFound)
{
    // "//repo" is the current drawer's grandparent's "repo" on the
    // platform's rules: TestWork:repo.
    ASSERT_TRUE(driver.setText(field(), "//repo"));
    ASSERT_TRUE(driver.click(dialog().addButton().object()));
    ASSERT_EQ(listedPaths().size(), 1u);
    // The stored path needs a volume, since "//repo" would name a different drawer as soon as the
    // current drawer changes.
    EXPECT_NE(listedPaths()[0].find(':'), std::string::npos) << listedPaths()[0];
    EXPECT_EQ(drawerOf(listedPaths()[0]), canonical(work("repo")));
}

// The list file holds UTF-8 text only: a drawer named in other bytes is
// refused at once, with an error line and a requester, and the list keeps
// what it had.
TEST_F(AddLocalRepository, ADrawerWhoseNameIsNotUtf8IsRefusedWithTheReason)
{
    // The byte E9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the name
    // is not valid UTF-8.
    git.init("work/caf\xe9");
    ASSERT_TRUE(driver.setText(field(), "TestWork:caf\xe9"));
    // The drawer is a working tree, so the path check accepts it; the refusal comes with the
    // click.
    ASSERT_TRUE(addEnabled());
    driver.answerRequester("_Ok");
    ASSERT_TRUE(driver.click(dialog().addButton().object()));

    EXPECT_TRUE(listedPaths().empty());
    ASSERT_EQ(inspector.requesters().size(), 1u);
    const std::string body = inspector.requesters()[0].body;
    EXPECT_EQ(body.rfind("Add repository failed!\nThe repository list can only store a drawer whose path is UTF-8 "
                         "text: ", 0), 0u) << body;
    EXPECT_EQ(events.details(EventId::LogError), std::vector<std::string>{body});
    EXPECT_TRUE(isOpen(dialog()));
    // An empty save error tells this refusal apart from a write that failed.
    EXPECT_EQ(RepositoryManagerCore::instance().storedFile().saveError(), "");
}

// A list that cannot be written after an addition says so, as the
// settings' failed save does.
TEST_F(AddLocalRepository, AListThatCannotBeSavedSaysWhereAndWhy)
{
    ASSERT_TRUE(driver.setText(field(), "TestWork:repo"));
    driver.answerRequester("_Ok");
    testing::internal::CaptureStderr();
    {
        // As on a full disk.
        const FileSizeLimit full(1);
        ASSERT_TRUE(driver.click(dialog().addButton().object()));
    }
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(inspector.requesters().size(), 1u);
    EXPECT_EQ(inspector.requesters()[0].body, "The repository list could not be saved to "
                                              "PROGDIR:settings/quillmere.repositories.json:\ndisk is full");
    // The addition stands in memory although the file could not take it.
    EXPECT_EQ(listedPaths(), std::vector<std::string>{"TestWork:repo"});
}

}  // namespace
