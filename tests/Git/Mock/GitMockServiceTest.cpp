#include <gtest/gtest.h>

#include "Git/GitMockService.hpp"

#include "Core/Repository.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class GitMockServiceTest : public ::testing::Test {
protected:
    Git::GitMockService service;
    Repository repository{"mock", "tmp:mock", Repository::Kind::Mock};

    std::vector<std::string> stashIds() const {
        std::vector<std::string> ids;
        for (const auto& stash : service.getStashList(repository)) {
            ids.push_back(stash.id);
        }
        return ids;
    }

    std::vector<std::string> branchNames(bool withoutCurrent) const {
        std::vector<std::string> names;
        for (const auto& branch :
             service.getBranches(repository, Git::BranchListMode::Local, withoutCurrent)) {
            names.push_back(branch.name);
        }
        return names;
    }

    std::string currentFlagged() const {
        std::string current;
        for (const auto& branch :
             service.getBranches(repository, Git::BranchListMode::All, false)) {
            EXPECT_FALSE(branch.remote);
            if (branch.current) {
                current += branch.name + ";";
            }
        }
        return current;
    }
};

using Ids = std::vector<std::string>;

TEST_F(GitMockServiceTest, InitialState) {
    EXPECT_EQ(service.getCurrentBranch(repository), "master");
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "origin/master");
    EXPECT_EQ(branchNames(false), (Ids{"master", "test", "fix/branch-runtime-error"}));
    EXPECT_EQ(currentFlagged(), "master;");
    EXPECT_EQ(stashIds(), (Ids{"stash@{0}", "stash@{1}", "stash@{2}"}));
    for (const auto& stash : service.getStashList(repository)) {
        EXPECT_EQ(stash.message.rfind("WIP on master: ", 0), 0u) << stash.message;
    }
    EXPECT_EQ(service.stashesCount(repository), 3u);
    EXPECT_EQ(service.commitsCountBetweenBranches(repository, "a", "b"), 4u);
    EXPECT_EQ(service.commitsCount(repository, "a"), 5u);
}

// A user's session: stage, commit, stash, pop, drop, switch branches.
TEST_F(GitMockServiceTest, StashIdsFollowTheCount) {
    service.add(repository, {"Makefile"});
    EXPECT_TRUE(service.commit(repository, "Build with more warnings"));

    service.stash(repository, "");
    EXPECT_EQ(stashIds(), (Ids{"stash@{0}", "stash@{1}", "stash@{2}", "stash@{3}"}));
    EXPECT_EQ(service.getStashList(repository).back().message, "WIP on master: mock stash");
    service.stashPop(repository);
    EXPECT_EQ(service.stashesCount(repository), 3u);

    service.stashDrop(repository, "stash@{1}");
    EXPECT_EQ(stashIds(), (Ids{"stash@{0}", "stash@{2}"}));
    service.stash(repository, "my work");
    EXPECT_EQ(stashIds(), (Ids{"stash@{0}", "stash@{2}", "stash@{2}"}));
    EXPECT_EQ(service.getStashList(repository).back().message, "my work");

    // The first of equal ids goes; an unknown id changes nothing.
    service.stashPop(repository, "stash@{2}");
    EXPECT_EQ(service.getStashList(repository).back().message, "my work");
    service.stashDrop(repository, "stash@{9}");
    EXPECT_EQ(stashIds(), (Ids{"stash@{0}", "stash@{2}"}));

    service.stashClear(repository);
    EXPECT_TRUE(service.getStashList(repository).empty());
    service.stashPop(repository); // nothing to pop
    EXPECT_EQ(service.stashesCount(repository), 0u);
}

TEST_F(GitMockServiceTest, DefaultStashMessages) {
    service.stashClear(repository);
    service.stash(repository, "");
    service.stash(repository, {"a"}, "");
    service.stashWithUntracked(repository, "");
    service.stashWithUntracked(repository, {"a"}, "");
    service.stashWithUntracked(repository, {"a"}, "given");
    const auto stashes = service.getStashList(repository);
    ASSERT_EQ(stashes.size(), 5u);
    EXPECT_EQ(stashes[0].message, "WIP on master: mock stash");
    EXPECT_EQ(stashes[1].message, "WIP on master: mock one file stash");
    EXPECT_EQ(stashes[2].message, "WIP on master: mock stash with untracked");
    EXPECT_EQ(stashes[3].message, "WIP on master: mock one file stash with untracked");
    EXPECT_EQ(stashes[4].message, "given");
    EXPECT_EQ(stashes[4].id, "stash@{4}");
}

TEST_F(GitMockServiceTest, BranchChanges) {
    service.createBranch(repository, "feature");
    EXPECT_EQ(service.getCurrentBranch(repository), "feature");
    EXPECT_EQ(branchNames(true), (Ids{"master", "test", "fix/branch-runtime-error"}));
    EXPECT_EQ(currentFlagged(), "feature;");

    service.switchBranch(repository, Git::Branch("master", false, false));
    service.renameBranch(repository, "main");
    EXPECT_EQ(branchNames(false), (Ids{"main", "test", "fix/branch-runtime-error", "feature"}));
    EXPECT_EQ(service.getCurrentBranch(repository), "main");

    // A remote branch becomes current without a local entry.
    service.switchBranch(repository, Git::Branch("origin/topic", false, true));
    EXPECT_EQ(service.getCurrentBranch(repository), "origin/topic");
    EXPECT_EQ(currentFlagged(), "");

    EXPECT_EQ(service.deleteBranch(repository, "test", false), Git::ErrorCode::None);
    EXPECT_EQ(service.deleteBranch(repository, "absent", true), Git::ErrorCode::None);
    EXPECT_EQ(branchNames(false), (Ids{"main", "fix/branch-runtime-error", "feature"}));

    service.createBranchFrom(repository, "hotfix", "main");
    EXPECT_EQ(service.getCurrentBranch(repository), "hotfix");
    EXPECT_EQ(branchNames(false).back(), "hotfix");
    // Deleting the current branch leaves the current name alone.
    service.deleteBranch(repository, "hotfix", true);
    EXPECT_EQ(service.getCurrentBranch(repository), "hotfix");
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "origin/master");
}

TEST_F(GitMockServiceTest, CannedAnswers) {
    EXPECT_EQ(service.getRepositoryName("Work:anything"), "Mock.Repository");
    EXPECT_EQ(service.version(), "git mock version 2.34.1");
    EXPECT_EQ(service.help("log"), "some help text for subcommand: log");
    EXPECT_EQ(service.getConfigValue("user.name"), "global.vantorel");
    EXPECT_EQ(service.getConfigValue(repository, "user.name"), "local.vantorel");
    EXPECT_EQ(service.getDefaultRemoteName(repository), "origin");
    EXPECT_EQ(service.getLogMessage(repository, "x"),
              "command line parameter to enable mock/test mode");
    EXPECT_FALSE(service.isBranchRemote(repository, "origin", "master"));
    EXPECT_TRUE(service.undoLastCommit(repository));

    const auto commands = service.helpAll();
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0].name, "add");
    EXPECT_EQ(commands[0].description, "Add file contents to the index");
    EXPECT_EQ(commands[6].name, "checkout");
    for (const auto& command : commands) {
        EXPECT_FALSE(command.group);
        EXPECT_FALSE(command.description.empty());
    }

    const std::string id = service.lsFileStage(repository, "a");
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(service.lsTreeHead(repository, "b"), id);

    const std::string head = service.currentCommit(repository, false);
    EXPECT_EQ(head.size(), 40u);
    EXPECT_EQ(service.currentCommit(repository, true), head.substr(0, 7));
    EXPECT_EQ(service.previousCommit(repository, head).size(), 40u);
    EXPECT_NE(service.previousCommit(repository, head), head);
}

TEST_F(GitMockServiceTest, RemoteIsAValidGitHubAddress) {
    const auto remotes = service.getAllRemote(repository);
    ASSERT_EQ(remotes.size(), 2u);
    EXPECT_EQ(remotes[0].name, "origin");
    EXPECT_EQ(remotes[0].type, "(fetch)");
    EXPECT_EQ(remotes[1].name, "origin");
    EXPECT_EQ(remotes[1].type, "(push)");
    EXPECT_EQ(remotes[0].url, remotes[1].url);

    for (const auto& url : {service.getRemoteUrl(repository, "any"),
                            service.getCurrentRemoteUrl(repository, "upstream")}) {
        EXPECT_TRUE(url.valid);
        EXPECT_EQ(url.url, remotes[0].url);
        EXPECT_EQ(url.type, Git::TypedRemote::Type::GitHub);
        EXPECT_EQ(url.user, "git");
        EXPECT_EQ(url.host, GitHubHost);
        EXPECT_EQ(url.repository, "mock.repository");
        EXPECT_FALSE(url.getHostWebUrl().empty());
    }
}

TEST_F(GitMockServiceTest, StatusAndLog) {
    const auto status = service.getStatus(repository);
    EXPECT_EQ(status.localBranch, "master");
    EXPECT_EQ(status.remoteBranch, "origin/master");
    EXPECT_EQ(status.ahead, 4u);
    EXPECT_EQ(status.behind, 5u);
    const Ids expected{" M", "M ", "MM", " A", "??", " ?", " D", "C ", "T ", " T", "R "};
    ASSERT_EQ(status.files.size(), expected.size());
    Ids texts;
    std::vector<std::string> paths;
    for (const auto& file : status.files) {
        texts.emplace_back(file.statusText);
        EXPECT_EQ(std::count(paths.begin(), paths.end(), file.file), 0) << file.file;
        paths.emplace_back(file.file);
    }
    EXPECT_EQ(texts, expected);

    // Every page is the same four commits.
    for (const unsigned skip : {0u, 50u}) {
        const auto log = service.getLog(repository, "relative", 50, skip);
        ASSERT_EQ(log.size(), 4u);
        EXPECT_EQ(log[0].comment, "command line parameter to enable mock/test mode");
        EXPECT_EQ(log[0].hash, service.currentCommit(repository, false));
        const Ids dates{"6 minutes ago", "4 hours ago", "10 hours ago", "21 hours ago"};
        for (std::size_t n = 0; n < log.size(); ++n) {
            EXPECT_EQ(log[n].date, dates[n]);
            EXPECT_EQ(log[n].hash.size(), 40u);
            EXPECT_NE(log[n].author.find(" <"), std::string::npos);
            EXPECT_EQ(log[n].author.back(), '>');
        }
    }
}

TEST_F(GitMockServiceTest, CannedDiffsAreWellFormed) {
    testing::internal::CaptureStderr();
    const Git::Diff diff = service.getDiff(repository, "Makefile", 0, true, true, "HEAD");
    EXPECT_EQ(diff.file, "Makefile");
    EXPECT_FALSE(diff.wordDiff); // the flag of the call is not used
    EXPECT_FALSE(diff.invalid);
    EXPECT_FALSE(diff.headerOnly);

    const Git::Diff plain = service.getDiffTree(repository, "settings.json", "abc", false);
    EXPECT_EQ(plain.file, "settings.json");
    EXPECT_FALSE(plain.invalid);
    EXPECT_FALSE(plain.headerOnly);
    ASSERT_FALSE(plain.lines.empty());
    EXPECT_EQ(plain.lines.back(), "\\ No newline at end of file");

    const Git::Diff words = service.getDiffTree(repository, "AppCore.cpp", "abc", true);
    EXPECT_TRUE(words.wordDiff);
    EXPECT_FALSE(words.invalid);
    EXPECT_NE(words.text.find("\n~\n"), std::string::npos);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const Content stash = service.getStash(repository, "stash@{0}");
    std::size_t files = 0;
    for (const auto& line : stash.lines) {
        files += line.rfind("diff --git ", 0) == 0;
    }
    EXPECT_EQ(files, 2u);

    const auto summary = service.getStashSummary(repository, "");
    EXPECT_EQ(summary.files.size(), 5u);
    EXPECT_EQ(summary.summary, "4 files changed, 12 insertions(+), 1 deletion(-)");

    const auto tree = service.getDiffTree(repository, "abc");
    Ids letters;
    for (const auto& entry : tree) {
        letters.push_back(entry.statusText);
    }
    EXPECT_EQ(letters, (Ids{"M", "M", "D", "D", "D", "D", "A"}));
}

struct TraceCase {
    const char* signature;
    std::function<void(Git::GitMockService&, const Repository&)> call;
};

TEST_F(GitMockServiceTest, TracesSignaturesInDebugMode) {
    const std::vector<TraceCase> cases{
        {"virtual Git::CurrentStatus Git::GitMockService::getStatus(const Repository&) const",
         [](auto& s, auto& r) { s.getStatus(r); }},
        {"virtual bool Git::GitMockService::fetch(const Repository&) const",
         [](auto& s, auto& r) { s.fetch(r); }},
        {"virtual std::string Git::GitMockService::getConfigValue(const string&) const",
         [](auto& s, auto&) { s.getConfigValue("k"); }},
        {"virtual void Git::GitMockService::add(const Repository&, const "
         "std::vector<std::__cxx11::basic_string<char> >&) const",
         [](auto& s, auto& r) { s.add(r, {"a"}); }},
        {"virtual void Git::GitMockService::stash(const Repository&, const "
         "std::vector<std::__cxx11::basic_string<char> >&, const string&)",
         [](auto& s, auto& r) { s.stash(r, {"a"}, ""); }},
        {"virtual void Git::GitMockService::stashPop(const Repository&)",
         [](auto& s, auto& r) { s.stashPop(r); }},
        {"virtual bool Git::GitMockService::undoLastCommit(const Repository&)",
         [](auto& s, auto& r) { s.undoLastCommit(r); }},
        {"virtual Git::ErrorCode Git::GitMockService::deleteBranch(const Repository&, const "
         "string&, bool)",
         [](auto& s, auto& r) { s.deleteBranch(r, "test", false); }},
        {"virtual void Git::GitMockService::switchBranch(const Repository&, const Git::Branch&)",
         [](auto& s, auto& r) { s.switchBranch(r, Git::Branch("test", false, false)); }},
        {"virtual std::vector<Git::Stash> Git::GitMockService::getStashList(const Repository&) "
         "const",
         [](auto& s, auto& r) { s.getStashList(r); }},
        {"virtual long unsigned int Git::GitMockService::commitsCountBetweenBranches(const "
         "Repository&, const string&, const string&) const",
         [](auto& s, auto& r) { s.commitsCountBetweenBranches(r, "a", "b"); }},
        {"virtual void Git::GitMockService::catFile(const Repository&, const string&, const "
         "string&, const string&) const",
         [](auto& s, auto& r) { s.catFile(r, "a", "T:out", "HEAD"); }},
    };
    for (const auto& c : cases) {
        service.debug = false;
        testing::internal::CaptureStdout();
        c.call(service, repository);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.signature;

        service.debug = true;
        testing::internal::CaptureStdout();
        c.call(service, repository);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.signature) + "\n");
    }
}

TEST_F(GitMockServiceTest, QueriesOfTheViewsAreNotTraced) {
    service.debug = true;
    testing::internal::CaptureStdout();
    service.getBranches(repository, Git::BranchListMode::All, false);
    service.getCurrentBranch(repository);
    service.getLog(repository, "", 10, 0);
    service.getDiff(repository, "a", 0, false, false, "");
    service.currentCommit(repository, true);
    service.getRemoteUrl(repository, "origin");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
