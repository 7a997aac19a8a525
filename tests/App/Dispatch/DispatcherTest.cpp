#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/drawers.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "support/ProgramWorld.hpp"
#include "support/TextHolds.hpp"

namespace {


// Reports a finding from inside the run as one flushed line. The step itself counts as done
// whatever the text says; the judgement is left to the test, which looks for the line afterwards.
sim::Result say(const std::string& text)
{
    std::cout << text << std::endl;
    return sim::Result::done();
}

// The repository gets its commit here but is made current only by runOnRepository, so a test can
// also run without it or with a repository list of its own.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::openurl::reset();
        standin::openurl::recordOnly();
        world.git.init();
        world.git.write("a.txt", "one\n");
        // Without a commit the branch would be unborn, and there would be no main to push in the
        // publish test.
        world.git.commitAll("first");
    }

    // Runs the steps on the fixture's repository, current from the start.
    sim::ProgramResult runOnRepository(sim::Script script)
    {
        // Loops come through here once per case, after changing the remote or the settings of the
        // same world.
        world.useRepository();
        return world.run(std::move(script));
    }

    ProgramWorld world;
};

// One run goes through all the commands in turn: a step queues the id, and a separate step then
// looks at the window and closes it.
TEST_F(Dispatcher, WindowCommandsOpenTheirWindows)
{
    using Window = std::function<Components::WindowRoot&()>;
    // The windows are held as functions, not references, so that the registry is first asked when
    // a step runs inside the program, not while this table is built.
    const std::vector<std::pair<ULONG, Window>> cases = {
        {ReturnId::About, []() -> Components::WindowRoot& { return WindowRegistry::instance().about; }},
        {ReturnId::WhatIsNew, []() -> Components::WindowRoot& { return WindowRegistry::instance().whatIsNew; }},
        {ReturnId::SwitchBranch, []() -> Components::WindowRoot& { return WindowRegistry::instance().switchBranch; }},
        {ReturnId::CreateBranch, []() -> Components::WindowRoot& { return WindowRegistry::instance().createBranch; }},
        {ReturnId::CreateBranchFrom,
         []() -> Components::WindowRoot& { return WindowRegistry::instance().createBranchFrom; }},
        {ReturnId::DeleteBranch, []() -> Components::WindowRoot& { return WindowRegistry::instance().deleteBranch; }},
        {ReturnId::GitHelp, []() -> Components::WindowRoot& { return WindowRegistry::instance().gitHelp; }},
        {ReturnId::RepositorySettings,
         []() -> Components::WindowRoot& { return WindowRegistry::instance().repositorySettings; }},
        {ReturnId::RenameBranch, []() -> Components::WindowRoot& { return WindowRegistry::instance().renameBranch; }},
        {ReturnId::AppSettings, []() -> Components::WindowRoot& { return WindowRegistry::instance().appSettings; }},
        {ReturnId::GitConfigGlobal, []() -> Components::WindowRoot& { return WindowRegistry::instance().gitConfig; }},
    };
    sim::Script script;
    for (const auto& [id, window] : cases) {
        // The bindings are copied into captures of their own, so the steps do not depend on the
        // loop's variables when the script runs later.
        script.act("choose " + std::to_string(id), [id = id](Object* app) { return queueReturnId(app, id); })
            .act("report " + std::to_string(id), [id = id, window = window](Object*) {
                // Read before Close, which would change the answer.
                const bool open = sim::Inspector().get(window().object(), MUIA_Window_Open) == 1;
                // Closed again so that the windows do not pile up while the remaining commands are
                // tried.
                window().Close();
                return say("window " + std::to_string(id) + (open ? " open" : " closed"));
            });
    }
    const sim::ProgramResult run = runOnRepository(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    for (const auto& [id, window] : cases) {
        EXPECT_TRUE(holds(run.standardOutput, "window " + std::to_string(id) + " open\n")) << id;
    }
}

// The prefix in `expected` is the one the report steps print, so the string serves both as the
// text to search for and as the sign of which outcome is meant.
struct WebCase {
    std::string remote;  // empty: no remote
    ULONG id;
    std::string expected;  // the address, or "requester: " and its text
};

TEST_F(Dispatcher, WebPagesOfTheRemotesHost)
{
    const std::string hub = "https://github.com/owner/proj";
    const std::string lab = "https://gitlab.com/owner/proj";
    const std::string missing = "requester: Not a GitHub/GitLab/Bitbucket repository!";
    const std::vector<WebCase> cases = {
        {"git@github.com:owner/proj.git", ReturnId::ViewOnHost, "url: " + hub},
        {"git@github.com:owner/proj.git", ReturnId::CreateIssueOnHost, "url: " + hub + "/issues/new"},
        {"git@github.com:owner/proj.git", ReturnId::CompareOnHost, "url: " + hub + "/compare/main"},
        {"git@github.com:owner/proj.git", ReturnId::ViewBranchOnHost, "url: " + hub + "/tree/main"},
        {"git@github.com:owner/proj.git", ReturnId::CreatePullRequestOnHost, "url: " + hub + "/pull/new/main"},
        {"https://gitlab.com/owner/proj.git", ReturnId::CreateIssueOnHost, "url: " + lab + "/-/issues/new"},
        {"https://gitlab.com/owner/proj.git", ReturnId::CompareOnHost, "url: " + lab + "/-/compare?from=main"},
        {"https://gitlab.com/owner/proj.git", ReturnId::ViewBranchOnHost, "url: " + lab + "/-/tree/main"},
        {"https://gitlab.com/owner/proj.git", ReturnId::CreatePullRequestOnHost,
         "url: " + lab + "/-/merge_requests/new?merge_request%5Bsource_branch%5D=main"},
        {"https://git.example.org/owner/proj.git", ReturnId::ViewOnHost, missing},
        {"", ReturnId::ViewOnHost, missing},
        {"", ReturnId::CompareOnHost, missing},
    };
    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.remote + " " + std::to_string(c.id));
        // Git refuses to add a remote name that is already there, so the last case's origin goes
        // first. In the first round, and after a case without a remote, there is none and this
        // command fails; the result is not looked at.
        world.git.gitRun({"remote", "remove", "origin"});
        if (!c.remote.empty()) {
            world.git.git({"remote", "add", "origin", c.remote});
        }
        sim::Script script;
        const ULONG id = c.id;
        // The answer is arranged before the command is chosen, because a requester holds its
        // caller until someone answers it. Cases that open an address get the same step, though
        // they expect no requester.
        script
            .act("answer",
                 [](Object*) {
                     sim::Driver().answerRequester("Ok");
                     return sim::Result::done();
                 })
            .act("choose", [id](Object* app) { return queueReturnId(app, id); })
            .act("after", [](Object*) { return say("still running"); })
            .act("requesters", ProgramReport::requesters)
            .act("addresses", ProgramReport::openedAddresses);
        const sim::ProgramResult run = runOnRepository(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        // Shows that the program went on to later steps after the command, also when it had put up
        // a requester.
        EXPECT_TRUE(holds(run.standardOutput, "still running\n"));
        EXPECT_TRUE(holds(run.standardOutput, c.expected + "\n")) << run.standardOutput;
        // Checks the other direction too: a case that expects "requester: ..." must not have
        // opened an address as well.
        EXPECT_EQ(holds(run.standardOutput, "url: "), c.expected.starts_with("url: "));
    }
}

// Two commands that get their address in different ways, one from the remote and one from the
// program itself, must report a failure with the same text.
TEST_F(Dispatcher, WebPageFailuresAreShownInARequester)
{
    world.git.git({"remote", "add", "origin", "git@github.com:owner/proj.git"});
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::string requester;
    };
    const std::vector<Case> cases = {
        {"no openurl", [] { standin::openurl::failOpen(); }, "Can't open url. Missing: openurl.library"},
        {"no browser", [] { standin::openurl::recordOnly(false); }, "Can't launch browser."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the mode of the case before, so that failOpen from the first does not hide
        // the browser failure of the second.
        standin::openurl::reset();
        c.prepare();
        sim::Script script;
        // Both commands go into one script, each with its own answer queued ahead of it, as each
        // is expected to raise a requester.
        for (const ULONG id : {ReturnId::ViewOnHost, ReturnId::ProjectPage}) {
            script.act("answer",
                       [](Object*) {
                           sim::Driver().answerRequester("Ok");
                           return sim::Result::done();
                       })
                .act("choose", [id](Object* app) { return queueReturnId(app, id); });
        }
        script.act("requesters", ProgramReport::requesters);
        const sim::ProgramResult run = runOnRepository(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        // The two lines must follow each other directly, one for each command.
        EXPECT_TRUE(holds(run.standardOutput, "requester: " + c.requester + "\nrequester: " + c.requester + "\n"))
            << run.standardOutput;
    }
    // Leaves no failing mode behind for tests of other fixtures in this process.
    standin::openurl::reset();
}

TEST_F(Dispatcher, ProgramPagesOpenTheReadme)
{
    // The test's process has read its text tables, from another PROGDIR:, as
    // an earlier test of a whole run may have; the run forks them.
    static_cast<void>(Text::Messages[61]);
    sim::Script script;
    script.act("project page", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::ProjectPage); })
        .act("tutorials", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::Tutorials); })
        .act("addresses", ProgramReport::openedAddresses);
    // Runs without making the fixture's repository current, as these pages come from the program's
    // own drawer.
    const sim::ProgramResult run = world.run(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    // Both commands lead to the same file, so the address is expected twice in a row.
    const std::string address = "url: file://" + world.programDir.path() + "/README.md\n";
    EXPECT_TRUE(holds(run.standardOutput, address + address)) << run.standardOutput;
}

TEST_F(Dispatcher, OpenInShellRunsTheCliSettingInTheRepository)
{
    world.addStub("mycli");
    // The first value is the shell command, the second the editor.
    world.writeExternalSettings("mycli", "run DETACH sys:Applications/Vessmark/Vessmark");
    const ProgramWorld& w = world;
    sim::Script script;
    // The shell's start is waited for, with a limit, because its record may not be written yet
    // when the menu step returns. The log is printed after that.
    script.act("open in shell", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::OpenInShell); })
        .waitFor("the shell started", [&w](Object*) { return w.stubRan("mycli"); }, 5000)
        .act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = runOnRepository(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    // The record starts with the working directory and goes on with the arguments; a single entry
    // means the shell was started in the repository with no arguments.
    EXPECT_EQ(world.stubRecord("mycli"), std::vector<std::string>{world.git.repoPath()});
    EXPECT_TRUE(holds(run.standardOutput, "|info| run mycli\n")) << run.standardOutput;
}

TEST_F(Dispatcher, ShowInAmbientHandsOpenThePathAsOneArgument)
{
    struct Case {
        std::string name;
        std::string repositoryPlatformPath;  // as the list holds it
        std::string hostDrawer;
        std::string commandLine;
    };
    // A drawer name with a quote, a star and a redirection in it.
    world.git.init("we\"ird *>x");
    // Makes the program's own drawer a repository, so that PROGDIR: can stand in the list as one.
    world.git.gitRun({"init", "-q", world.programDir.path()});
    const std::string base = world.git.platformPath("");
    // Within quotes the star is the escape character: we"ird *>x becomes we*"ird **>x, the quote
    // and the star each gaining a star while > stays as it is. A slash is then added to the
    // drawer's path.
    const std::vector<Case> cases = {
        {"quotes", world.git.platformPath("we\"ird *>x"), world.git.hostPath("we\"ird *>x"),
         "open \"" + base + "/we*\"ird **>x/\""},
        // A volume or assign gets no separator.
        {"volume", "PROGDIR:", world.programDir.path(), "open \"PROGDIR:\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list names the case's repository directly, which is why this test calls world.run
        // and not runOnRepository.
        world.writeRepositoryList("shown", c.repositoryPlatformPath);
        standin::drawers::reset();
        standin::drawers::recordOnly();
        sim::Script script;
        script.act("show", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::ShowInAmbient); })
            .act("drawers",
                 [](Object*) {
                     // The drawers are recorded in the run's process, so they have to be printed
                     // from there.
                     for (const std::string& drawer : standin::drawers::openedDrawers()) {
                         std::cout << "drawer: " << drawer << std::endl;
                     }
                     return sim::Result::done();
                 })
            .act("log", ProgramReport::outputLog);
        const sim::ProgramResult run = world.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
        EXPECT_TRUE(holds(run.standardOutput, "drawer: " + c.hostDrawer + "\n")) << run.standardOutput;
        EXPECT_TRUE(holds(run.standardOutput, "|info| " + c.commandLine + "\n")) << run.standardOutput;
        // Nothing went wrong after the command line.
        const std::size_t command = run.standardOutput.find("|info| open ");
        // Must stop the test here: substr with npos as its start would throw.
        ASSERT_NE(command, std::string::npos) << run.standardOutput;
        EXPECT_FALSE(holds(run.standardOutput.substr(command), "|error|")) << run.standardOutput;
        // Had the > in the name been taken as a redirection, the output would have gone to a file
        // named x.
        EXPECT_FALSE(std::filesystem::exists(world.programDir.file("x")));
    }
    standin::drawers::reset();
}

// The setting reaches the log with its quotes intact, and a command that does not exist gives an
// error line while the program still ends normally.
TEST_F(Dispatcher, OpenInEditorRunsTheEditorSettingUnchanged)
{
    world.addStub("myeditor");
    struct Case {
        std::string editor;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"myeditor --wait \"two words\"", "|info| myeditor --wait \"two words\"\n"},
        {"nosuchEditor file", "|error| nosuchEditor: Unknown command\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        world.writeExternalSettings("cli", c.editor);
        sim::Script script;
        script.act("edit", [](Object* app) { return sim::Driver().chooseMenu(app, ReturnId::OpenInEditor); })
            .act("log", ProgramReport::outputLog);
        const sim::ProgramResult run = runOnRepository(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(holds(run.standardOutput, c.logged)) << run.standardOutput;
    }
    // Checked after both runs: the stub was started by the first case alone, and the quoted "two
    // words" arrived as one argument.
    EXPECT_EQ(world.stubRecord("myeditor"),
              (std::vector<std::string>{world.git.repoPath(), "--wait", "two words"}));
}

// Counts BranchesChanged.
struct BranchesRecorder : EventHandler {
    // The event number is ignored, since the recorder is subscribed to just one.
    void onEvent(int) override { ++count; }
    int count = 0;
};

TEST_F(Dispatcher, PublishBranchPushesAndSetsTheUpstream)
{
    world.git.makeBareRemote();
    // Static, so that the steps can use it without a capture and the pointer given to the bus
    // stays valid. The run counts in its own copy, so a step prints the number; reading it here
    // after the run would not show it.
    static BranchesRecorder recorder;
    sim::Script script;
    script
        .act("publish",
             [](Object* app) {
                 // Subscribed before the command is chosen, or the event it sends would be missed.
                 EventBus::instance().subscribe(15, static_cast<EventHandler*>(&recorder));
                 return sim::Driver().chooseMenu(app, ReturnId::PublishBranch);
             })
        .act("report", [](Object*) { return say("branches changed " + std::to_string(recorder.count)); });
    const sim::ProgramResult run = runOnRepository(std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(holds(run.standardOutput, "branches changed 1\n")) << run.standardOutput;
    // The push alone would not set this; it shows that main now has origin as its upstream remote.
    EXPECT_EQ(world.git.git({"config", "branch.main.remote"}), "origin\n");
    // Asks the bare repository itself whether the branch arrived. The star marks the branch its
    // HEAD names.
    EXPECT_EQ(world.git.git({"--git-dir", world.git.hostPath("remote.git"), "branch", "--list", "main"}),
              "* main\n");
}

TEST_F(Dispatcher, PublishBranchWithoutRemoteOrBranchOnlyLogsAnError)
{
    struct Case {
        std::string name;
        std::function<void(GitFixture&)> prepare;
        std::string error;
    };
    // The second case has a remote, so the missing branch is the one thing left to complain about.
    const std::vector<Case> cases = {
        {"no remote", [](GitFixture&) {}, "Publish Branch: no remote to publish to."},
        {"detached HEAD",
         [](GitFixture& git) {
             git.makeBareRemote();
             git.git({"checkout", "-q", "--detach"});
         },
         "Publish Branch: no current branch."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because the bare remote and the detached HEAD would
        // otherwise carry over to the next one.
        ProgramWorld other;
        other.git.init();
        other.git.write("a.txt", "one\n");
        other.git.commitAll("first");
        c.prepare(other.git);
        other.useRepository();
        sim::Script script;
        script.act("publish", [](Object* app) { return queueReturnId(app, ReturnId::PublishBranch); })
            .act("after", [](Object*) { return say("still running"); })
            .act("log", ProgramReport::outputLog);
        const sim::ProgramResult run = other.run(std::move(script));
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(holds(run.standardOutput, "still running\n"));
        EXPECT_TRUE(holds(run.standardOutput, "|error| " + c.error + "\n")) << run.standardOutput;
        // The command has to give up before git is asked to push, not report a push that failed.
        EXPECT_FALSE(holds(run.standardOutput, "> git push")) << run.standardOutput;
    }
}

}  // namespace
