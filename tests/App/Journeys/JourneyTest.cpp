/*
 * Drives the whole program through scripted user actions, then judges it by what it printed and by
 * the state of real git repositories. Each test builds a sim::Script of named steps and hands it
 * to world.run, so the lambdas run later, in order, against the live application object. Steps
 * that print a view leave a marker in the standard output, and the expectations after the run cut
 * out the text behind that marker. The git fixture is shared by the steps and the final
 * expectations, so a step that turns it to another repository has to turn it back.
 */
#include <gtest/gtest.h>

#include <string>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// Whole-program journeys against real git, driven the way a user acts.
namespace {

using namespace journey;

// Starts with no repository set and checks that what needs one is disabled, while the program
// still logs, draws its view and quits through the menu. The checks run while the program is up;
// the log lines are compared after it has ended.
TEST_F(Journey, StartWithoutARepositoryThenQuit)
{
    sim::Script script;
    script.act("log", ProgramReport::outputLog)
        .check("status fields show --",
               [](Object* app) {
                   const sim::Inspector in;
                   Object* bar = in.byUserData(mainWindow(app), WindowIds::StatusBar.id).front();
                   for (Object* text : in.byClass(bar, MUIC_Text)) {
                       // Hidden texts are passed over; one visible text other than -- fails the
                       // check.
                       if (in.visible(text) && in.text(text) != "--") {
                           return false;
                       }
                   }
                   return true;
               })
        .check("fetch disabled", [](Object* app) { return !enabled(app, "Fetch"); })
        .check("pull disabled", [](Object* app) { return !enabled(app, "Pull"); })
        .check("push disabled", [](Object* app) { return !enabled(app, "Push"); })
        .check("branch button disabled", [](Object* app) { return !enabled(app, "Current Branch"); })
        .check("repository menus disabled",
               [](Object* app) {
                   return !menuEnabled(app, "Repository") && !menuEnabled(app, "Changes") &&
                          !menuEnabled(app, "Branch") && !menuEnabled(app, "Stash");
               })
        .check("tabs disabled",
               [](Object* app) {
                   const sim::Inspector in;
                   Object* tabs = leftTabs(app);
                   for (const char* title : {"Changes", "Stash", "History"}) {
                       const std::vector<Object*> found = in.byLabel(tabs, title);
                       // A title that is not found fails just as an enabled tab does, so a renamed
                       // tab cannot pass for a disabled one.
                       if (found.empty() || in.enabled(found.front())) {
                           return false;
                       }
                   }
                   return true;
               })
        .act("view", [](Object* app) { return printView(app, "view at start"); })
        .act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    EXPECT_TRUE(holds(out, "|info| Log level: Info\n")) << out;
    EXPECT_TRUE(holds(out, "|info| > git version\n")) << out;
    // Only the major version is fixed, so git 2 passes with whatever minor version is installed.
    EXPECT_TRUE(holds(out, "|info| git version 2.")) << out;
    EXPECT_TRUE(holds(out, "Current repository not set!\n")) << out;
    EXPECT_TRUE(holds(viewAfter(out, "view at start"), "\n  No repository selected.\n")) << out;
    EXPECT_TRUE(holds(out, "Application finished!\n"));
}

// A second clone pushes; the program fetches, pulls, commits and pushes,
// first with the buttons, then with the menu items; then it publishes a new
// branch, and refuses to publish once the remote is gone.
TEST_F(Journey, FetchPullAndPushAgainstABareRemote)
{
    GitFixture& git = world.git;
    const std::string remote = repositoryWithRemote();

    // The other clone pulls first because the program may have pushed in the meantime: before
    // d.txt the remote already holds c.txt, and a push without it would be refused as not a
    // fast-forward. The fixture goes back to repo at the end, since localCommit and the later git
    // steps act on the repository in use.
    const auto pushFromOther = [&git](const std::string& file) {
        // file is copied because the step runs after pushFromOther has returned; git can stay a
        // reference since the fixture outlives the run.
        return [&git, file](Object*) {
            git.use("other");
            git.git({"pull", "-q", "--no-rebase", "origin", "main"});
            git.commitFiles({{file, "from the other clone\n"}}, "other: " + file);
            git.git({"push", "-q", "origin", "main"});
            git.use("repo");
            return sim::Result::done();
        };
    };
    // The commit is made behind the program's back, which is why the script presses Refresh before
    // it pushes.
    const auto localCommit = [&git](const std::string& file) {
        return [&git, file](Object*) {
            git.commitFiles({{file, "local\n"}}, "local: " + file);
            return sim::Result::done();
        };
    };
    const auto view = [](const std::string& marker) {
        return [marker](Object* app) { return printView(app, marker); };
    };
    const auto click = [](const std::string& text) {
        return [text](Object* app) { return sim::Driver().click(buttonShowing(app, text)); };
    };
    const auto menu = [](const std::string& item) {
        return [item](Object* app) { return sim::Driver().chooseMenu(app, {"Repository", item}); };
    };
    const auto refresh = [](Object* app) { return sim::Driver().click(buttonShowing(app, "Refresh")); };
    const auto publish = [](Object* app) { return sim::Driver().chooseMenu(app, {"Branch", "Publish Branch"}); };

    sim::Script script;
    script.act("other pushes b", pushFromOther("b.txt"))
        .act("fetch", click("Fetch origin"))
        .act("view", view("view fetched"))
        .act("pull", click("Pull"))
        .act("view", view("view pulled"))
        .act("local commit c", localCommit("c.txt"))
        .act("refresh", refresh)
        .act("push", click("Push"))
        .act("view", view("view pushed"))
        .act("other pushes d", pushFromOther("d.txt"))
        .act("menu fetch", menu("Fetch"))
        .act("view", view("view menu fetched"))
        .act("menu pull", menu("Pull"))
        .act("local commit e", localCommit("e.txt"))
        .act("refresh", refresh)
        .act("menu push", menu("Push"))
        .act("view", view("view menu pushed"))
        // A branch made outside the program has no upstream until it is
        // published.
        .act("new branch",
             [&git](Object*) {
                 git.git({"checkout", "-q", "-b", "feature"});
                 git.commitFiles({{"f.txt", "feature\n"}}, "feature work");
                 return sim::Result::done();
             })
        .act("refresh", refresh)
        .check("pull and push wait for an upstream",
               [](Object* app) { return !enabled(app, "Pull") && !enabled(app, "Push"); })
        .act("publish", publish)
        .check("pull and push enabled", [](Object* app) { return enabled(app, "Pull") && enabled(app, "Push"); })
        // Without a remote, publishing only says why in the log.
        .act("remove the remote",
             [&git](Object*) {
                 git.git({"remote", "remove", "origin"});
                 return sim::Result::done();
             })
        .act("refresh", refresh)
        .act("publish without a remote", publish)
        .act("log", ProgramReport::outputLog)
        .act("view", view("view after publishing"));
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;
    // Position 1 after Pull shows how many commits wait, 1 after the fetch of b.txt. Once they are
    // pulled the same position holds the next label, Push, so the count is gone.
    EXPECT_EQ(lineAfter(viewAfter(out, "view fetched"), "Pull", 1), "1") << viewAfter(out, "view fetched");
    EXPECT_EQ(lineAfter(viewAfter(out, "view pulled"), "Pull", 0), "pull finished");
    EXPECT_EQ(lineAfter(viewAfter(out, "view pulled"), "Pull", 1), "Push") << viewAfter(out, "view pulled");
    EXPECT_EQ(lineAfter(viewAfter(out, "view pushed"), "Push", 0), "push finished");
    EXPECT_EQ(lineAfter(viewAfter(out, "view menu fetched"), "Pull", 1), "1") << viewAfter(out, "view menu fetched");
    EXPECT_EQ(lineAfter(viewAfter(out, "view menu pushed"), "Push", 0), "push finished");

    // Everything reached the remote, and the pulls brought the other
    // clone's files.
    for (const char* file : {"b.txt", "d.txt"}) {
        EXPECT_TRUE(git.exists(file)) << file;
    }
    // Read from the bare remote itself, newest first. Both sides pull before they commit, so the
    // pulls fast-forward and the five subjects stand in one line with no merge commit between
    // them.
    const GitFixture::Run log = git.gitRun({"log", "--format=%s", "main"}, "", remote);
    EXPECT_EQ(log.out, "local: e.txt\nother: d.txt\nlocal: c.txt\nother: b.txt\nfirst\n");

    // The published branch reached the remote; without a remote the run
    // went on after the error line.
    EXPECT_EQ(git.gitRun({"rev-parse", "feature"}, "", remote).out, git.head() + "\n");
    EXPECT_TRUE(holds(out, "|error| Publish Branch: no remote to publish to.\n")) << out;
    // This view is printed after the failed publish, so text behind its marker shows that the
    // script got that far.
    EXPECT_FALSE(viewAfter(out, "view after publishing").empty());
}

}  // namespace
