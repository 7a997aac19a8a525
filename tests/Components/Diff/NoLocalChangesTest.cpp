/*
 * Checks the page shown when there are no local changes, driving it through the event bus. Stash
 * and remote events decide whether the stash box and the host row are visible, and the texts are
 * compared with the formatted strings of the program. The last test clicks the buttons and
 * collects the return ids that reach the application, before and after the start event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AOS/SafeFormat.hpp"
#include "Components/Diff/NoLocalChanges.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "DiffFixture.hpp"
#include "MUI/ApplicationContextCore.hpp"

namespace {

class NoLocalChangesPage : public DiffFixture {
protected:
    // The base commit is needed because git stash refuses to work in a repository without one. The
    // page is a member, so it is already built when it is shown here.
    void SetUp() override
    {
        DiffFixture::SetUp();
        git.commitFiles({{"f.txt", "f\n"}}, "base");
        makeCurrent();
        show({page.object()});
    }

    bool shown(const MUI::Area& area) const { return inspector.get(area.object(), MUIA_ShowMe) != 0; }
    void remote(const std::string& address)
    {
        EventBus::instance().publish(EventId::RemoteUrlChanged, StringEventArgument(address, false));
    }

    Components::NoLocalChanges page;
};

TEST_F(NoLocalChangesPage, StashBoxShowsWhileStashesExist)
{
    EventBus::instance().publish(EventId::Refresh);
    EXPECT_FALSE(shown(page.getStashBox()));

    // The file is tracked and really changed, otherwise git stash would leave nothing behind and
    // the count would not be 1.
    git.write("f.txt", "changed\n");
    git.git({"stash"});
    EventBus::instance().publish(EventId::StashesChanged);
    EXPECT_TRUE(shown(page.getStashBox()));
    EXPECT_EQ(page.getStashCount().getContents(), safeFormat(Text::Messages[58], "1"));
}

TEST_F(NoLocalChangesPage, HostRowFollowsTheRemote)
{
    struct Case {
        std::string address;
        std::string service;  // empty: the row is hidden
    };
    const std::vector<Case> cases{
        {"https://github.com/owner/repo.git", "GitHub"},
        {"git@gitlab.com:owner/repo.git", "GitLab"},
        {"https://bitbucket.org/owner/repo", "Bitbucket"},
        {"https://git.example.com/owner/repo.git", ""},
        {"", ""},
        // A known host's address that gives no page.
        {"https://gitlab.com/", ""},
        {"me@github.com:owner/repo.git", ""},
    };
    // All cases run on the same page, so a hidden case after a shown one also checks that the row
    // goes away again: Bitbucket shows it, the next address hides it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        remote(c.address);
        EXPECT_EQ(shown(page.getHostRow()), !c.service.empty());
        EXPECT_EQ(shown(page.getHostSeparator()), !c.service.empty());
        if (!c.service.empty()) {
            EXPECT_EQ(page.getHostButton().getContents(), safeFormat(Text::Labels[243], c.service));
            EXPECT_EQ(page.getHostDescription().getContents(), safeFormat(Text::Messages[56], c.service));
        }
    }
}

TEST_F(NoLocalChangesPage, ButtonsSendTheirReturnIdsOnceTheApplicationStarted)
{
    remote("https://github.com/owner/repo.git");
    MUI::ApplicationContextCore::instance().setApplication(app);
    const Object* buttons[] = {page.getViewStashButton().object(), page.getOpenInEditorButton().object(),
                               page.getShowInAmbientButton().object(), page.getHostButton().object()};

    // Before the start event a click succeeds but sends no return id.
    ASSERT_TRUE(driver.click(const_cast<Object*>(buttons[1])));
    EXPECT_TRUE(driver.takeReturnIds(app).empty());

    EventBus::instance().publish(EventId::AppStarted);
    // The remote set above and this stash bring up the host row and the stash box before all four
    // buttons are clicked.
    git.write("f.txt", "changed\n");
    git.git({"stash"});
    EventBus::instance().publish(EventId::StashesChanged);
    for (const Object* button : buttons) {
        ASSERT_TRUE(driver.click(const_cast<Object*>(button)));
    }
    // The ids must come in click order, so this also ties each button to its own id.
    EXPECT_EQ(driver.takeReturnIds(app),
              (std::vector<ULONG>{ReturnId::ViewStash, ReturnId::OpenInEditor, ReturnId::ShowInAmbient,
                                  ReturnId::ViewOnHost}));
}

}  // namespace
