/*
 * Takes the program through four rounds of fetch, pull, commit, push and branch changes and prints
 * the main window's width after each of them. The test works on the repository and on a second
 * clone with git directly, while fetch, pull and push go through the program's own buttons. Waits
 * on refs or button texts let those actions finish before the width is taken. After the run the
 * printed widths are collected and compared with the first.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/renderer.h>
#include <standin/script.h>

#include "Journey.hpp"

// The main window keeps the size it was given while what it shows
// changes: fetches, pulls, commits, pushes and branches with long names
// change the tool bar's counters and subtitles, the Commit button's
// branch, the status bar's branch and the log's lines; their texts are
// cut rather than widening the window.
namespace steady_width {

using namespace journey;

sim::Result printWidth(Object* app)
{
    std::cout << "width " << sim::Renderer().windowBox(mainWindow(app)).width << std::endl;
    return sim::Result::done();
}

sim::Result clickShowing(Object* app, const std::string& text)
{
    return sim::Driver().click(buttonShowing(app, text));
}

TEST_F(Journey, TheMainWindowKeepsItsWidthWhileItsContentsChange)
{
    GitFixture& git = world.git;
    git.init();
    git.commitFiles({{"a.txt", "one\n"}}, "first");
    git.makeBareRemote("remote.git");
    git.git({"push", "-q", "-u", "origin", "main"});
    // Another clone moves the remote on.
    const std::string other = git.hostPath("other");
    git.git({"clone", "-q", git.hostPath("remote.git"), other});
    world.useRepository();
    // Holds the fixture by reference, so the copies in the steps ask git anew each time they run.
    // Both sides of a comparison keep their trailing newline.
    const auto head = [&git](const std::string& ref) { return git.gitRun({"rev-parse", ref}).out; };

    sim::Script script;
    script.waitFor("shown", [](Object* app) { return buttonShowing(app, "Commit to main") != nullptr; }, 5000)
        .act("width at the start", printWidth);
    // This loop only queues steps; they run later, so the round's number and branch name are
    // captured by value.
    for (int round = 0; round < 4; ++round) {
        const std::string n = std::to_string(round);
        const std::string branch = "feature/a-branch-name-that-runs-on-and-on-for-quite-a-while-" + n;
        // The order makes each wait meaningful. The other clone first pulls what the last round
        // pushed, so its own push is a fast-forward. After the fetch origin/main is two commits
        // ahead of main, and the pull makes them equal. The local commit parts them again, so
        // equality then proves the push. The branch name carries the round's number because
        // checkout -b refuses an existing branch, and going back to main readies the next round.
        script
            .act("the remote moves on",
                 [&git, other, n](Object*) {
                     git.gitRun({"pull", "-q", "--ff-only"}, "", other);
                     for (const char* part : {"a", "b"}) {
                         git.gitRun({"-c", "user.name=Other", "-c", "user.email=other@example.test", "commit", "-q",
                                     "--allow-empty", "-m", "remote work " + n + part + " with a long subject line"},
                                    "", other);
                     }
                     git.gitRun({"push", "-q", "origin", "HEAD:main"}, "", other);
                     return sim::Result::done();
                 })
            .act("fetch", [](Object* app) { return clickShowing(app, "Fetch origin"); })
            .waitFor("fetched", [head](Object*) { return head("origin/main") != head("main"); }, 10000)
            .act("width after fetch", printWidth)
            .act("pull", [](Object* app) { return clickShowing(app, "Pull"); })
            .waitFor("pulled", [head](Object*) { return head("origin/main") == head("main"); }, 10000)
            .act("width after pull", printWidth)
            .act("a local commit",
                 [&git, n](Object*) {
                     git.gitRun({"commit", "-q", "--allow-empty", "-m", "local work " + n});
                     return sim::Result::done();
                 })
            .act("refresh", [](Object* app) { return clickShowing(app, "Refresh"); })
            .act("width after a commit", printWidth)
            .act("push", [](Object* app) { return clickShowing(app, "Push"); })
            .waitFor("pushed", [head](Object*) { return head("origin/main") == head("main"); }, 10000)
            .act("width after push", printWidth)
            .act("a long branch",
                 [&git, branch](Object*) {
                     git.gitRun({"checkout", "-q", "-b", branch});
                     return sim::Result::done();
                 })
            .act("refresh", [](Object* app) { return clickShowing(app, "Refresh"); })
            .waitFor("on the branch",
                     [branch](Object* app) { return buttonShowing(app, "Commit to " + branch) != nullptr; }, 10000)
            .act("width on the branch", printWidth)
            .act("back to main",
                 [&git](Object*) {
                     git.gitRun({"checkout", "-q", "main"});
                     return sim::Result::done();
                 })
            .act("refresh", [](Object* app) { return clickShowing(app, "Refresh"); })
            .waitFor("on main", [](Object* app) { return buttonShowing(app, "Commit to main") != nullptr; }, 10000)
            .act("width on main", printWidth);
    }
    script.act("quit", [](Object* app) { return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"}); });
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    std::vector<std::string> widths;
    std::istringstream lines(run.standardOutput);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("width ", 0) == 0) widths.push_back(line.substr(6));
    }
    // One width at the start and six in each of four rounds: 1 + 4 * 6 = 25. A missing line would
    // shift the step numbers reported below.
    ASSERT_EQ(widths.size(), 25u) << run.standardOutput;
    // Index 0 is the starting width. Steps 1 to 6 belong to round 0, so a failure after step 8
    // means the pull of round 1.
    for (size_t i = 1; i < widths.size(); ++i) {
        EXPECT_EQ(widths[i], widths.front()) << "after step " << i;
    }
}

}  // namespace steady_width
