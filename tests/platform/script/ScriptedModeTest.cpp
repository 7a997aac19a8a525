/*
 * Checks how a script drives an application's input loop: which call runs a step, when waits end,
 * and what is left on record after a failure. Each test hands a sim::Script to driver.runScript,
 * then either calls newInput itself to look at single calls or lets gui.loop run until quit or a
 * break. Steps report through a local log or ids vector captured by reference, so these locals
 * must live as long as the loop runs. Failures do not stop a script; they are read back afterwards
 * through sim::errors and sim::failedChecks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "ScriptFixture.h"

#include <standin/tasks.h>

namespace {

using scripted::Gui;
using ScriptedMode = scripted::ScriptTest;

sim::Result note(std::vector<std::string> &log, const std::string &what)
{
    log.push_back(what);
    return sim::Result::done();
}

// The method writes its signal mask through the address of signals, hence the reference: the
// caller needs that mask to see what the loop would wait on.
ULONG newInput(Object *app, ULONG &signals)
{
    return static_cast<ULONG>(DoMethod(app, MUIM_Application_NewInput, &signals));
}

TEST_F(ScriptedMode, OneStepPerInputCallThenIdleThenQuitOnceThenStalled)
{
    Gui gui;
    std::vector<std::string> log;
    sim::Script script;
    script.act("a", [&](Object *) { return note(log, "a"); })
        .act("advance", [&](Object *) {
            driver.advance(250);  // the timer's ticks run inside the step
            return note(log, "ticks " + std::to_string(scripted::ticks));
        })
        .act("c", [&](Object *) { return note(log, "c"); })
        .onIdle([&](Object *app) { log.push_back(app == gui.app ? "idle" : "idle of another application"); });
    driver.runScript(std::move(script));

    ULONG signals = 0;
    // Each row is the whole log after one more call, so a call that ran two steps, or none, fails
    // at its own row. The second row holds the two ticks that advance(250) set off.
    const std::vector<std::vector<std::string>> expected = {
        {"a"}, {"a", "ticks 2"}, {"a", "ticks 2", "c"}, {"a", "ticks 2", "c", "idle"}};
    for (const auto &after : expected) {
        EXPECT_EQ(newInput(gui.app, signals), 0u);
        EXPECT_EQ(log, after);
        // The loop comes back at once: the application's own signal is set.
        EXPECT_NE(signals, 0u);
        // SetSignal returns the old signals and clears those in the mask, so the next round passes
        // only if newInput sets the signal anew.
        EXPECT_NE(SetSignal(0, signals) & signals, 0u);
    }
    // Having run the idle callback is not the end: the script counts as running until the quit id
    // has been handed out.
    EXPECT_TRUE(sim::scriptRunning());
    EXPECT_EQ(newInput(gui.app, signals), static_cast<ULONG>(MUIV_Application_ReturnID_Quit));
    EXPECT_FALSE(sim::scriptRunning());
    // Asking again with nothing to do never hangs.
    EXPECT_THROW(newInput(gui.app, signals), sim::Stalled);
    EXPECT_TRUE(sim::expectError("script"));
    EXPECT_EQ(log.size(), 4u) << "the idle callback ran once";
}

TEST_F(ScriptedMode, QueuedIdsComeBeforeTheNextStep)
{
    Gui gui;
    std::vector<std::string> log;
    sim::Script script;
    script.act("menu", [](Object *app) { return sim::Driver().chooseMenu(app, {"Project", "Save"}); })
        .act("after", [&](Object *) { return note(log, "after"); });
    driver.runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    // Quit shows in the loop's result and not in ids, so the menu's id is the one entry.
    EXPECT_EQ(ids, std::vector<ULONG>{scripted::IdSave});
    EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(ScriptedMode, WaitEndsWhenItsPredicateHoldsWhileTheLoopSleeps)
{
    Gui gui;
    // Atomic because the worker writes it while the loop's thread reads it in the predicate.
    std::atomic<bool> done{false};
    std::vector<std::string> log;
    // The condition comes true on another thread: only the 10 ms wake-ups
    // bring the sleeping loop back to check it.
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        done = true;
    });
    sim::Script script;
    script.waitFor("worker", [&](Object *) { return done.load(); }, 10000)
        .act("next", [&](Object *) { return note(log, "next"); });
    driver.runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    // Joined before the locals go: the worker holds done by reference, and destroying a joinable
    // std::thread ends the program.
    worker.join();
    EXPECT_EQ(log, std::vector<std::string>{"next"});
}

TEST_F(ScriptedMode, WaitThatTimesOutIsRecordedAndTheScriptGoesOn)
{
    Gui gui;
    std::vector<std::string> log;
    sim::Script script;
    // The predicate can't hold, so only the limit of 30 lets the script reach "next".
    script.waitFor("never", [](Object *) { return false; }, 30)
        .act("next", [&](Object *) { return note(log, "next"); });
    driver.runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    EXPECT_EQ(log, std::vector<std::string>{"next"});
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_EQ(sim::errors().size(), 1u);
    EXPECT_NE(sim::errors().front().message.find("never"), std::string::npos);
    EXPECT_TRUE(sim::expectError("script"));
}

TEST_F(ScriptedMode, FailedChecksAndRefusedActionsAreRecordedAndTheRunGoesOn)
{
    Gui gui;
    sim::Script script;
    script.check("status is Ready", [](Object *app) { return !sim::Inspector().byLabel(app, "Ready").empty(); })
        .check("status is Done", [](Object *app) { return !sim::Inspector().byLabel(app, "Done").empty(); })
        .act("click hidden", [](Object *app) {
            return sim::Driver().click(sim::Inspector().byLabel(app, "Secret").front());
        });
    driver.runScript(std::move(script));
    std::vector<ULONG> ids;
    EXPECT_EQ(gui.loop(ids), "quit");
    const auto failed = sim::failedChecks();
    // The check that holds leaves no entry, so the second and third steps stand at 0 and 1, in
    // script order.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], "status is Done: check failed");
    EXPECT_EQ(failed[1], "click hidden: refused: the object is not visible");
}

TEST_F(ScriptedMode, ABreakWakesTheLoopsWaitOnCtrlC)
{
    // Must come before the SIGINT case, as that signal's default action would end the test
    // process.
    standin::exec::installBreakHandler();
    struct Case {
        const char *how;
        std::function<void()> send;
    } cases[] = {
        {"sendBreak", [] { sim::Driver().sendBreak(SIGBREAKF_CTRL_C); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const Case &c : cases) {
        Gui gui;
        // Clears a break left pending by the case before, which would otherwise end this loop
        // before its step had sent anything.
        SetSignal(0, SIGBREAKF_CTRL_C);
        sim::Script script;
        script.act(c.how, [&](Object *) {
            c.send();
            return sim::Result::done();
        });
        // Holds the script until the break has been seen, so that no quit
        // id can end the loop first.
        script.waitFor("the break", [](Object *) { return false; }, 10000);
        driver.runScript(std::move(script));
        std::vector<ULONG> ids;
        EXPECT_EQ(gui.loop(ids), "break") << c.how;
    }
    // The scripts were left with a wait standing when the applications went.
    EXPECT_TRUE(sim::expectError("script"));
    // Called once for each of the two cases, as each left an error of its own.
    EXPECT_TRUE(sim::expectError("script"));
}

TEST_F(ScriptedMode, StepsLeftWhenTheApplicationGoesAreRecorded)
{
    {
        // The inner scope destroys the application while "two" is still waiting: the single
        // newInput call below runs "one" only, and the error is looked for after the brace.
        Gui gui;
        driver.runScript(sim::Script()
                             .act("one", [](Object *) { return sim::Result::done(); })
                             .act("two", [](Object *) { return sim::Result::done(); }));
        ULONG signals = 0;
        newInput(gui.app, signals);
    }
    ASSERT_EQ(sim::errors().size(), 1u);
    EXPECT_NE(sim::errors().front().message.find("1 step(s) left"), std::string::npos) << sim::errorsText();
    EXPECT_NE(sim::errors().front().message.find("two"), std::string::npos) << sim::errorsText();
    EXPECT_TRUE(sim::expectError("script"));
}

}  // namespace
