#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

namespace Command = Git::Command;
using AOS::Dos::ExecutionResult;

TEST(CommandFill, CallerTextsStayOneArgument)
{
    struct Case {
        std::string line;
        const char* expected;
    };
    const Case cases[] = {
        // Plain texts go in as the templates show them.
        {Command::fill(Command::remoteGetUrl, {Command::text("origin")}), "git remote get-url origin"},
        {Command::fill(Command::stashApplyId, {Command::text("stash@{1}")}), "git stash apply stash@{1}"},
        {Command::fill(Command::init, {Command::text("new repo")}), "git init \"new repo\""},
        // An empty text vanishes at a bare place-holder, blanks stay.
        {Command::fill(Command::deleteBranch, {Command::own(""), Command::text("topic")}), "git branch --delete  topic"},
        {Command::fill(Command::logMessage, {Command::text("")}), "git --no-pager log --encoding=UTF-8 --format=%B -n 1 "},
        {Command::fill(Command::init, {Command::text("")}), "git init \"\""},
        // Special characters: quoted and escaped in the shell's way.
        {Command::fill(Command::remoteGetUrl, {Command::text("a b")}), "git remote get-url \"a b\""},
        {Command::fill(Command::checkoutCommit, {Command::text("x>y")}), "git -c i18n.logOutputEncoding=UTF-8 checkout \"x>y\""},
        {Command::fill(Command::checkoutCommit, {Command::text("q\"t")}), "git -c i18n.logOutputEncoding=UTF-8 checkout \"q*\"t\""},
        {Command::fill(Command::setConfigValue, {Command::text("user.name"), Command::text("A \"B\" *\n")}),
         "git config --local user.name \"A *\"B*\" ***n\""},
        {Command::fill(Command::commitsCountBetween, {Command::text("a b"), Command::text("c")}),
         "git rev-list --count \"a b\"..c"},
        // A "{}" inside an argument is never filled by the next one.
        {Command::fill(Command::createBranchFrom, {Command::text("g{}h"), Command::text("main")}),
         "git checkout -b g{}h main"},
        // Own fragments go in unchanged; file lists quote each name.
        {Command::fill(Command::stashFiles, {Command::own(Command::fill(Command::messageOption, {Command::text("wip: a\"b")})),
                                             Command::files({"plain", "with blank", "*.c"})}),
         "git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 stash --message \"wip: a*\"b\" -- plain \"with blank\" \"**.c\""},
        // Templates without place-holders ignore arguments.
        {Command::fill(Command::fetch, {Command::text("x")}), "git fetch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, c.expected);
    }
}

TEST(CommandFill, QuotePaths)
{
    EXPECT_EQ(Git::GitService::quotePaths({"a.txt", "b c.txt", "", "q\"t"}),
              (std::vector<std::string>{"a.txt", "\"b c.txt\"", "\"\"", "\"q*\"t\""}));
}

class Runner : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.commitFiles({{"a.txt", "one\n"}}, "first");
        GitEvents::instance().clear();
    }

    static ExecutionResult result(const std::string& out, bool failed, bool outError, const std::string& err,
                                  bool errError)
    {
        ExecutionResult r;
        r.output.text = out;
        r.output.failed = failed;
        r.output.hasErrorLine = outError;
        r.error.text = err;
        r.error.hasErrorLine = errError;
        return r;
    }

    GitFixture git;
    Git::GitService service;
};

TEST_F(Runner, PublishedEventsOfAResult)
{
    using E = GitEvents::Event;
    struct Case {
        ExecutionResult result;
        bool quiet;
        std::vector<E> events;
    };
    const Case cases[] = {
        {result("", false, false, "", false), false, {}},
        {result("out", false, false, "", false), false, {{EventId::LogOutput, "out"}}},
        {result("out", false, false, "", false), true, {}},
        {result("fatal: x", false, true, "", false), true, {{EventId::LogErrorOutput, "fatal: x"}}},
        {result("boom", true, false, "note", false), false, {{EventId::LogFatal, "boom"}, {EventId::LogCommand, "note"}}},
        {result("boom", true, true, "error: y", true), true, {{EventId::LogFatal, "boom"}, {EventId::LogErrorOutput, "error: y"}}},
        {result("", false, false, "progress", false), true, {{EventId::LogCommand, "progress"}}},
    };
    for (const auto& c : cases) {
        GitEvents::instance().clear();
        service.publishResult(c.result, c.quiet);
        EXPECT_EQ(GitEvents::instance().events, c.events);
    }
}

// A run gives its result once: a second finish, or one of a run moved
// from, fails and shows nothing; a held run shows nothing until its
// attempt is published, a whole one shows its line and its result.
TEST_F(Runner, ARunIsFinishedOnceAndPublishedAsAsked)
{
    using Git::GitService;
    using Git::Publishing;
    const std::string line = "git rev-parse --verify -q HEAD";
    GitService::StartedAttempt held = service.start(GitService::requestIn(git.repository(), line).published(Publishing::Held));
    GitService::StartedAttempt moved = std::move(held);
    const GitService::Attempt first = moved.finish();
    EXPECT_TRUE(GitService::isClean(first.result));
    EXPECT_EQ(first.result.output.text, git.head() + "\n");
    EXPECT_TRUE(GitEvents::instance().events.empty());
    for (GitService::StartedAttempt* finished : {&held, &moved}) {
        const GitService::Attempt again = finished->finish();
        EXPECT_FALSE(GitService::isClean(again.result));
        EXPECT_TRUE(again.result.output.failed);
        EXPECT_FALSE(again.result.output.text.empty());
    }
    EXPECT_TRUE(GitEvents::instance().events.empty());
    service.publishAttempt(first, false);
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{{EventId::LogCommand, line}, {EventId::LogOutput, git.head() + "\n"}}));

    GitEvents::instance().clear();
    GitService::StartedAttempt whole = service.start(GitService::requestIn(git.repository(), line));
    EXPECT_EQ(GitEvents::instance().events, (std::vector<GitEvents::Event>{{EventId::LogCommand, line}}));
    EXPECT_TRUE(GitService::isClean(whole.finish().result));
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{{EventId::LogCommand, line}, {EventId::LogOutput, git.head() + "\n"}}));
}

TEST_F(Runner, SilentSuccessPublishesOnlyTheCommandLine)
{
    EXPECT_EQ(service.lsFileStage(git.repository(), "missing.txt"), "");
    EXPECT_EQ(GitEvents::instance().events,
              (std::vector<GitEvents::Event>{{EventId::LogCommand, "git ls-files --stage -- \"missing.txt\""}}));
}

TEST_F(Runner, LoggedOperationPublishesItsOutput)
{
    const auto id = service.lsTreeHead(git.repository(), "a.txt");
    ASSERT_EQ(GitEvents::instance().ids(), (std::vector<int>{EventId::LogCommand, EventId::LogOutput}));
    EXPECT_NE(GitEvents::instance().events[1].second.find(id + "\ta.txt"), std::string::npos);
}

TEST_F(Runner, DebugTrace)
{
    testing::internal::CaptureStdout();
    service.lsTreeHead(git.repository(), "a.txt");
    service.getStatus(git.repository());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const auto id = git.git({"rev-parse", "HEAD:a.txt"}).substr(0, 40);
    git.write("b.txt", "new\n");
    service.debug = true;
    testing::internal::CaptureStdout();
    service.lsTreeHead(git.repository(), "a.txt");
    service.getStatus(git.repository());
    service.getLogMessage(git.repository(), "no-such-commit");
    const std::string trace = testing::internal::GetCapturedStdout();
    const std::string expected =
        "virtual std::string Git::GitService::lsTreeHead(const Repository&, const string&) const\n"
        "$> git ls-tree HEAD -- \"a.txt\"\n"
        "RESULT>\n100644 blob " + id + "\ta.txt\n\n"
        "fileId=[" + id + "]\n"
        "virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const\n"
        "$> git status --short --branch --untracked-files --verbose\n"
        "RESULT>\n## main\n?? b.txt\n\n"
        "localBranch=main remoteBranch= ahead=0 behind=0\n"
        "LINE>?? b.txt\n"
        "return files.size()=1\n"
        "virtual std::string Git::GitService::getLogMessage(const Repository&, const string&) const\n"
        "$> git --no-pager log --encoding=UTF-8 --format=%B -n 1 no-such-commit\n";
    EXPECT_EQ(trace.substr(0, expected.size()), expected);
    EXPECT_NE(trace.find("ERROR>\nfatal: ambiguous argument 'no-such-commit'", expected.size()), std::string::npos);
}

// git's standard output is data: subjects and values that look like error
// lines or like the shell's failure note are read as what they are, on every
// page, and nothing is published as an error.
TEST_F(Runner, OutputThatLooksLikeAFailureIsData)
{
    git.commitFiles({{"b.txt", "b\n"}}, "error: x");
    git.commitFiles({{"c.txt", "c\n"}}, "fatal: y");
    git.commitFiles({{"d.txt", "d\n"}}, "build failed returncode 127");
    git.git({"config", "user.name", "fatal: Ann"});
    git.setGlobalConfig("user.nick", "error: Bo");
    GitEvents::instance().clear();
    const auto repository = git.repository();

    for (unsigned pageSize : {1u, 2u, 4u}) {
        std::vector<std::string> subjects;
        for (unsigned skip = 0; skip < 4; skip += pageSize) {
            for (const auto& log : service.getLog(repository, "", pageSize, skip)) {
                subjects.push_back(log.comment);
            }
        }
        EXPECT_EQ(subjects, (std::vector<std::string>{"build failed returncode 127", "fatal: y", "error: x", "first"}))
            << pageSize;
    }
    EXPECT_EQ(service.getLogMessage(repository, "HEAD"), "build failed returncode 127\n\n");
    EXPECT_EQ(service.getLogMessage(repository, "HEAD~1"), "fatal: y\n\n");
    EXPECT_EQ(service.getConfigValue(repository, "user.name"), "fatal: Ann");
    EXPECT_EQ(service.getConfigValue("user.nick"), "error: Bo");
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
    EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
}

// Real failures are judged and published as before: git's code 128 makes
// the shell's note a fatal line, git's message an error line; an unset key
// (code 1) is no failure where it is read as an answer.
TEST_F(Runner, RealFailuresStayFailures)
{
    std::filesystem::create_directory(git.hostPath("plain"));
    const Repository outside("plain", git.platformPath("plain"), Repository::Kind::Git);
    struct Case {
        Repository repository;
        std::string line;
        const char* message;
    };
    for (const Case& c : {Case{git.repository(), "git rev-parse --verify no-such-revision", "fatal: Needed a single revision"},
                          Case{git.repository(), "git --no-pager log -1 no-such-revision", "fatal: ambiguous argument"},
                          Case{outside, "git status", "fatal: not a git repository"}}) {
        GitEvents::instance().clear();
        const auto result = service.run(c.repository, c.line, true);
        EXPECT_TRUE(result.output.failed) << c.line;
        EXPECT_EQ(result.output.returnCode, 128) << c.line;
        EXPECT_EQ(GitEvents::instance().ids(),
                  (std::vector<int>{EventId::LogCommand, EventId::LogFatal, EventId::LogErrorOutput}))
            << c.line;
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogFatal), std::vector<std::string>{"git failed returncode 128\n"});
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogErrorOutput).at(0).rfind(c.message, 0), 0u) << c.line;
    }
    EXPECT_EQ(service.getLogMessage(git.repository(), "no-such-revision"), "");

    GitEvents::instance().clear();
    const auto unset = service.run(git.repository(), "git config --get no.such", true, Git::GitService::notSetCode);
    EXPECT_TRUE(Git::GitService::isClean(unset));
    EXPECT_EQ(unset.output.returnCode, 1);
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
}

// Any exit code but 0 is a failure, noted in the shell's words on a fatal
// line; a code is an answer only for the operation that reads it as one, and
// only while git says nothing on its error stream.
TEST_F(Runner, EveryNonZeroExitCodeFailsUnlessTheOperationReadsItAsAnAnswer)
{
    const auto repository = git.repository();
    struct Case {
        std::string line;
        int answerCode;
        bool clean;
        std::vector<int> ids;
        std::string fatal;
    };
    const Case cases[] = {
        {"git config --get no.such", Git::GitService::noAnswerCode, false,
         {EventId::LogCommand, EventId::LogFatal}, "git failed returncode 1\n"},
        {"git config --get no.such", Git::GitService::notSetCode, true, {EventId::LogCommand}, ""},
        // Code 1 with git's explanation: a bad key, not an unset one.
        {"git config --get nosection", Git::GitService::notSetCode, false,
         {EventId::LogCommand, EventId::LogFatal, EventId::LogErrorOutput}, "git failed returncode 1\n"},
        {"git config --unset no.such", Git::GitService::nothingToUnsetCode, true, {EventId::LogCommand}, ""},
        {"git config --unset no.such", Git::GitService::noAnswerCode, false,
         {EventId::LogCommand, EventId::LogFatal}, "git failed returncode 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " / " + std::to_string(c.answerCode));
        GitEvents::instance().clear();
        const auto result = service.run(repository, c.line, true, c.answerCode);
        EXPECT_EQ(Git::GitService::isClean(result), c.clean);
        EXPECT_EQ(GitEvents::instance().ids(), c.ids);
        if (!c.fatal.empty()) {
            EXPECT_EQ(GitEvents::instance().texts(EventId::LogFatal), std::vector<std::string>{c.fatal});
        }
    }

    // The operations that read the codes: an unset key is empty, and
    // removing it again is no failure.
    GitEvents::instance().clear();
    EXPECT_EQ(service.getConfigValue(repository, "no.such"), "");
    EXPECT_EQ(service.getConfigValue("no.such"), "");
    service.setConfigValue(repository, "no.such", "");
    service.setConfigValue("no.such", "");
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(4, EventId::LogCommand));
}

// A refusing hook ends git with code 1: the commit is not made, and the log
// says so on a fatal line beside the hook's own words.
TEST_F(Runner, ARefusingPreCommitHookFailsTheCommit)
{
    git.hook("pre-commit", "echo 'not today' >&2\nexit 1\n");
    git.write("a.txt", "two\n");
    git.git({"add", "a.txt"});
    const std::string head = git.head();
    GitEvents::instance().clear();

    EXPECT_FALSE(service.commit(git.repository(), "refused"));
    EXPECT_EQ(git.head(), head);
    const auto& events = GitEvents::instance().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, EventId::LogCommand);
    EXPECT_EQ(events[1], (GitEvents::Event{EventId::LogFatal, "git failed returncode 1\n"}));
    EXPECT_EQ(events[2], (GitEvents::Event{EventId::LogCommand, "not today\n"}));
}

TEST_F(Runner, ARefusingPrePushHookFailsThePush)
{
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.commitFiles({{"b.txt", "b\n"}}, "second");
    git.hook("pre-push", "echo 'no pushing' >&2\nexit 1\n");
    GitEvents::instance().clear();

    EXPECT_FALSE(service.push(git.repository()));
    EXPECT_NE(git.gitRun({"rev-parse", "main"}, "", bare).out, git.head() + "\n");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogFatal), std::vector<std::string>{"git failed returncode 1\n"});
    const auto errors = GitEvents::instance().texts(EventId::LogErrorOutput);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no pushing"), std::string::npos) << errors[0];
}

// A git that a signal ended fails, and the fatal line names the signal.
TEST_F(Runner, AGitEndedByASignalNamesIt)
{
    git.hook("pre-commit", "kill -KILL $PPID\n");
    git.write("a.txt", "two\n");
    git.git({"add", "a.txt"});
    GitEvents::instance().clear();

    EXPECT_FALSE(service.commit(git.repository(), "killed"));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogFatal),
              std::vector<std::string>{"git ended by signal 9 (Killed)\ngit failed returncode 20\n"});
}

TEST_F(Runner, OutputDoesNotDependOnUserConfigurationOrLocale)
{
    git.commitFiles({{"é b.txt", "x\n"}, {"a.txt", "one\ntwo\n"}}, "second");
    git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.commitFiles({{"c.txt", "c\n"}}, "third");
    git.write("a.txt", "one\nfour\n");
    git.write("\xc3\xbc new.txt", "u\n");
    const auto repository = git.repository();

    auto snapshot = [&] {
        std::ostringstream s;
        const auto status = service.getStatus(repository);
        s << status.localBranch << "|" << status.remoteBranch << "|" << status.ahead << "|" << status.behind << "\n";
        for (const auto& file : status.files) {
            s << file.statusText << ":" << file.file << "\n";
        }
        for (const auto& log : service.getLog(repository, "", 10, 0)) {
            s << log.hash << " " << log.author << " " << log.date << " " << log.comment << "\n";
        }
        s << service.getDiff(repository, "a.txt", 0, false, false, "").text;
        s << service.getDiff(repository, "a.txt", 0, true, false, "HEAD").text;
        s << service.getDiffTree(repository, "a.txt", "HEAD~1", false).text;
        for (const auto& file : service.getDiffTree(repository, "HEAD~1")) {
            s << file.statusText << ":" << file.file << "\n";
        }
        s << service.getLogMessage(repository, "HEAD");
        s << service.currentCommit(repository, false) << "\n";
        return s.str();
    };
    const std::string plain = snapshot();
    for (const char* part : {"main|origin/main|1|0", "??:\xc3\xbc new.txt", "\n+four\n", "A:\xc3\xa9 b.txt",
                             "Fixture Author"}) {
        EXPECT_NE(plain.find(part), std::string::npos) << part;
    }

    {
        std::ofstream config(git.globalConfigFile(), std::ios::app);
        config << "[color]\n\tui = always\n\tdiff = always\n\tstatus = always\n"
                  "[column]\n\tui = always\n"
                  "[log]\n\tshowSignature = true\n\tdate = relative\n"
                  "[stash]\n\tshowPatch = true\n"
                  "[diff]\n\tnoprefix = true\n\texternal = false\n\tcontext = 9\n"
                  "[core]\n\tquotePath = true\n"
                  "[status]\n\taheadBehind = false\n";
    }
    EnvironmentScope locale;
    locale.set("LANGUAGE", "de");
    locale.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(snapshot(), plain);
}

TEST_F(Runner, AddressesShowNoUserInfo)
{
    git.git({"remote", "add", "origin", "https://user:token@example.invalid/x.git"});
    git.write("url.txt", "https://me:secret@host.invalid:8080/a https://plain.invalid/b\n");
    service.run(git.repository(), "git remote get-url origin", false);
    service.run(git.repository(), "git --no-pager show \"HEAD:url.txt\" https://u:p@x.invalid/c", false);
    const auto& events = GitEvents::instance().events;
    for (const auto& event : events) {
        EXPECT_EQ(event.second.find("token"), std::string::npos) << event.second;
        EXPECT_EQ(event.second.find("u:p@"), std::string::npos) << event.second;
    }
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], (GitEvents::Event{EventId::LogOutput, "https://example.invalid/x.git\n"}));
    EXPECT_EQ(events[2].second, "git --no-pager show \"HEAD:url.txt\" https://x.invalid/c");
}

// The parse lines of the trace carry addresses too; the records keep them
// as configured.
TEST_F(Runner, TraceShowsNoUserInfo)
{
    git.git({"remote", "add", "origin", "https://user:token@example.invalid/x.git"});
    git.commitFiles({{"b.txt", "b\n"}}, "see https://u:p@x.invalid/c");
    service.debug = true;
    testing::internal::CaptureStdout();
    const auto remotes = service.getAllRemote(git.repository());
    service.getLog(git.repository(), "", 1, 0);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(trace.find("token"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("u:p@"), std::string::npos) << trace;
    EXPECT_NE(trace.find("LINE>origin\thttps://example.invalid/x.git (fetch)\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("comment:see https://x.invalid/c\n"), std::string::npos) << trace;
    ASSERT_FALSE(remotes.empty());
    EXPECT_EQ(remotes[0].url, "https://user:token@example.invalid/x.git");
}

}  // namespace

namespace {

TEST(RunLine, SettingsAddedToWhatRuns)
{
    using Git::GitService;
    const std::string status = GitService::lineToRun(Command::status);
    EXPECT_EQ(status.rfind("git -c color.ui=never ", 0), 0u);
    EXPECT_NE(status.find(" -c core.quotePath=false "), std::string::npos);
    EXPECT_NE(status.find(" status --short --branch --untracked-files --verbose"), std::string::npos);
    EXPECT_EQ(status.find("--literal-pathspecs"), std::string::npos);

    const std::string diff = GitService::lineToRun("git --no-pager diff  -- \"a b\"");
    EXPECT_NE(diff.find("--literal-pathspecs --no-pager diff --no-ext-diff  -- \"a b\""), std::string::npos);
    EXPECT_NE(GitService::lineToRun("git add -- x").find("--literal-pathspecs add -- x"), std::string::npos);
    // "--" inside a quoted message is no file-name separator.
    EXPECT_EQ(GitService::lineToRun("git stash --message \"a -- b\" --include-untracked").find("--literal-pathspecs"),
              std::string::npos);
    // git config would read the settings as configuration.
    EXPECT_EQ(GitService::lineToRun("git config --get color.ui"), "git config --get color.ui");
    EXPECT_EQ(GitService::lineToRun("run git config --edit"), "run git config --edit");
    // Also after git's own options.
    EXPECT_EQ(GitService::lineToRun("git -c \"core.editor=ed it\" config --edit"),
              "git -c \"core.editor=ed it\" config --edit");
    EXPECT_EQ(GitService::lineToRun("mount x"), "mount x");
}

TEST(RunLine, StashOfUntrackedFilesKeepsWorking)
{
    GitFixture git;
    git.init();
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    git.write("a.txt", "changed\n");
    git.write("u.txt", "untracked\n");
    Git::GitService service;
    service.run(git.repository(), "git stash --include-untracked", false);
    EXPECT_FALSE(git.exists("u.txt"));
    EXPECT_EQ(git.read("a.txt"), "a\n");
    service.run(git.repository(), "git stash pop", false);
    EXPECT_EQ(git.read("u.txt"), "untracked\n");
    EXPECT_EQ(git.read("a.txt"), "changed\n");
}

}  // namespace
