#include <gtest/gtest.h>

#include "Git/ServiceManagerCore.hpp"

#include "Core/Repository.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Kind = Repository::Kind;

// Who answered, told apart by results: the fixture's repository is on
// branch "main", the mock service answers "master", the empty service "".
class ServiceManagerRouting : public ::testing::Test {
protected:
    void SetUp() override {
        git.init();
        git.write("a.txt", "one\n");
        git.commitAll("first");
    }

    Repository repositoryOfKind(Kind kind) const {
        Repository repository = git.repository();
        repository.kind = kind;
        return repository;
    }

    GitFixture git;
    Git::ServiceManagerCore manager;
};

struct RouteCase {
    Kind kind;
    const char* branch;
};

TEST_F(ServiceManagerRouting, KindsChooseTheService) {
    const RouteCase cases[] = {
        {Kind::Git, "main"},
        {Kind::GitHub, "main"},
        {Kind::GitLab, ""},
        {Kind::Mock, ""},
        {static_cast<Kind>(7), ""},
    };
    for (const auto& c : cases) {
        const Repository repository = repositoryOfKind(c.kind);
        EXPECT_EQ(manager.getStatus(repository).localBranch, c.branch)
            << static_cast<unsigned>(c.kind);
        EXPECT_EQ(manager.get(repository)->getStatus(repository).localBranch, c.branch);
        const bool git = std::string(c.branch) == "main";
        EXPECT_EQ(manager.currentCommit(repository, false), git ? this->git.head() : "");
    }
}

TEST_F(ServiceManagerRouting, MockModeAnswersForEveryKind) {
    manager.enableMock();
    for (const auto kind : {Kind::Git, Kind::GitHub, Kind::GitLab, Kind::Mock}) {
        const Repository repository = repositoryOfKind(kind);
        EXPECT_EQ(manager.getCurrentBranch(repository), "master");
        EXPECT_EQ(manager.getStatus(repository).files.size(), 11u);
    }
    // The mock's state is one for all repositories.
    manager.createBranch(repositoryOfKind(Kind::Git), "topic");
    EXPECT_EQ(manager.getCurrentBranch(repositoryOfKind(Kind::GitLab)), "topic");
    EXPECT_EQ(git.git({"branch", "--show-current"}), "main\n");
}

TEST_F(ServiceManagerRouting, GlobalOperationsNeverUseTheEmptyService) {
    const std::string real = manager.version();
    EXPECT_EQ(real.rfind("git version", 0), 0u) << real;
    EXPECT_EQ(manager.getRepositoryName("Work:Repos/project"), "project");

    manager.enableMock();
    EXPECT_EQ(manager.version(), "git mock version 2.34.1");
    EXPECT_EQ(manager.getRepositoryName("Work:Repos/project"), "Mock.Repository");
    EXPECT_EQ(manager.getConfigValue("user.name"), "global.vantorel");
}

// What a start asks git (its version, its commands) may be started early;
// each early answer is taken once, and mock mode never takes one.
TEST_F(ServiceManagerRouting, EarlyQueriesAnswerOnceAndNeverInMockMode) {
    manager.startEarlyQueries();
    GitEvents::instance().clear();
    const std::string early = manager.version();
    EXPECT_EQ(early.rfind("git version", 0), 0u) << early;
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand), std::vector<std::string>{"git version"});
    const std::size_t commands = manager.helpAll().size();
    EXPECT_GT(commands, 20u);
    EXPECT_EQ(manager.version(), early);
    EXPECT_EQ(manager.helpAll().size(), commands);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              (std::vector<std::string>{"git version", "git --no-pager help -a", "git version",
                                        "git --no-pager help -a"}));

    manager.startEarlyQueries();
    manager.enableMock();
    EXPECT_EQ(manager.version(), "git mock version 2.34.1");
    manager.dropEarlyQueries();
}

// Creating and cloning a repository run git in mock mode too.
TEST_F(ServiceManagerRouting, InitAndCloneRunGitInMockMode) {
    manager.enableMock();
    EXPECT_TRUE(manager.init(git.platformPath("created"), git.platformPath("")));
    EXPECT_TRUE(std::filesystem::exists(git.hostPath("created/.git")));

    EXPECT_TRUE(manager.clone(git.repoPath(), git.platformPath("copy")));
    EXPECT_TRUE(std::filesystem::exists(git.hostPath("copy/a.txt")));
}

TEST_F(ServiceManagerRouting, HasRemoteFollowsTheRouting) {
    EXPECT_FALSE(manager.hasRemote(repositoryOfKind(Kind::Git)));
    git.makeBareRemote();
    EXPECT_TRUE(manager.hasRemote(repositoryOfKind(Kind::Git)));
    EXPECT_TRUE(manager.hasRemote(repositoryOfKind(Kind::GitHub)));
    EXPECT_FALSE(manager.hasRemote(repositoryOfKind(Kind::GitLab)));
    manager.enableMock();
    EXPECT_TRUE(manager.hasRemote(repositoryOfKind(Kind::GitLab)));
}

// Work on an unserved repository does nothing and says so.
TEST_F(ServiceManagerRouting, UnservedRepositoryIsLeftAlone) {
    const Repository repository = repositoryOfKind(Kind::GitLab);
    git.write("a.txt", "two\n");
    GitEvents::instance().clear();
    manager.add(repository, {"a.txt"});
    EXPECT_FALSE(manager.commit(repository, "second"));
    manager.createBranch(repository, "topic");
    EXPECT_TRUE(GitEvents::instance().events.empty());
    EXPECT_EQ(git.git({"status", "--porcelain"}), " M a.txt\n");
    EXPECT_EQ(git.git({"branch", "--show-current"}), "main\n");
}

// A failed check runs no git command.
TEST_F(ServiceManagerRouting, FailedCheckRunsNoCommand) {
    const Repository repository = repositoryOfKind(Kind::Git);
    GitEvents::instance().clear();
    EXPECT_THROW(manager.createBranch(repository, " "), std::runtime_error);
    EXPECT_THROW(manager.add(repository, {}), std::runtime_error);
    EXPECT_TRUE(GitEvents::instance().events.empty());
    EXPECT_EQ(git.git({"branch", "--list"}), "* main\n");

    manager.createBranch(repository, "topic");
    EXPECT_FALSE(GitEvents::instance().texts(EventId::LogCommand).empty());
    EXPECT_EQ(git.git({"branch", "--show-current"}), "topic\n");
}

TEST_F(ServiceManagerRouting, DebugReachesGitAndMockButNotTheEmptyService) {
    manager.enableDebug();
    EXPECT_TRUE(manager.debug);

    testing::internal::CaptureStdout();
    manager.fetch(repositoryOfKind(Kind::GitLab));
    manager.getStatus(repositoryOfKind(Kind::Mock));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    manager.getStatus(repositoryOfKind(Kind::Git));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");

    manager.enableMock();
    testing::internal::CaptureStdout();
    manager.getStatus(repositoryOfKind(Kind::GitLab));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "virtual Git::CurrentStatus Git::GitMockService::getStatus(const Repository&) "
              "const\n");
}

} // namespace
