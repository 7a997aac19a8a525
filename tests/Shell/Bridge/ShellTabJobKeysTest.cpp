#include <gtest/gtest.h>

#include "ShellTabFixture.hpp"

#include <filesystem>

namespace {

// The terminal's job keys on a cooked page: the suspend and quit keys act
// at once, as Ctrl-C does, and a line typed right after a break reaches
// what comes after the job it ended, never the job.
class ShellTabJobKeys : public ShellTabFixture {
protected:
    static constexpr UWORD KeyZ = 0x31;
    static constexpr UWORD KeyBackslash = 0x0d;

    // The state of the one live program of that name below the test, 0
    // when there is none.
    static char stateOf(const std::string& name) {
        for (const auto& [pid, entry] : hostprocesses::liveDescendants())
            if (entry.name == name) return entry.state;
        return 0;
    }
    LONG rowsWith(const std::string& text) const {
        LONG found = 0;
        for (LONG r = 1; r <= rowCount(); ++r) found += row(r).find(text) != std::string::npos ? 1 : 0;
        return found;
    }
};

// Ctrl-Z stops the job without Return, drops the line typed ahead of it as
// the interrupt does, and fg resumes the job with nothing typed reaching
// the shell.
TEST_P(ShellTabJobKeys, CtrlZStopsTheJobAtOnceAndFgResumesIt) {
    startShell();
    const std::string file = drawer.file("touched");
    command("sleep 30");
    ASSERT_TRUE(waitForProgram("sleep"));
    typeLine("touch '" + file + "'");
    controlKey(KeyZ);
    EXPECT_TRUE(pumpUntil([&] { return stateOf("sleep") == 'T' && cursorRow() == "$"; })) << screenText();
    EXPECT_EQ(rowsWith("^Z"), 1) << screenText();
    command("fg");
    EXPECT_TRUE(pumpUntil([&] { return stateOf("sleep") == 'S' && hostprocesses::inForeground("sleep"); }))
        << screenText();
    controlKey(KeyC);
    command("echo MARK-$((40+2))");
    EXPECT_TRUE(waitForRowAfter("$ echo MARK-$((40+2))", "MARK-42")) << screenText();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(rowsWith("not found"), 0) << screenText();
    command("exit");
}

// Ctrl-\ ends the job with SIGQUIT.
TEST_P(ShellTabJobKeys, CtrlBackslashEndsCatWithSigquit) {
    startShell();
    command("ulimit -c 0; cat; echo status=$?");
    ASSERT_TRUE(waitForProgram("cat"));
    controlKey(KeyBackslash);
    EXPECT_TRUE(pumpUntil([&] { return rowsWith("status=131") == 1 && cursorRow() == "$"; })) << screenText();
    command("exit");
}

// A line typed right after Ctrl-C, with nothing between the keys, runs in
// the shell every time: the dying job never reads it.
TEST_P(ShellTabJobKeys, ALineTypedRightAfterCtrlCRunsOnceEveryTime) {
    startShell();
    for (int run = 1; run <= 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        command("cat");
        ASSERT_TRUE(waitForProgram("cat"));
        controlKey(KeyC);
        const std::string line = "echo RUN-$((" + std::to_string(run) + "+1000))";
        typeKeys(line + "\n");
        const std::string result = "RUN-" + std::to_string(run + 1000);
        // Read by cat, the line would never run (and cat's output after
        // the interrupt is not shown).
        ASSERT_TRUE(pumpUntil([&] { return rowsWith(result) != 0 && cursorRow() == "$"; })) << screenText();
        ASSERT_EQ(rowsWith(result), 1) << screenText();
    }
    command("exit");
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabJobKeys, ::testing::Values("sh", "bash"), shellTabName);

}  // namespace
