#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Changes/ChangesNavBar.hpp"
#include "Components/ToolBar/FetchButton.hpp"
#include "Components/ToolBar/PullButton.hpp"
#include "Components/ToolBar/PushButton.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using sim::Inspector;

// While git runs (its command line is published first), notes whether the
// application sleeps and what the fetch button says.
class CommandWatcher : public StringEventHandler {
public:
    CommandWatcher(Object*& app, const Components::FetchButton& fetch) : app(app), fetch(fetch)
    {
        EventBus::instance().subscribe(EventId::LogCommand, static_cast<StringEventHandler*>(this));
    }

    void onStringEvent(int, const StringEventArgument& argument) override
    {
        if (argument.text.rfind("git fetch", 0) == 0) {
            sleeping.push_back(Inspector().get(app, MUIA_Application_Sleep) == 1);
            subtitles.push_back(Inspector::plainText(fetch.getSubtitle()));
        }
    }

    Object*& app;
    const Components::FetchButton& fetch;
    std::vector<bool> sleeping;
    std::vector<std::string> subtitles;
};

// A repository "repo" that tracks a bare remote, and a second clone "other"
// of that remote that can push first.
class RemoteButtons : public ComponentFixture {
protected:
    void SetUp() override
    {
        git.init("repo");
        git.write("a.txt", "one\n");
        git.commitAll("first");
        const std::string bare = git.makeBareRemote();
        git.git({"push", "-q", "-u", "origin", "main"});
        git.cloneFrom(bare, "other");

        repository = RepositoryManagerCore::instance().add(git.repository());
        RepositoryManagerCore::instance().setCurrent(repository);
        show({fetch.object(), pull.object(), push.object(), changes.object()});
        MUI::ApplicationContextCore::instance().setApplication(app);

        // What the application event monitor publishes for the repository.
        EventBus& bus = EventBus::instance();
        bus.publish(EventId::RemoteNameChanged, StringEventArgument("origin", false));
        bus.publish(EventId::RepositoryRefreshed);
        bus.publish(EventId::Refresh);
        recorder.clear();
    }

    // A commit in the other clone, pushed to the remote.
    void pushFromOther(const std::string& file)
    {
        git.use("other");
        git.write(file, "theirs\n");
        git.commitAll("theirs");
        git.git({"push", "-q", "origin", "main"});
        git.use("repo");
    }

    std::string plain(const std::string& text) const { return Inspector::plainText(text); }
    bool counterShown(const Components::BigButton& button) const
    {
        // The counter is the third text of the button.
        return inspector.visible(inspector.byClass(button.object(), MUIC_Text).at(2));
    }

    GitFixture git;
    const Repository* repository = nullptr;
    Components::FetchButton fetch;
    Components::PullButton pull;
    Components::PushButton push;
    // Reads the status on Refresh and publishes the branch and the counts.
    Components::ChangesNavBar changes;
    CommandWatcher watcher{app, fetch};
    EventRecorder recorder{EventId::FetchStarted, EventId::PullStarted, EventId::PushStarted,
                           EventId::FetchFinished, EventId::PullFinished, EventId::PushFinished,
                           EventId::Refresh,      EventId::HistoryChanged};
};

TEST_F(RemoteButtons, AClickFetchesWhileTheApplicationSleeps)
{
    EXPECT_EQ(plain(fetch.getTitle()), "Fetch origin");
    EXPECT_EQ(plain(fetch.getSubtitle()), "--");
    pushFromOther("b.txt");

    ASSERT_TRUE(driver.click(fetch.object()));

    EXPECT_EQ(recorder.ids(), (std::vector<int>{4, 7, 1}));
    EXPECT_EQ(watcher.sleeping, std::vector<bool>{true});
    EXPECT_EQ(watcher.subtitles, std::vector<std::string>{"fetching ..."});
    EXPECT_EQ(inspector.get(app, MUIA_Application_Sleep), 0u);
    EXPECT_EQ(plain(fetch.getSubtitle()), "fetch finished");
    // The refresh after the fetch counted the commit to pull.
    EXPECT_EQ(plain(pull.getCounterText()), "1");
    EXPECT_TRUE(counterShown(pull));
    EXPECT_FALSE(counterShown(push));

    driver.advance(10000);
    EXPECT_EQ(plain(fetch.getSubtitle()).rfind("Last fetched ", 0), 0u) << fetch.getSubtitle();
}

TEST_F(RemoteButtons, PullBringsTheCommitsInAndTheCountersBackToZero)
{
    pushFromOther("b.txt");
    ASSERT_TRUE(driver.click(fetch.object()));
    recorder.clear();

    ASSERT_TRUE(driver.click(pull.object()));

    EXPECT_EQ(recorder.ids(), (std::vector<int>{6, 9, 1, 3}));
    EXPECT_EQ(plain(pull.getSubtitle()), "pull finished");
    EXPECT_TRUE(git.exists("b.txt"));
    EXPECT_FALSE(counterShown(pull));
    EXPECT_FALSE(counterShown(push));
    // The next refresh of the repository clears the end text.
    EventBus::instance().publish(EventId::RepositoryRefreshed);
    EXPECT_EQ(plain(pull.getSubtitle()), "--");
}

TEST_F(RemoteButtons, PushSendsTheLocalCommitAndClearsTheCounter)
{
    git.write("c.txt", "mine\n");
    git.commitAll("mine");
    EventBus::instance().publish(EventId::Refresh);
    EXPECT_EQ(plain(push.getCounterText()), "1");
    EXPECT_TRUE(counterShown(push));
    recorder.clear();

    ASSERT_TRUE(driver.click(push.object()));

    EXPECT_EQ(recorder.ids(), (std::vector<int>{5, 8, 1}));
    EXPECT_EQ(plain(push.getSubtitle()), "push finished");
    EXPECT_FALSE(counterShown(push));
    EXPECT_EQ(git.gitRun({"rev-parse", "main"}, "", git.hostPath("remote.git")).out, git.head() + "\n");
}

TEST_F(RemoteButtons, TheMenuIdsRunTheSameFlows)
{
    struct Case {
        int returnId;
        std::vector<int> events;
        const Components::BigButton* button;
        std::string endText;
    };
    const Case cases[] = {
        {ReturnId::Fetch, {4, 7, 1}, &fetch, "fetch finished"},
        {ReturnId::Pull, {6, 9, 1, 3}, &pull, "pull finished"},
        {ReturnId::Push, {5, 8, 1}, &push, "push finished"},
    };
    pushFromOther("b.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnId);
        recorder.clear();
        GitEvents::instance().clear();
        EventBus::instance().publish(c.returnId);
        EXPECT_EQ(recorder.ids(), c.events);
        EXPECT_EQ(plain(c.button->getSubtitle()), c.endText);
        EXPECT_FALSE(GitEvents::instance().texts(EventId::LogCommand).empty());
    }
    EXPECT_TRUE(git.exists("b.txt"));
}

// A run that git refuses says so on its button; it ends with the events of
// any run, and git's own words reach the output log.
TEST_F(RemoteButtons, ARefusedRunSaysSoOnItsButton)
{
    const auto logged = [] {
        std::string log;
        for (const auto& [id, text] : GitEvents::instance().events) {
            log += text + "\n";
        }
        return log;
    };
    pushFromOther("a.txt");
    git.write("a.txt", "mine\n");
    git.commitAll("mine");

    // Behind the remote: refused.
    GitEvents::instance().clear();
    ASSERT_TRUE(driver.click(push.object()));
    EXPECT_EQ(recorder.ids(), (std::vector<int>{5, 8, 1}));
    EXPECT_EQ(plain(push.getSubtitle()), "push failed");
    EXPECT_NE(logged().find("[rejected]"), std::string::npos) << logged();

    // The merge stops at a conflict: git says so on its output only, and
    // ends with code 1.
    git.setGlobalConfig("pull.rebase", "false");
    recorder.clear();
    GitEvents::instance().clear();
    ASSERT_TRUE(driver.click(pull.object()));
    EXPECT_EQ(recorder.ids(), (std::vector<int>{6, 9, 1, 3}));
    EXPECT_EQ(plain(pull.getSubtitle()), "pull failed");
    EXPECT_NE(logged().find("CONFLICT"), std::string::npos) << logged();

    // A remote that is gone; the failed fetch is no "Last fetched" either.
    git.git({"remote", "set-url", "origin", git.hostPath("gone.git")});
    recorder.clear();
    ASSERT_TRUE(driver.click(fetch.object()));
    EXPECT_EQ(recorder.ids(), (std::vector<int>{4, 7, 1}));
    EXPECT_EQ(plain(fetch.getSubtitle()), "fetch failed");
    driver.advance(10000);
    EXPECT_EQ(plain(fetch.getSubtitle()), "fetch failed");
}

TEST_F(RemoteButtons, ChoosingAnotherRepositoryResetsTheFetchButton)
{
    ASSERT_TRUE(driver.click(fetch.object()));
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    EXPECT_EQ(plain(fetch.getTitle()), "Fetch");
    EXPECT_EQ(plain(fetch.getSubtitle()), "--");
    // No fetch since: the timer has nothing to tell.
    driver.advance(10000);
    EXPECT_EQ(plain(fetch.getSubtitle()), "--");
}

TEST_F(RemoteButtons, FetchIsEnabledOnlyWithARemote)
{
    EXPECT_TRUE(inspector.enabled(fetch.object()));
    EventBus& bus = EventBus::instance();
    // A repository without a remote: the title keeps the last name.
    bus.publish(EventId::RemoteNameChanged, StringEventArgument("", false));
    EXPECT_TRUE(inspector.enabled(fetch.object()));  // not before the refresh
    bus.publish(EventId::RepositoryRefreshed);
    EXPECT_FALSE(inspector.enabled(fetch.object()));
    EXPECT_FALSE(driver.click(fetch.object()));
    EXPECT_TRUE(recorder.ids().empty());
}

TEST_F(RemoteButtons, PullAndPushNeedAnUpstreamBranch)
{
    struct Case {
        std::string local;
        std::string remote;
        bool enabled;
    };
    const Case cases[] = {
        {"main", "origin/main", true},
        {"main", "", false},
        {"", "origin/main", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local + "|" + c.remote);
        EventBus::instance().publish(EventId::CurrentBranchChanged, BranchEventArgument(c.local, c.remote));
        EXPECT_EQ(inspector.enabled(pull.object()), c.enabled);
        EXPECT_EQ(inspector.enabled(push.object()), c.enabled);
    }
    // One counts behind, the other ahead, from the same event.
    EventBus::instance().publish(EventId::CommitsStatsChanged, CommitsStatsEventArgument(3, 5));
    EXPECT_EQ(plain(pull.getCounterText()), "5");
    EXPECT_EQ(plain(push.getCounterText()), "3");
}

TEST_F(RemoteButtons, WithoutARepositoryNothingRuns)
{
    RepositoryManagerCore::instance().setCurrent(nullptr);
    GitEvents::instance().clear();
    // The buttons are still enabled from the last repository's events.
    for (Object* button : {fetch.object(), pull.object(), push.object()}) {
        ASSERT_TRUE(driver.click(button));
    }
    for (const int id : {ReturnId::Fetch, ReturnId::Pull, ReturnId::Push}) {
        EventBus::instance().publish(id);
    }
    EXPECT_TRUE(recorder.ids().empty());
    EXPECT_TRUE(GitEvents::instance().events.empty());
    for (const Components::BigButton* button :
         std::initializer_list<const Components::BigButton*>{&fetch, &pull, &push}) {
        EXPECT_EQ(plain(button->getSubtitle()), "--");
    }
}

}  // namespace
