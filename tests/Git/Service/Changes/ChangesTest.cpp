#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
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
    EXPECT_FALSE(service.restore(repository, {}));
    EXPECT_FALSE(service.discard(repository, {}));
    EXPECT_TRUE(GitEvents::instance().events.empty());

    service.add(repository, {"new.txt", "b c.txt"});
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git add -- new.txt \"b c.txt\"");
    EXPECT_EQ(status(), " M a.txt\nM  \"b c.txt\"\nA  new.txt\n");

    EXPECT_TRUE(service.restore(repository, {"b c.txt"}));
    EXPECT_EQ(status(), " M a.txt\n M \"b c.txt\"\nA  new.txt\n");

    EXPECT_TRUE(service.discard(repository, {"b c.txt", "a.txt"}));
    EXPECT_EQ(status(), "A  new.txt\n");
    EXPECT_EQ(git.read("b c.txt"), "b\n");

    // A path git does not know fails the whole command, and says so.
    EXPECT_FALSE(service.discard(repository, {"new.txt", "nowhere.txt"}));
    EXPECT_FALSE(service.restore(repository, {"nowhere.txt"}));
    EXPECT_EQ(status(), "A  new.txt\n");

    git.write("a.txt", "a3\n");
    git.remove("b c.txt");
    service.addAll(repository);
    EXPECT_EQ(status(), "M  a.txt\nD  \"b c.txt\"\nA  new.txt\n");
    service.restoreAll(repository);
    EXPECT_EQ(status(), " M a.txt\n D \"b c.txt\"\n?? new.txt\n");
}

// A name reaches its own path only, never the files of a drawer by that
// name: unstaging a file that replaced a drawer keeps the drawer's staged
// deletions, staging a deleted file leaves the untracked files of the
// drawer that took its place. The other index entries stay as they were,
// and a name that reads as a pattern is just that name.
TEST_F(Changes, ANameReachesItsOwnPathAlone)
{
    const auto repository = git.repository();
    git.commitFiles({{"d/f1", "one\n"}, {"f", "f\n"}, {"[a].txt", "pattern\n"}}, "drawer and file");
    git.git({"rm", "-q", "-r", "d"});
    git.write("d", "file now\n");
    git.git({"add", "--", "d"});
    git.remove("f");
    git.write("f/inner", "inner\n");
    git.write("a.txt", "a2\n");
    git.write("[a].txt", "changed\n");
    const auto files = [this] { return git.git({"status", "--porcelain", "--untracked-files=all"}); };
    ASSERT_EQ(files(), " M [a].txt\n M a.txt\nA  d\nD  d/f1\n D f\n?? f/inner\n");
    const std::string index = git.git({"ls-files", "--stage", "--", "a.txt", "b c.txt", "[a].txt"});

    EXPECT_TRUE(service.restore(repository, {"d"}));
    EXPECT_EQ(files(), " M [a].txt\n M a.txt\nD  d/f1\n D f\n?? d\n?? f/inner\n");
    service.add(repository, {"f"});
    EXPECT_EQ(files(), " M [a].txt\n M a.txt\nD  d/f1\nD  f\n?? d\n?? f/inner\n");
    EXPECT_EQ(git.git({"ls-files", "--stage", "--", "a.txt", "b c.txt", "[a].txt"}), index);
    EXPECT_TRUE(service.discard(repository, {"[a].txt"}));
    EXPECT_EQ(files(), " M a.txt\nD  d/f1\nD  f\n?? d\n?? f/inner\n");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back(), "git checkout HEAD -- [a].txt");
}

TEST_F(Changes, UnstageRunsRestoreWithCommitsAndResetOnABranchWithoutCommits)
{
    // With commits: the staged renames are read, then restore runs.
    git.write("n.txt", "n\n");
    git.git({"add", "n.txt"});
    GitEvents::instance().clear();
    service.restore(git.repository(), {"n.txt"});
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              (std::vector<std::string>{"git status --porcelain -z --untracked-files=no",
                                        "git restore --staged -- n.txt"}));
    EXPECT_EQ(status(), "?? n.txt\n");

    // Without commits git cannot resolve HEAD; reset unstages instead, and
    // git's expected refusal of restore is not shown at all.
    git.init("empty");
    git.use("empty");
    git.write("f g.txt", "f\n");
    git.write("h.txt", "h\n");
    git.git({"add", "f g.txt", "h.txt"});
    GitEvents::instance().clear();
    EXPECT_TRUE(service.restore(git.repository(), {"f g.txt"}));
    const auto lines = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "git reset -q -- \"f g.txt\"");
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("git restore"), std::string::npos) << line;
    }
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
    EXPECT_EQ(status(), "A  h.txt\n?? \"f g.txt\"\n");
}

// A staged rename is one change: unstaging either of its names unstages
// both, and nothing else.
TEST_F(Changes, UnstagingEitherNameOfAStagedRenameUnstagesBoth)
{
    git.commitFiles({{"old name.txt", "o\n"}, {"keep.txt", "k\n"}}, "second");
    for (const char* chosen : {"new name.txt", "old name.txt"}) {
        SCOPED_TRACE(chosen);
        git.git({"mv", "old name.txt", "new name.txt"});
        git.write("keep.txt", "k2\n");
        git.git({"add", "keep.txt"});
        ASSERT_EQ(status(), "M  keep.txt\nR  \"old name.txt\" -> \"new name.txt\"\n");

        service.restore(git.repository(), {chosen});
        EXPECT_EQ(status(), "M  keep.txt\n D \"old name.txt\"\n?? \"new name.txt\"\n");

        git.git({"reset", "-q", "--hard"});
        git.remove("new name.txt");
    }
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
    EXPECT_EQ(commands.front().rfind("git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 commit -F \"/", 0), 0u);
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
    // git explains on its output and ends with code 1: both are shown as the
    // failure.
    const auto ids = GitEvents::instance().ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], EventId::LogCommand);
    const auto fatal = GitEvents::instance().texts(EventId::LogFatal);
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_NE(fatal[0].find("nothing to commit"), std::string::npos) << fatal[0];
    EXPECT_NE(fatal[0].find("\ngit failed returncode 1\n"), std::string::npos) << fatal[0];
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
    EXPECT_TRUE(service.push(git.repository()));
    EXPECT_EQ(git.gitRun({"rev-parse", "main"}, "", bare).out, theirs + "\n");

    git.use("repo");
    GitEvents::instance().clear();
    EXPECT_TRUE(service.fetch(git.repository()));
    EXPECT_EQ(git.git({"rev-parse", "origin/main"}), theirs + "\n");
    EXPECT_EQ(git.head(), first);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(), "git fetch");
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogOutput).empty());  // git reports on the error stream

    EXPECT_TRUE(service.pull(git.repository()));
    EXPECT_EQ(git.head(), theirs);
    EXPECT_TRUE(git.exists("theirs.txt"));

    // Fetch with nothing new: only the command line.
    GitEvents::instance().clear();
    EXPECT_TRUE(service.fetch(git.repository()));
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
}

// Hooks that run once git has made a change write to git's error stream
// and cannot undo it: git's exit status (and for a commit its "[branch
// hash] subject") says the change was made, and the hook's lines are still
// shown as error lines. A hook before the change that fails refuses it.
TEST_F(Changes, AChangeGitMadeCountsWhateverTheHooksAfterItSay)
{
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.cloneFrom(bare, "other");
    git.use("other");
    const auto theirs = git.commitFiles({{"theirs.txt", "t\n"}}, "theirs");
    git.git({"push", "-q"});
    git.use("repo");
    // Shared by every repository, so that a clone's checkout runs one too.
    const std::filesystem::path hooks = git.hostPath("hooks");
    std::filesystem::create_directory(hooks);
    const auto installHook = [&hooks](const std::string& name, const std::string& body) {
        const std::filesystem::path file = hooks / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    };
    for (const char* name : {"post-merge", "post-commit", "post-checkout"}) {
        installHook(name, std::string("echo 'error: lint found 3 problems in ") + name + "' >&2\n");
    }
    git.setGlobalConfig("core.hooksPath", hooks.string());
    const Repository repository = git.repository();

    struct Case {
        const char* hook;
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"post-merge", [&] { return service.pull(repository); }},
        {"post-commit",
         [&] {
             git.write("a.txt", "a2\n");
             git.git({"add", "a.txt"});
             return service.commit(repository, "try commit");
         }},
        {"post-checkout", [&] { return service.clone(bare, git.platformPath("cloned")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        GitEvents::instance().clear();
        EXPECT_TRUE(c.change());
        const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("error: lint found 3 problems in ") + c.hook), std::string::npos)
            << errors[0];
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
    }
    EXPECT_EQ(git.git({"log", "-2", "--format=%s"}), "try commit\ntheirs\n");
    EXPECT_TRUE(std::filesystem::exists(git.hostPath("cloned/theirs.txt")));

    installHook("pre-commit", "echo 'error: refused' >&2\nexit 1\n");
    const std::string made = git.head();
    git.write("a.txt", "a3\n");
    git.git({"add", "a.txt"});
    GitEvents::instance().clear();
    EXPECT_FALSE(service.commit(repository, "refused"));
    EXPECT_EQ(git.head(), made);
    EXPECT_EQ(status(), "M  a.txt\n");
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
    EXPECT_FALSE(service.push(git.repository()));
    EXPECT_EQ(git.gitRun({"rev-parse", "main"}, "", bare).out, theirs + "\n");

    // git refuses on its error stream, which begins with "To <remote>" and
    // ends with its error line: a failure, shown as an error line (304)
    // after the fatal line that names git's code.
    const auto& events = GitEvents::instance().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (GitEvents::Event{EventId::LogCommand, "git push"}));
    EXPECT_EQ(events[1], (GitEvents::Event{EventId::LogFatal, "git failed returncode 1\n"}));
    EXPECT_EQ(events[2].first, EventId::LogErrorOutput);
    EXPECT_EQ(events[2].second.rfind("To ", 0), 0u) << events[2].second;
    EXPECT_NE(events[2].second.find("! [rejected]"), std::string::npos);
    EXPECT_NE(events[2].second.find("error: failed to push some refs"), std::string::npos);
}

// Far more names than fit on a command line: each operation is still one
// git command (the names go to git in a file in T:, removed afterwards), and
// git confirms the result. Names with blanks, quotes, a leading "-" and a
// line feed among them.
class ManyFiles : public Changes {
protected:
    void SetUp() override
    {
        Changes::SetUp();
        names = {"with blank", "q\"uote", "-leading", "line\nfeed"};
        const std::string longPart(100, 'n');
        for (int i = 0; names.size() < 3000; ++i) {
            names.push_back("drawer " + std::to_string(i % 7) + "/" + longPart + std::to_string(i) + ".txt");
        }
        for (const auto& name : names) {
            git.write(name, "one\n");
        }
        git.commitAll("many");
        for (const auto& name : names) {
            git.write(name, "two\n");
        }
        git.write("a.txt", "not named\n");
        GitEvents::instance().clear();
    }

    std::size_t count(const std::vector<std::string>& arguments) const
    {
        const std::string listed = git.git(arguments);
        return static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\0'));
    }
    std::size_t staged() const { return count({"diff", "--cached", "--name-only", "-z"}); }
    std::size_t modified() const { return count({"diff", "--name-only", "-z"}); }
    static std::vector<std::string> listFiles()
    {
        return AOS::Dos::Library::ScanDirectory("T:", "quillmere.pathspec#?", true);
    }

    std::vector<std::string> names;
};

TEST_F(ManyFiles, StageUnstageDiscardEachAsOneCommand)
{
    const auto repository = git.repository();
    service.add(repository, names);
    EXPECT_EQ(staged(), 3000u);
    EXPECT_EQ(modified(), 1u);  // a.txt, not named
    service.restore(repository, names);
    EXPECT_EQ(staged(), 0u);
    EXPECT_EQ(modified(), 3001u);
    service.discard(repository, names);
    EXPECT_EQ(modified(), 1u);
    EXPECT_EQ(git.read("line\nfeed"), "one\n");
    EXPECT_EQ(git.read("a.txt"), "not named\n");

    // Unstaging first reads the staged renames, which takes no names.
    auto lines = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "git status --porcelain -z --untracked-files=no");
    lines.erase(lines.begin() + 1);
    for (const auto& line : lines) {
        EXPECT_NE(line.find(" --pathspec-from-file=T:quillmere.pathspec."), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" --pathspec-file-nul -- ; 3000 names in the file")) << line;
    }
    EXPECT_EQ(lines[0].rfind("git add --pathspec-from-file=", 0), 0u) << lines[0];
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
    EXPECT_TRUE(listFiles().empty());
}

// All or nothing: one name git does not know fails the whole command, and
// the list file is gone all the same.
TEST_F(ManyFiles, AFailingCommandStagesNothingAndLeavesNoFile)
{
    auto withUnknown = names;
    withUnknown.push_back("no such file");
    service.add(git.repository(), withUnknown);
    EXPECT_EQ(staged(), 0u);
    ASSERT_EQ(GitEvents::instance().texts(EventId::LogErrorOutput).size(), 1u);
    EXPECT_NE(GitEvents::instance().texts(EventId::LogErrorOutput)[0].find("no such file"), std::string::npos);
    EXPECT_TRUE(listFiles().empty());
}

// A few names stay on the line as before.
TEST_F(ManyFiles, FewNamesStayOnTheLine)
{
    service.add(git.repository(), {names[0], names[4]});
    EXPECT_EQ(staged(), 2u);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              std::vector<std::string>{"git add -- \"with blank\" \"" + names[4] + "\""});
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
              "$> git status --porcelain -z --untracked-files=no\n"
              "RESULT>\nM  a.txt" + std::string(1, '\0') + "\n"
              "$> git restore --staged -- a.txt\n"
              "virtual void Git::GitService::add(const Repository&, "
              "const std::vector<std::__cxx11::basic_string<char> >&) const\n");
}

}  // namespace
