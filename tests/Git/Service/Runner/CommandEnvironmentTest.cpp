#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Git/GitService.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitRecorder.hpp"

// The environment the service's git commands run with: what the program
// inherited from a git that started it does not reach them, git's own
// editors never wait for a person, and git's locale and prompt settings
// come with each command.
namespace {

namespace fs = std::filesystem;

using Variables = std::vector<std::pair<std::string, std::string>>;

class CommandEnvironment : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        git.commitFiles({{"a.txt", "a\n"}}, "first");
        GitEvents::instance().clear();
    }

    // An executable script in the fixture's directory that notes each start
    // (its arguments) in NAME.ran and fails.
    std::string recorder(const std::string& name) const
    {
        const std::string script = git.hostPath(name);
        std::ofstream(script) << "#!/bin/sh\necho \"$*\" >> '" << script << ".ran'\nexit 1\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    bool ran(const std::string& name) const { return fs::exists(git.hostPath(name + ".ran")); }

    // Subject and tree of each commit from HEAD down, then the merges'
    // subjects (hashes differ: the fixture's own git has fixed dates).
    std::string history() const
    {
        return git.git({"log", "--format=%s %T"}) + "merges:\n" + git.git({"log", "--merges", "--format=%s"});
    }

    GitFixture git;
    Git::GitService service;
};

// Another clone pushes while this one commits: the branches diverge. Pull
// with an editor of the user's set that would wait for a person (here it
// notes its start and fails): git never starts it, and the result is that
// of git's non-interactive form of the same pull.
TEST_F(CommandEnvironment, PullNeverStartsAnEditorAndEndsAsTheNonInteractiveForm)
{
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "-u", "origin", "main"});
    git.cloneFrom(bare, "other");
    git.use("other");
    git.commitFiles({{"theirs.txt", "t\n"}}, "theirs");
    git.git({"push", "-q"});
    git.use("repo");
    git.commitFiles({{"ours.txt", "o\n"}, {"more.txt", "m\n"}}, "ours");
    git.commitFiles({{"ours.txt", "o2\n"}}, "ours again");
    const std::string before = git.head();
    const std::string editor = recorder("editor");

    struct Case {
        std::string name;
        Variables settings;        // configuration of the repository
        Variables environment;     // of the program
        std::vector<std::string> plain;  // git's non-interactive pull
    };
    const std::vector<Case> cases = {
        {"rebase", {{"pull.rebase", "interactive"}}, {{"EDITOR", editor}}, {"pull", "-q", "--rebase"}},
        {"merge",
         {{"pull.rebase", "false"}},
         {{"GIT_MERGE_AUTOEDIT", "yes"}, {"GIT_EDITOR", editor}},
         {"pull", "-q", "--no-rebase", "--no-edit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        git.git({"reset", "-q", "--hard", before});
        for (const auto& [key, value] : c.settings) {
            git.git({"config", key, value});
        }
        std::string pulled;
        {
            EnvironmentScope environment;
            for (const auto& [name, value] : c.environment) {
                environment.set(name, value);
            }
            EXPECT_TRUE(service.pull(git.repository()));
        }
        EXPECT_FALSE(ran("editor"));
        EXPECT_FALSE(git.exists(".git/rebase-merge"));
        EXPECT_EQ(git.git({"status", "--porcelain"}), "");
        pulled = history();

        git.git({"reset", "-q", "--hard", before});
        git.git(c.plain);
        EXPECT_EQ(pulled, history());
    }
}

// The variables a git sets for the programs it starts (the program started
// from a hook, say) do not reach the service's git: neither its "-c"
// settings (an identity, a command to run on every status) nor its fixed
// dates, its prefix or its reflog message. The identity of the user's
// profile does.
TEST_F(CommandEnvironment, VariablesOfALaunchingGitDoNotReachGit)
{
    const std::string monitor = recorder("monitor");
    git.git({"config", "quillmere.probe", "local"});
    const std::string outerDate = "@1000000000 +0000";
    const std::vector<Variables> cases = {
        {{"GIT_CONFIG_PARAMETERS", "'user.name'='Intruder' 'core.fsmonitor'='" + monitor +
                                       "' 'quillmere.probe'='outer'"}},
        {{"GIT_CONFIG_COUNT", "3"},
         {"GIT_CONFIG_KEY_0", "user.name"},
         {"GIT_CONFIG_VALUE_0", "Intruder"},
         {"GIT_CONFIG_KEY_1", "core.fsmonitor"},
         {"GIT_CONFIG_VALUE_1", monitor},
         {"GIT_CONFIG_KEY_2", "quillmere.probe"},
         {"GIT_CONFIG_VALUE_2", "outer"}},
        {{"GIT_AUTHOR_DATE", outerDate}, {"GIT_COMMITTER_DATE", outerDate}},
        {{"GIT_PREFIX", "sub/"}, {"GIT_REFLOG_ACTION", "outer"}},
    };
    int count = 0;
    for (const Variables& variables : cases) {
        SCOPED_TRACE(variables.front().first);
        const std::string file = "f" + std::to_string(++count) + ".txt";
        git.write(file, "x\n");
        std::vector<std::string> names;
        for (const auto& variable : variables) {
            names.push_back(variable.first);
        }
        std::vector<GitRecorder::Run> runs;
        {
            const GitRecorder started(names);
            EnvironmentScope environment;
            for (const auto& [name, value] : variables) {
                environment.set(name, value);
            }
            EXPECT_EQ(service.getStatus(git.repository()).error, "");
            EXPECT_EQ(service.getConfigValue(git.repository(), "quillmere.probe"), "local");
            service.add(git.repository(), {file});
            EXPECT_TRUE(service.commit(git.repository(), "commit " + file));
            runs = started.runs();
        }
        EXPECT_FALSE(ran("monitor"));
        EXPECT_EQ(git.git({"log", "-1", "--format=%an|%cn|%s"}), "Fixture Author|Fixture Author|commit " + file + "\n");
        EXPECT_NE(git.git({"log", "-1", "--format=%at"}), "1000000000\n");
        EXPECT_NE(git.git({"log", "-1", "--format=%ct"}), "1000000000\n");
        EXPECT_EQ(git.git({"reflog", "-1", "--format=%gs"}), "commit: commit " + file + "\n");
        std::string unset;
        for (const auto& name : names) {
            unset += (unset.empty() ? "" : "|") + name + " unset";
        }
        ASSERT_FALSE(runs.empty());
        for (const auto& run : runs) {
            EXPECT_EQ(run.variables, unset) << run.arguments;
        }
    }

    // The identity of the user's profile.
    git.write("g.txt", "g\n");
    {
        EnvironmentScope environment;
        environment.set("GIT_AUTHOR_NAME", "Profile Author");
        environment.set("GIT_AUTHOR_EMAIL", "author@profile.invalid");
        environment.set("GIT_COMMITTER_NAME", "Profile Committer");
        environment.set("GIT_COMMITTER_EMAIL", "committer@profile.invalid");
        service.add(git.repository(), {"g.txt"});
        EXPECT_TRUE(service.commit(git.repository(), "profile"));
    }
    EXPECT_EQ(git.git({"log", "-1", "--format=%an <%ae>|%cn <%ce>"}),
              "Profile Author <author@profile.invalid>|Profile Committer <committer@profile.invalid>\n");
}

// git's own surroundings travel with each of its commands, whatever the
// user's environment holds: untranslated messages, no password prompt, no
// waiting editor; none of the user's language list. The command that opens
// the configuration for the user keeps its own editor.
TEST_F(CommandEnvironment, GitRunsWithItsOwnLocaleAndNoPrompt)
{
    const std::vector<std::string> names = {"LC_ALL", "LANGUAGE", "GIT_TERMINAL_PROMPT", "GIT_SEQUENCE_EDITOR",
                                            "GIT_MERGE_AUTOEDIT"};
    const GitRecorder started(names);
    EnvironmentScope environment;
    environment.set("LANG", "de_DE.UTF-8");
    environment.set("LANGUAGE", "de:en");
    environment.unset("LC_ALL");
    environment.unset("GIT_TERMINAL_PROMPT");
    git.write("b.txt", "b\n");
    service.add(git.repository(), {"b.txt"});
    EXPECT_TRUE(service.commit(git.repository(), "second"));
    EXPECT_EQ(service.version().empty(), false);
    const auto runs = started.runs();
    ASSERT_GE(runs.size(), 3u);
    for (const auto& run : runs) {
        EXPECT_EQ(run.variables,
                  "LC_ALL=C.UTF-8|LANGUAGE unset|GIT_TERMINAL_PROMPT=0|GIT_SEQUENCE_EDITOR=:|GIT_MERGE_AUTOEDIT=no")
            << run.arguments;
        EXPECT_EQ(run.editor, ":") << run.arguments;
    }
}

// Variables of the user's that change how git reads a command line (the
// global pathspec kinds) or add git's trace to what it writes reach none of
// the service's git commands: Stage stages, a diff reads, the expected
// refusal of a branch without commits stays unpublished, and a stash of
// untracked files takes them along.
TEST_F(CommandEnvironment, PathspecAndTraceVariablesDoNotReachGit)
{
    const std::vector<std::string> names = {
        "GIT_GLOB_PATHSPECS",    "GIT_NOGLOB_PATHSPECS", "GIT_ICASE_PATHSPECS", "GIT_LITERAL_PATHSPECS",
        "GIT_TRACE",             "GIT_TRACE2",           "GIT_TRACE2_EVENT",    "GIT_TRACE2_PERF",
        "GIT_TRACE_PACKET",      "GIT_TRACE_PERFORMANCE", "GIT_TRACE_SETUP",    "GIT_TRACE_REFS",
    };
    git.init("unborn");
    git.use("repo");
    const Repository unborn("unborn", git.platformPath("unborn"), Repository::Kind::Git);
    int count = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = "s" + std::to_string(++count) + "[x].txt";
        git.write(file, "new\n");
        git.write("a.txt", "a " + name + "\n");
        git.write("u.txt", "untracked\n");
        GitEvents::instance().clear();
        Git::Diff diff(file, Content(), false);
        std::string unbornCommit = "none";
        std::vector<Git::Log> unbornLog;
        {
            EnvironmentScope environment;
            environment.set(name, "1");
            service.add(git.repository(), {file});
            diff = service.getDiff(git.repository(), "a.txt", 3, false, false, "");
            unbornCommit = service.currentCommit(unborn, false);
            unbornLog = service.getLog(unborn, "", 10, 0);
            service.stashWithUntracked(git.repository(), "with untracked");
        }
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
        for (const auto& text : GitEvents::instance().texts(EventId::LogCommand)) {
            EXPECT_EQ(text.find("trace"), std::string::npos) << text;
            EXPECT_EQ(text.find("{\""), std::string::npos) << text;
        }
        EXPECT_FALSE(diff.invalid);
        EXPECT_NE(diff.text.find("+a " + name), std::string::npos) << diff.text;
        EXPECT_EQ(unbornCommit, "");
        EXPECT_TRUE(unbornLog.empty());
        // Stage staged the file, the stash took it and the untracked one.
        EXPECT_EQ(git.git({"stash", "show", "--include-untracked", "--name-only"}), "a.txt\n" + file + "\nu.txt\n");
        EXPECT_FALSE(git.exists("u.txt"));
        EXPECT_EQ(git.git({"status", "--porcelain"}), "");
        git.git({"stash", "drop", "-q"});
    }
}

// A GIT_DIR and its kin in the program's environment do not send git to
// another repository.
TEST_F(CommandEnvironment, InheritedGitDirDoesNotRedirectGit)
{
    git.init("elsewhere");
    git.use("elsewhere");
    git.commitFiles({{"e.txt", "e\n"}}, "elsewhere");
    git.use("repo");
    EnvironmentScope environment;
    environment.set("GIT_DIR", git.hostPath("elsewhere/.git"));
    environment.set("GIT_WORK_TREE", git.hostPath("elsewhere"));
    environment.set("GIT_INDEX_FILE", git.hostPath("elsewhere/.git/index"));
    const auto log = service.getLog(git.repository(), "", 10, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].comment, "first");
}

}  // namespace
