/*
 * Pins down the answers of a service that does no git work: false for actions, empty strings,
 * empty lists and zero counts for queries, and invalid objects for remote addresses and diffs. The
 * fixture hands its tests the service and one repository, and the tests call the service directly
 * with arguments that look usable, so an empty answer cannot be blamed on blank input. Two tests
 * also capture an output stream, since staying silent is part of what is expected.
 */
#include <gtest/gtest.h>

#include "Git/GitEmptyService.hpp"

#include "Core/Repository.hpp"

namespace {

// GoogleTest builds a new fixture object for each test, so the service member starts afresh and is
// not the one a previous test worked on.
class GitEmptyServiceTest : public ::testing::Test {
protected:
    Git::GitEmptyService service;
    Repository repository{"elsewhere", "tmp:elsewhere", Repository::Kind::GitLab};
};

// The actions that report success say no: nothing was done, and a view that
// believed otherwise would clear the user's commit message.
TEST_F(GitEmptyServiceTest, ActionsReportNothingDone) {
    EXPECT_FALSE(service.commit(repository, "message"));
    EXPECT_FALSE(service.undoLastCommit(repository));
    EXPECT_FALSE(service.init("name", "tmp:"));
    EXPECT_FALSE(service.clone("https://example.org/a/b.git", "tmp:b"));
    EXPECT_FALSE(service.isBranchRemote(repository, "origin", "main"));
    // Unlike the calls above, this one returns an error code, and doing nothing counts as no error
    // rather than as a failure.
    EXPECT_EQ(service.deleteBranch(repository, "main", true), Git::ErrorCode::None);
}

TEST_F(GitEmptyServiceTest, QueriesAnswerEmptyValues) {
    EXPECT_EQ(service.getRepositoryName("Work:Repos/project"), "");
    EXPECT_EQ(service.version(), "");
    EXPECT_EQ(service.help("add"), "");
    EXPECT_EQ(service.getConfigValue("user.name"), "");
    EXPECT_EQ(service.getConfigValue(repository, "user.name"), "");
    EXPECT_EQ(service.getDefaultRemoteName(repository), "");
    EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "");
    EXPECT_EQ(service.getCurrentBranch(repository), "");
    EXPECT_EQ(service.getLogMessage(repository, "HEAD"), "");
    EXPECT_EQ(service.lsFileStage(repository, "a"), "");
    EXPECT_EQ(service.lsTreeHead(repository, "a"), "");
    EXPECT_EQ(service.previousCommit(repository, "HEAD"), "");
    EXPECT_EQ(service.currentCommit(repository, true), "");

    EXPECT_TRUE(service.helpAll().empty());
    EXPECT_TRUE(service.getAllRemote(repository).empty());
    EXPECT_TRUE(service.getBranches(repository, Git::BranchListMode::All, false).empty());
    EXPECT_TRUE(service.getLog(repository, "relative", 50, 0).empty());
    EXPECT_TRUE(service.getDiffTree(repository, "HEAD").empty());
    EXPECT_TRUE(service.getStashList(repository).empty());
    EXPECT_EQ(service.stashesCount(repository), 0u);
    EXPECT_EQ(service.commitsCountBetweenBranches(repository, "a", "b"), 0u);
    EXPECT_EQ(service.commitsCount(repository, "a"), 0u);

    // Read once into a local so that the five fields are checked on the same answer.
    const Git::CurrentStatus status = service.getStatus(repository);
    EXPECT_EQ(status.localBranch, "");
    EXPECT_EQ(status.remoteBranch, "");
    EXPECT_EQ(status.ahead, 0u);
    EXPECT_EQ(status.behind, 0u);
    EXPECT_TRUE(status.files.empty());

    EXPECT_TRUE(service.getStashSummary(repository, "stash@{0}").isEmpty());
    const Content stash = service.getStash(repository, "stash@{0}");
    EXPECT_EQ(stash.text, "");
    EXPECT_TRUE(stash.lines.empty());
}

TEST_F(GitEmptyServiceTest, RemoteAddressIsNotValid) {
    // The braced list copies both results, so one loop holds the two lookups to the same
    // expectations.
    for (const auto& url : {service.getRemoteUrl(repository, "origin"),
                            service.getCurrentRemoteUrl(repository, "origin")}) {
        EXPECT_FALSE(url.valid);
        EXPECT_EQ(url.url, "");
        EXPECT_EQ(url.protocol, Git::TypedRemote::Url::Protocol::None);
        EXPECT_EQ(url.type, Git::TypedRemote::Type::Undefined);
        EXPECT_EQ(url.getHostWebUrl(), "");
    }
}

// An empty, invalid diff without the requested file's name and without the
// header check's complaint on the error stream.
TEST_F(GitEmptyServiceTest, DiffsAreEmptyAndSilent) {
    // Of the request, only the word diff flag is expected to show in the result: wordDiff comes
    // back as given, while file stays empty although a.txt was named.
    for (const bool wordDiff : {false, true}) {
        testing::internal::CaptureStderr();
        const Git::Diff diff = service.getDiff(repository, "a.txt", 3, wordDiff, true, "HEAD");
        const Git::Diff tree = service.getDiffTree(repository, "a.txt", "HEAD", wordDiff);
        // One capture spans both diff calls; reading it here ends it before the next round starts
        // another.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        for (const auto* d : {&diff, &tree}) {
            EXPECT_EQ(d->file, "");
            EXPECT_EQ(d->text, "");
            EXPECT_TRUE(d->lines.empty());
            EXPECT_TRUE(d->invalid);
            EXPECT_TRUE(d->headerOnly);
            EXPECT_EQ(d->wordDiff, wordDiff);
        }
    }
}

// Even with the flag set from outside, the empty service writes nothing.
TEST_F(GitEmptyServiceTest, WritesNothingEvenWithDebugSet) {
    service.debug = true;
    testing::internal::CaptureStdout();
    service.fetch(repository);
    service.stash(repository, "x");
    service.add(repository, {"a"});
    service.createBranch(repository, "topic");
    service.switchBranch(repository, Git::Branch("topic", false, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // After the stash and the switch to topic, a service that kept state would show a branch or a
    // stash here.
    EXPECT_EQ(service.getCurrentBranch(repository), "");
    EXPECT_TRUE(service.getStashList(repository).empty());
}

} // namespace
