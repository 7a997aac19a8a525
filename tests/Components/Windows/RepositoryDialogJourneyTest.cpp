#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "App/AppEventMonitor.hpp"
#include "Components/Repositories/RepositoryNavBar.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/ReturnId.hpp"
#include "RepositoryDialogFixture.hpp"

namespace {

// What a user meets from the side bar on: the return ids of the menu open
// the dialogs, and the side bar's list and the repository facts the views
// show follow each new repository.
class RepositoryDialogJourney : public RepositoryDialogFixture {
protected:
    void SetUp() override
    {
        bar.emplace();
        show({bar->object()});
        MUI::ApplicationContextCore::instance().setApplication(app);
        EventBus::instance().publish(EventId::AppStarted);
        events.clear();
    }

    std::vector<std::string> rows()
    {
        std::vector<std::string> shown;
        for (const auto& row : inspector.rows(bar->repositoryList().object())) {
            shown.push_back(inspector.plainText(row.front()));
        }
        return shown;
    }

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Built before the side bar, as in the program, so it subscribes first.
    AppEventMonitor monitor;
    std::optional<Components::RepositoryNavBar> bar;
    EventRecorder facts{EventId::RepositoryNameChanged, EventId::RepositoryPathChanged};
};

TEST_F(RepositoryDialogJourney, CloneThenCreateEachBecomeCurrentAndListed)
{
    EventBus::instance().publish(ReturnId::CloneRepository);
    Components::CloneRepositoryWindow& clone = registry().cloneRepository;
    ASSERT_TRUE(isOpen(clone));
    ASSERT_TRUE(driver.type(clone.parentPathField().object(), "TestWork:"));
    ASSERT_TRUE(driver.type(clone.urlField().object(), MappedUrl));
    ASSERT_EQ(clone.finalPathField().getContents(), "TestWork:repo");
    // The fixture's repository is there: the user names another drawer.
    ASSERT_TRUE(driver.setText(clone.finalPathField().object(), "TestWork:copy"));
    ASSERT_TRUE(driver.click(clone.cloneButton().object()));
    EXPECT_FALSE(isOpen(clone));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(facts.details(EventId::RepositoryNameChanged).back(), "copy");
    EXPECT_EQ(facts.details(EventId::RepositoryPathChanged).back(), "TestWork:copy/");

    // A new default branch in the private global configuration, and an
    // identity that only that file holds.
    git.setGlobalConfig("init.defaultBranch", "trunk");
    EventBus::instance().publish(ReturnId::CreateNewRepository);
    Components::CreateNewRepositoryWindow& create = registry().createNewRepository;
    ASSERT_TRUE(isOpen(create));
    ASSERT_TRUE(driver.type(create.nameField().object(), "tool"));
    ASSERT_TRUE(driver.type(create.parentPathField().object(), "TestWork:"));
    ASSERT_TRUE(driver.click(create.readmeCheckMark().object()));
    ASSERT_TRUE(driver.click(create.initialCommitCheckMark().object()));
    ASSERT_TRUE(driver.click(create.createButton().object()));
    EXPECT_FALSE(isOpen(create));

    EXPECT_EQ(gitIn(work("tool"), {"branch", "--show-current"}), "trunk\n");
    EXPECT_EQ(gitIn(work("tool"), {"log", "--format=%s|%an <%ae>"}),
              "Initial commit|Fixture Author <fixture@example.invalid>\n");
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(RepositoryManagerCore::instance().current()->path, "TestWork:tool");
    EXPECT_EQ(facts.details(EventId::RepositoryNameChanged).back(), "tool");
    EXPECT_EQ(facts.details(EventId::RepositoryPathChanged).back(), "TestWork:tool/");
    EXPECT_TRUE(inspector.requesters().empty());
}

}  // namespace
