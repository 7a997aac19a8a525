#include <gtest/gtest.h>

#include <filesystem>

#include "AOS/Dos/HostPath.hpp"
#include "Git/GitService.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

class Changes : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        first = git.commitFiles({{"a.txt", "a\n"}, {"b c.txt", "b\n"}}, "first");
        GitEvents::instance().clear();
    }

    std::string status() const { return git.git({"status", "--porcelain"}); }

    GitFixture git;
    Git::GitService service;
    std::string first;
};

TEST_F(Changes, StageUnstageDiscardChosenFiles)
{
    const auto repository = git.repository();
    git.write("a.txt", "a2\n");
    git.write("b c.txt", "b2\n");
    git.write("new.txt", "n\n");

    service.add(repository, {});
    service.restore(repository, {});
    service.discard(repository, {});
    EXPECT_TRUE(GitEvents::instance().events.empty());

    service.add(repository, {"new.txt", "b c.txt"});
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git add -- new.txt \"b c.txt\"");
    EXPECT_EQ(status(), " M a.txt\nM  \"b c.txt\"\nA  new.txt\n");

    service.restore(repository, {"b c.txt"});
    EXPECT_EQ(status(), " M a.txt\n M \"b c.txt\"\nA  new.txt\n");

    service.discard(repository, {"b c.txt", "a.txt"});
    EXPECT_EQ(status(), "A  new.txt\n");
    EXPECT_EQ(git.read("b c.txt"), "b\n");

    git.write("a.txt", "a3\n");
    git.remove("b c.txt");
    service.addAll(repository);
    EXPECT_EQ(status(), "M  a.txt\nD  \"b c.txt\"\nA  new.txt\n");
    service.restoreAll(repository);
    EXPECT_EQ(status(), " M a.txt\n D \"b c.txt\"\n?? new.txt\n");
}

TEST_F(Changes, UnstageRunsRestoreWithCommitsAndResetOnABranchWithoutCommits)
{
    // With commits: exactly one command line, restore's.
    git.write("n.txt", "n\n");
    git.git({"add", "n.txt"});
    GitEvents::instance().clear();
    service.restore(git.repository(), {"n.txt"});
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              (std::vector<std::string>{"git restore --staged -- n.txt"}));
    EXPECT_EQ(status(), "?? n.txt\n");

    // Without commits git cannot resolve HEAD; reset unstages instead.
    git.init("empty");
    git.use("empty");
    git.write("f g.txt", "f\n");
    git.write("h.txt", "h\n");
    git.git({"add", "f g.txt", "h.txt"});
    GitEvents::instance().clear();
    service.restore(git.repository(), {"f g.txt"});
    const auto lines = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "git restore --staged -- \"f g.txt\"");
    EXPECT_EQ(lines.back(), "git reset -q -- \"f g.txt\"");
    EXPECT_EQ(status(), "A  h.txt\n?? \"f g.txt\"\n");
}

TEST_F(Changes, CommitUsesTheGlobalIdentityAndKeepsTheMessage)
{
    git.setGlobalConfig("user.name", "Global Person");
    git.setGlobalConfig("user.email", "global@example.invalid");
    git.write("a.txt", "a2\n");
    git.git({"add", "a.txt"});
    const std::string message = "subject \"quoted\" > x; $HOME *\n\nbody line one\nbody line two\n";
    EXPECT_TRUE(service.commit(git.repository(), message));
    EXPECT_EQ(git.git({"log", "-1", "--format=%an <%ae>"}), "Global Person <global@example.invalid>\n");
    EXPECT_EQ(git.git({"log", "-1", "--format=%B"}), message + "\n");
    EXPECT_FALSE(git.exists("x"));

    const auto commands = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().rfind("git commit -F \"/", 0), 0u);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogOutput).at(0).rfind("[main ", 0), 0u);

    // The message file is gone afterwards.
    const std::filesystem::path temporary = AOS::Dos::hostPath("T:");
    for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
        EXPECT_EQ(entry.path().filename().string().find("commitMessage"), std::string::npos);
    }
}

TEST_F(Changes, CommitWithNothingStagedFails)
{
    EXPECT_FALSE(service.commit(git.repository(), "nothing"));
    // git explains on its output, which is shown as output.
    const auto ids = GitEvents::instance().ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], EventId::LogCommand);
    EXPECT_NE(std::find(ids.begin(), ids.end(), EventId::LogOutput), ids.end());
    EXPECT_EQ(git.head(), first);
}

TEST_F(Changes, UndoLastCommit)
{
    EXPECT_FALSE(service.undoLastCommit(git.repository()));  // nothing to go back to
    const auto second = git.commitFiles({{"a.txt", "a2\n"}}, "second");
    EXPECT_TRUE(service.undoLastCommit(git.repository()));
    EXPECT_EQ(git.head(), first);
    EXPECT_EQ(status(), "M  a.txt\n");
}

TEST_F(Changes, CheckoutCommitDetaches)
{
    git.commitFiles({{"a.txt", "a2\n"}}, "second");
    service.checkoutCommit(git.repository(), first);
    EXPECT_EQ(git.head(), first);
    EXPECT_EQ(git.read("a.txt"), "a\n");
    EXPECT_EQ(git.gitRun({"symbolic-ref", "-q", "HEAD"}).code, 1);

    GitEvents::instance().clear();
    service.checkoutCommit(git.repository(), "--orphan=x");
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogErrorOutput});
    EXPECT_EQ(git.head(), first);
}

TEST_F(Changes, FetchPullPushAgainstABareRemote)
{
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.cloneFrom(bare, "other");

    // Another clone pushes; this one fetches, then pulls.
    git.use("other");
    const auto theirs = git.commitFiles({{"theirs.txt", "t\n"}}, "theirs");
    service.push(git.repository());
    EXPECT_EQ(git.gitRun({"rev-parse", "main"}, "", bare).out, theirs + "\n");

    git.use("repo");
    GitEvents::instance().clear();
    service.fetch(git.repository());
    EXPECT_EQ(git.git({"rev-parse", "origin/main"}), theirs + "\n");
    EXPECT_EQ(git.head(), first);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git fetch");
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogOutput).empty());  // git reports on the error stream

    service.pull(git.repository());
    EXPECT_EQ(git.head(), theirs);
    EXPECT_TRUE(git.exists("theirs.txt"));

    // Fetch with nothing new: only the command line.
    GitEvents::instance().clear();
    service.fetch(git.repository());
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
}

TEST_F(Changes, RejectedPush)
{
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.cloneFrom(bare, "other");
    git.use("other");
    const auto theirs = git.commitFiles({{"theirs.txt", "t\n"}}, "theirs");
    git.git({"push", "-q"});

    git.use("repo");
    git.commitFiles({{"mine.txt", "m\n"}}, "mine");
    GitEvents::instance().clear();
    service.push(git.repository());
    EXPECT_EQ(git.gitRun({"rev-parse", "main"}, "", bare).out, theirs + "\n");

    // git refuses on its error stream, whose first line is not an error
    // line: the log shows the refusal after the command line as 302.
    const auto& events = GitEvents::instance().events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (GitEvents::Event{EventId::LogCommand, "git push"}));
    EXPECT_EQ(events[1].first, EventId::LogCommand);
    EXPECT_NE(events[1].second.find("! [rejected]"), std::string::npos);
    EXPECT_NE(events[1].second.find("error: failed to push some refs"), std::string::npos);
}

TEST_F(Changes, DebugTrace)
{
    git.write("a.txt", "a2\n");
    testing::internal::CaptureStdout();
    service.add(git.repository(), {"a.txt"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    service.debug = true;
    testing::internal::CaptureStdout();
    service.restore(git.repository(), {"a.txt"});
    service.add(git.repository(), {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "virtual void Git::GitService::restore(const Repository&, "
              "const std::vector<std::__cxx11::basic_string<char> >&) const\n"
              "$> git restore --staged -- a.txt\n"
              "virtual void Git::GitService::add(const Repository&, "
              "const std::vector<std::__cxx11::basic_string<char> >&) const\n");
}

}  // namespace
