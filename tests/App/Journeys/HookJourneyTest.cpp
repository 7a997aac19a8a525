#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "Journey.hpp"

// The repository's hooks, used through the whole program against real
// git: a hook that reports an error once git has made the change leaves
// the change shown as made; one that refuses the change keeps it unmade.
namespace {

using namespace journey;

sim::Script hookSteps(const std::string& lines)
{
    return sim::parseScript(lines);
}

std::function<sim::Result(Object*)> hookView(const std::string& marker)
{
    return [marker](Object* app) { return printView(app, marker); };
}

// Picks the row of that text in the switch window's list and switches.
sim::Result switchTo(Object* app, const std::string& branch)
{
    Object* window = openWindow(app, "Switch Branch to...");
    if (window == nullptr) {
        return sim::Result::refused("no switch window");
    }
    Object* list = sim::Inspector().byClass(window, MUIC_List).front();
    const std::vector<std::string> rows = plainRows(list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == branch) {
            const sim::Result picked = sim::Driver().select(list, static_cast<LONG>(i));
            return picked ? sim::Driver().click(buttonIn(window, "Switch Branch")) : picked;
        }
    }
    return sim::Result::refused("no row " + branch);
}

// The hook's line, named after the hook.
std::string lintLine(const std::string& hook)
{
    return "error: lint found 3 problems (" + hook + ")";
}

TEST_F(Journey, AHookThatReportsAnErrorAfterTheChangeLeavesItShownAsMade)
{
    GitFixture& git = world.git;
    repositoryWithRemote();
    git.use("other");
    git.commitFiles({{"b.txt", "from the other clone\n"}}, "other: b.txt");
    git.git({"push", "-q", "origin", "main"});
    git.use("repo");
    git.git({"branch", "side"});
    // git's stdout of a hook goes to its error stream too.
    for (const char* hook : {"post-merge", "post-commit", "post-checkout"}) {
        git.hook(hook, "echo '" + lintLine(hook) + "'\n");
    }
    git.write("c.txt", "new\n");

    const auto gitSays = [&git](const std::vector<std::string>& arguments, const std::string& out) {
        return [&git, arguments, out](Object*) { return git.gitRun(arguments).out == out; };
    };
    const auto click = [](const std::string& text) {
        return [text](Object* app) { return sim::Driver().click(buttonShowing(app, text)); };
    };
    const auto refusingPreCommit = [&git](Object*) {
        git.hook("pre-commit", "echo 'error: pre-commit refuses' >&2\nexit 1\n");
        git.write("d.txt", "refused\n");
        return sim::Result::done();
    };

    sim::Script script;
    // Pull: a fast-forward, then post-merge.
    script.act("pull", click("Pull"))
        .check("git: pulled", gitSays({"log", "-1", "--format=%s"}, "other: b.txt\n"))
        .act("view", hookView("view pulled"))
        // Commit: post-commit.
        .append(hookSteps("select \"Changes\" \"c.txt\"\n"
                      "click \"Stage\"\n"
                      "type \"Commit Message\" \"try commit\"\n"
                      "click \"Commit to main\"\n"))
        .check("git: committed", gitSays({"log", "-1", "--format=%s"}, "try commit\n"))
        .act("view", hookView("view committed"))
        // Switch: post-checkout.
        .act("switch", [](Object* app) { return sim::Driver().chooseMenu(app, {"Branch", "Switch Branch to..."}); })
        .act("switch to side", [](Object* app) { return switchTo(app, "side"); })
        .check("git: on side", gitSays({"rev-parse", "--abbrev-ref", "HEAD"}, "side\n"))
        .act("view", hookView("view switched"))
        // A pre-commit hook that fails refuses the commit: the message
        // stays, and so does the staged file.
        .act("refusing pre-commit", refusingPreCommit)
        .act("refresh", click("Refresh"))
        .append(hookSteps("select \"Changes\" \"d.txt\"\n"
                      "click \"Stage\"\n"
                      "type \"Commit Message\" \"refused commit\"\n"
                      "click \"Commit to side\"\n"))
        .act("view", hookView("view refused"))
        .act("log", ProgramReport::outputLog)
        .act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));

    expectClean(run);
    const std::string& out = run.standardOutput;

    const std::string pulled = viewAfter(out, "view pulled");
    EXPECT_EQ(lineAfter(pulled, "Pull", 0), "pull finished") << pulled;

    const std::string committed = viewAfter(out, "view committed");
    EXPECT_TRUE(holds(committed, "Commit to main (disabled)")) << committed;
    EXPECT_FALSE(holds(committed, "[try commit]")) << committed;
    EXPECT_FALSE(holds(committed, "| c.txt")) << committed;
    EXPECT_TRUE(holds(committed, "Committed ")) << committed;
    EXPECT_EQ(lineAfter(committed, "Push", 1), "1") << committed;

    const std::string switched = viewAfter(out, "view switched");
    EXPECT_EQ(lineAfter(switched, "Current Branch", 0), "side") << switched;

    const std::string refused = viewAfter(out, "view refused");
    EXPECT_TRUE(holds(refused, "[refused commit]")) << refused;
    EXPECT_TRUE(holds(refused, "A | d.txt")) << refused;
    EXPECT_FALSE(holds(refused, "Commit to side (disabled)")) << refused;
    EXPECT_EQ(git.gitRun({"log", "-1", "--format=%s"}).out, "first\n");

    // Each hook's line is still shown in the output log, among git's error
    // lines (the first of them opens the row).
    for (const char* hook : {"post-merge", "post-commit", "post-checkout"}) {
        EXPECT_TRUE(holds(out, lintLine(hook) + "\n")) << out;
    }
    EXPECT_TRUE(holds(out, "|error| " + lintLine("post-commit") + "\n")) << out;
    EXPECT_TRUE(holds(out, "|error| error: pre-commit refuses\n")) << out;
}

}  // namespace
