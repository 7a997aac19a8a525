/*
 * Checks which events the monitor puts on the event bus, in which order and with which details,
 * when the program starts, the current repository or its branches change, or a refresh is
 * requested. A test makes a real git repository current, publishes one event and reads the
 * recorder straight afterwards without waiting, so the answers must arrive before publish returns.
 * The current repository, the event bus and the git log are singletons shared with the monitor, so
 * tests clear what was recorded before the event they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <standin/dos.h>

#include "App/AppEventMonitor.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EventRecorder.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

// What the monitor publishes, and nothing of the git service's log lines.
const std::initializer_list<int> MonitorIds = {
    EventId::LogInfo,         EventId::RepositoryNameChanged, EventId::RepositoryPathChanged,
    EventId::RemoteNameChanged, EventId::RemoteUrlChanged,    EventId::CurrentBranchChanged,
    EventId::CommitsStatsChanged, EventId::RepositoryRefreshed, EventId::Refresh,
    EventId::HistoryChanged,  EventId::StashesChanged};

class AppEventMonitorTest : public ComponentFixture {
protected:
    // The members exist before this body runs, so the monitor is already in place when the
    // repository is created.
    AppEventMonitorTest() { git.init(); }

    // The fixture's repository, made current under the given path.
    const Repository* makeCurrent(const std::string& path)
    {
        // A copy, so that only the entry's path differs from the fixture's; setCurrent then gets
        // the pointer that add returned, as this local ends with the function.
        Repository entry = git.repository();
        entry.path = path;
        Repository* added = RepositoryManagerCore::instance().add(entry);
        RepositoryManagerCore::instance().setCurrent(added);
        return added;
    }

    GitFixture git;
    AppEventMonitor monitor;
    EventRecorder recorder{MonitorIds};
};

TEST_F(AppEventMonitorTest, EachTurnPublishesItsSequence)
{
    const std::string address = "git@github.com:owner/repo.git";
    git.makeBareRemote();
    // Only the configured address changes: origin still exists, and nothing has to be reachable
    // under the new address.
    git.git({"remote", "set-url", "origin", address});
    const std::string path = git.repository().path;

    // Order counts, as the ids are compared as a sequence. A branch switch differs from choosing a
    // repository only in lacking the leading log line, 300.
    const std::vector<int> withRepository = {300, 19, 20, 18, 21, 23, 1, 3, 2};
    const std::vector<int> branchSwitch = {19, 20, 18, 21, 23, 1, 3, 2};
    const std::vector<int> withoutRepository = {19, 20, 18, 21, 22, 25, 23, 1, 3, 2};
    struct Case {
        bool repository;
        int event;
        // Every id recorded for the event, the test's own included: publishing Refresh gives {1}
        // though the monitor adds nothing.
        std::vector<int> expected;
    };
    const Case cases[] = {
        {true, EventId::AppStarted, withRepository},
        {true, EventId::CurrentRepositoryChanged, withRepository},
        {true, EventId::BranchesChanged, branchSwitch},
        {false, EventId::CurrentRepositoryChanged, withoutRepository},
        {false, EventId::BranchesChanged, withoutRepository},
        {false, EventId::AppStarted, {}},
        // Ids it does not know leave it silent.
        {true, EventId::Refresh, {1}},
    };
    const Repository* repository = makeCurrent(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repository " << c.repository << ", event " << c.event);
        RepositoryManagerCore::instance().setCurrent(c.repository ? repository : nullptr);
        // Cleared after setCurrent, so that only what follows the publish below is compared.
        recorder.clear();
        EventBus::instance().publish(c.event);
        EXPECT_EQ(recorder.ids(), c.expected);
        // Sequences of no or one id carry no repository facts to compare.
        if (c.expected.size() < 2) {
            continue;
        }
        if (c.repository) {
            // Only events with a detail appear here, so 23, 1, 3 and 2 are missing. The path gains
            // a closing slash.
            const std::vector<std::string> facts = {"19:repo", "20:" + path + "/", "18:origin", "21:" + address};
            std::vector<std::string> details = recorder.details();
            if (c.event != EventId::BranchesChanged) {
                ASSERT_FALSE(details.empty());
                // The log line comes first and is removed, which leaves the same four facts as
                // after a branch switch.
                EXPECT_EQ(details.front(), "300:Current repository \033brepo\033n on path: " + path + "/");
                details.erase(details.begin());
            }
            EXPECT_EQ(details, facts);
        } else {
            EXPECT_EQ(recorder.details(), (std::vector<std::string>{"19:", "20:", "18:", "21:", "22:,", "25:0,0"}));
        }
    }
}

// The Refresh button's request reads the remotes again, as choosing the
// repository does, without a new log line and without reloading history or
// stashes (the button publishes the refresh itself).
TEST_F(AppEventMonitorTest, ARefreshRequestSeesARemoteAddedOutsideTheProgram)
{
    const Repository* repository = makeCurrent(git.repository().path);
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    // Without a remote the event is still published, with an empty name, so an earlier name does
    // not stay on show.
    EXPECT_EQ(recorder.details(EventId::RemoteNameChanged), std::vector<std::string>{""});

    const std::string address = "https://github.com/owner/repo.git";
    git.git({"remote", "add", "origin", address});
    recorder.clear();
    EventBus::instance().publish(EventId::RefreshRequested);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{19, 20, 18, 21, 23}));
    EXPECT_EQ(recorder.details(EventId::RemoteNameChanged), std::vector<std::string>{"origin"});
    EXPECT_EQ(recorder.details(EventId::RemoteUrlChanged), std::vector<std::string>{address});

    RepositoryManagerCore::instance().setCurrent(nullptr);
    recorder.clear();
    EventBus::instance().publish(EventId::RefreshRequested);
    // With no current repository the four facts are left out and just the closing 23 remains.
    EXPECT_EQ(recorder.ids(), (std::vector<int>{23}));
    RepositoryManagerCore::instance().setCurrent(repository);
}

TEST_F(AppEventMonitorTest, AVolumeRootPathIsPublishedUnchanged)
{
    standin::addAssign("QuillRepo", git.repoPath());
    makeCurrent("QuillRepo:");
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    // A path ending in a colon gets no slash, unlike the drawer paths above, in the event and in
    // the log line alike.
    EXPECT_EQ(recorder.details(EventId::RepositoryPathChanged), std::vector<std::string>{"QuillRepo:"});
    EXPECT_EQ(recorder.details(EventId::LogInfo),
              std::vector<std::string>{"Current repository \033brepo\033n on path: QuillRepo:"});
    // git ran in the repository behind the assign: it found no remote.
    EXPECT_EQ(recorder.details(EventId::RemoteNameChanged), std::vector<std::string>{""});
    // Reached even when an expectation above fails, since EXPECT does not leave the test, so the
    // assign does not outlive it.
    standin::removeAssign("QuillRepo");
}

TEST_F(AppEventMonitorTest, ARepositoryWithoutRemotesIsNotAskedForAnAddress)
{
    makeCurrent(git.repository().path);
    GitEvents& log = GitEvents::instance();
    // Drops the commands logged by the setup, leaving those the event causes.
    log.clear();
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);

    EXPECT_EQ(recorder.details(EventId::RemoteNameChanged), std::vector<std::string>{""});
    // An empty address looks the same whether or not git was asked for it, so the logged commands
    // have to decide.
    EXPECT_EQ(recorder.details(EventId::RemoteUrlChanged), std::vector<std::string>{""});
    const std::vector<std::string> commands = log.texts(EventId::LogCommand);
    // Without this, an empty log would let the loop pass with nothing checked.
    ASSERT_FALSE(commands.empty());  // "git remote" ran
    for (const std::string& command : commands) {
        EXPECT_EQ(command.find("git config --get"), std::string::npos) << command;
    }
}

}  // namespace
