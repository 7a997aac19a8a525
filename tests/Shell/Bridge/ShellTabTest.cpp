/*
 * Types keys at a shell on a terminal page and judges the result by the page's rows, the live host
 * processes and the console's state. A test starts the shell, types commands, and pumps the loop
 * until the expected state appears, because shell, bridge and page all move on while the loop
 * runs. Waiting for a program by name before the next key makes sure the key meets that program
 * and not the prompt. The same fixture goes under two names, so that the start failures run with
 * sh alone and the rest with both sh and bash.
 */
#include <gtest/gtest.h>

#include "ShellTabFixture.hpp"

#include <algorithm>

namespace {

using ShellTab = ShellTabFixture;

// Compared with diskType() to tell whether the page is in raw or cooked mode.
constexpr ULONG RawDisk = 0x52415700;
constexpr ULONG CookedDisk = 0x434F4E00;

TEST_P(ShellTab, TypedCommandsRunInAShellWithJobControl) {
    startShell();
    command("echo hi");
    EXPECT_TRUE(waitForRowAfter("$ echo hi", "hi")) << screenText();
    // A shell without a controlling terminal says at its start that it has no job control.
    EXPECT_FALSE(anyRow([](const std::string& r) { return r.find("job control") != std::string::npos; }))
        << screenText();
    command("exit");
}

TEST_P(ShellTab, CtrlCBringsThePromptBackWithinASecond) {
    startShell();
    command("sleep 100");
    ASSERT_TRUE(waitForProgram("sleep"));
    controlKey(KeyC);
    // One live descendant is the shell itself, so the sleep is gone; it would have lasted 100
    // seconds, far beyond the limit of 1000 given here.
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$" && liveDescendants().size() == 1; }, 1000))
        << screenText();
    command("exit");
}

// Ctrl-C while a command runs does what the interrupt character does at a
// terminal: a line typed ahead, entered or not, is thrown away and never
// runs, and ^C is shown.
TEST_P(ShellTab, CtrlCThrowsAwayWhatWasTypedAhead) {
    startShell();
    const auto rowsWith = [&](const std::string& text) {
        LONG found = 0;
        for (LONG r = 1; r <= rowCount(); ++r) found += row(r).find(text) != std::string::npos ? 1 : 0;
        return found;
    };
    // The page shows the expression as typed; only a shell that runs the line prints TYPEAHEAD-2.
    const std::string typedAhead = "echo TYPEAHEAD-$((1+1))";
    // The first round's ^C stays on the page, so the second round expects two such rows.
    LONG breaks = 0;
    for (const bool entered : {true, false}) {
        SCOPED_TRACE(entered ? "entered" : "typed only");
        command("sleep 100");
        ASSERT_TRUE(waitForProgram("sleep"));
        if (entered) {
            typeLine(typedAhead);
        } else {
            typeKeys(typedAhead);
        }
        controlKey(KeyC);
        ++breaks;
        EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$" && liveDescendants().size() == 1; }))
            << screenText();
        EXPECT_EQ(rowsWith("^C"), breaks) << screenText();
        // The sum differs by round, MARK-41 and then MARK-42, so a row left from the first cannot
        // satisfy the second.
        const std::string mark = "echo MARK-$((40+" + std::to_string(breaks) + "))";
        command(mark);
        EXPECT_TRUE(waitForRowAfter("$ " + mark, "MARK-" + std::to_string(40 + breaks))) << screenText();
        // Checked after the mark has run: a surviving typed-ahead line would have reached the
        // shell before it.
        EXPECT_EQ(rowsWith("TYPEAHEAD-2"), 0) << screenText();
    }
    command("exit");
}

TEST_P(ShellTab, APasswordIsReadRawWithoutEchoAndThePageIsCookedAgainAfterIt) {
    startShell();
    const std::string line = "stty -echo; read x; stty echo; echo \"[$x]\"";
    command(line);
    // The password is typed only once the page is raw; keys sent earlier would still be echoed by
    // the cooked page.
    ASSERT_TRUE(pumpUntil([&] { return diskType() == RawDisk; })) << std::hex << diskType();
    typeKeys("sx");
    // Backspace takes the x off "sx", and "ecret" completes "secret".
    pressKey(RAWKEY_BACKSPACE);
    typeKeys("ecret\n");
    EXPECT_TRUE(waitForRowAfter("$ " + line, "[secret]")) << screenText();
    // The result row begins with "[", so a row beginning with "secret" could only be an echo of
    // the keys.
    EXPECT_FALSE(anyRow([](const std::string& r) { return r.find("secret") == 0 || r.find("sx") != std::string::npos; }))
        << screenText();
    EXPECT_TRUE(pumpUntil([&] { return diskType() == CookedDisk; }));
    command("exit");
}

// Completion reads the shell's directory: drawers only after "cd", the
// common part of both names after "cat".
TEST_P(ShellTab, CompletionFollowsTheShellsDirectory) {
    drawer.makeDirectory("names/alpha_dir");
    drawer.write("names/alpha.txt", "a\n");
    startShell();
    command("cd " + drawer.file("names"));
    ASSERT_TRUE(waitForPrompt());
    typeKeys("cd al");
    pressKey(RAWKEY_TAB);
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ cd alpha_dir/"; })) << screenText();
    // "cd alpha_dir/" is 13 characters, so the line is empty again.
    for (int i = 0; i < 13; ++i) pressKey(RAWKEY_BACKSPACE);
    typeKeys("cat al");
    pressKey(RAWKEY_TAB);
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ cat alpha"; })) << screenText();
    typeKeys(".txt\n");
    EXPECT_TRUE(waitForRowAfter("$ cat alpha.txt", "a")) << screenText();
    command("exit");
}

TEST_P(ShellTab, OutputWrittenWhileALineIsTypedShowsAfterReturnInOrder) {
    startShell();
    command("sleep 0.3; echo late");
    typeKeys("echo now");
    // The output comes while the line is typed: held, however long the
    // machine takes to get there.
    EXPECT_TRUE(pumpUntil([&] { return !IsListEmpty(&console()->heldWrites); })) << screenText();
    EXPECT_FALSE(anyRow([](const std::string& r) { return r == "late"; })) << screenText();
    typeKeys("\n");
    ASSERT_TRUE(pumpUntil([&] { return anyRow([](const std::string& r) { return r == "now" || r == "$ now"; }); }))
        << screenText();
    // Rows count downwards from 1 and 0 means not found, so now > late puts the held output above
    // the typed command's result.
    LONG late = 0, now = 0;
    for (LONG r = 1; r <= 24; ++r) {
        if (row(r) == "late") late = r;
        if (row(r) == "now" || row(r) == "$ now") now = r;
    }
    EXPECT_GT(late, 0) << screenText();
    EXPECT_GT(now, late) << screenText();
    command("exit");
}

TEST_P(ShellTab, LongOutputArrivesWholeWithFewWritesInFlight) {
    startShell();
    command("head -c 300000 /dev/zero | tr '\\0' x; echo END");
    // The output has no newline before END, so "xEND" occurs only there; the typed command has
    // "echo END".
    ASSERT_TRUE(pumpUntil([&] { return screen().written().find("xEND") != std::string::npos; }));
    const std::string written = screen().written();
    // Counting starts behind the 8 characters of the typed "echo END", which leaves out the x
    // given to tr, and stops just after the last x of the output.
    const size_t from = written.find("echo END") + 8;
    const size_t end = written.find("xEND") + 1;
    EXPECT_EQ(static_cast<size_t>(std::count(written.begin() + from, written.begin() + end, 'x')), 300000u);
    EXPECT_LE(standin::bridgeWritesInFlightPeak(), 4u);
    command("exit");
}

TEST_P(ShellTab, Latin1OnThePageUtf8InTheShell) {
    startShell();
    // The octal bytes are UTF-8 for é and the euro sign; Latin-1 has é as E9 but no euro, which
    // shows as "?".
    const std::string line = "printf 'caf\\303\\251 \\342\\202\\254\\n'";
    command(line);
    ASSERT_TRUE(waitForRowAfter("$ " + line, "caf\xe9 ?")) << screenText();
    for (LONG r = 1; r <= 24; ++r)
        if (row(r) == "caf\xe9 ?") {
            EXPECT_EQ(screen().cell(4, r).ch, 0xE9);
        }
    command("od -An -tx1");
    ASSERT_TRUE(waitForProgram("od"));
    typeLine("\xc3\xa9");
    controlKey(KeyD);
    // Return adds the 0a. The end of input makes od print its row before 16 bytes have come.
    EXPECT_TRUE(pumpUntil([&] { return anyRow([](const std::string& r) { return r == " c3 a9 0a"; }); }))
        << screenText();
    command("exit");
}

TEST_P(ShellTab, TheShellLearnsThePagesSize) {
    startShell();
    ASSERT_TRUE(driver.resizeTerminal(terminal(), 100, 24));
    command("stty size");
    // stty prints rows before columns, the reverse of the resize call.
    EXPECT_TRUE(waitForRowAfter("$ stty size", "24 100")) << screenText();
    command("exit");
}

// stty sane turns the terminal's own echo on; if it took effect beside the page's, the typed
// command would show twice.
TEST_P(ShellTab, SttySaneLeavesTheEchoToThePage) {
    startShell();
    command("stty sane");
    command("echo ok");
    EXPECT_TRUE(waitForRowAfter("$ echo ok", "ok")) << screenText();
    LONG shown = 0;
    for (LONG r = 1; r <= 24; ++r) shown += row(r).find("echo ok") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, 1) << screenText();
    command("exit");
}

TEST_P(ShellTab, CtrlDAtAnEmptyPromptEndsTheShell) {
    startShell();
    controlKey(KeyD);
    EXPECT_TRUE(pumpUntil([&] { return pages().empty() && FindTask("Shell Process") == nullptr; })) << screenText();
    EXPECT_TRUE(pumpUntil([] { return liveDescendants().empty(); }));
}

TEST_P(ShellTab, ExitRemovesThePageAndLeavesNothingBehind) {
    startShell();
    command("exit");
    EXPECT_TRUE(pumpUntil([&] { return pages().empty(); }));
    // The tasks outlive the page for a while, so they are waited for; the count, the semaphore and
    // the processes are then checked without waiting.
    EXPECT_TRUE(pumpUntil([] { return FindTask("SKELDA") == nullptr && FindTask("Shell Process") == nullptr; }));
    EXPECT_EQ(service()->consoleCount, 0);
    EXPECT_EQ(FindSemaphore("skeldaSKELDA"), nullptr);
    EXPECT_TRUE(liveDescendants().empty());
    // A process's record (and its descriptor) goes just after its name.
    EXPECT_TRUE(pumpUntil([&] { return openDescriptors() == descriptorsBefore; })) << openDescriptors();
}

// The window goes with its page (the program quits): the shell and its job
// are hung up.
TEST_P(ShellTab, APageThatGoesHangsUpTheShellAndItsJob) {
    startShell();
    command("sleep 100");
    ASSERT_TRUE(waitForProgram("sleep"));
    // No exit is typed: losing the page alone must end the shell and a sleep with most of its time
    // left.
    disposeTree();
    shellGroup = nullptr;
    EXPECT_TRUE(pumpUntil([] { return liveDescendants().empty() && FindTask("Shell Process") == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTab, ::testing::Values("sh", "bash"), shellTabName);

using ShellTabStart = ShellTabFixture;

TEST_P(ShellTabStart, AMissingDeviceStartsNoShellAndNoPage) {
    EXPECT_EQ(system("newshell nosuchdevice:PORT1 from skelda/morvash-startup"), 20);
    // The condition is never true, so this only runs the loop for a while, giving a wrongly opened
    // page time to appear.
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(pages().empty());
}

TEST_P(ShellTabStart, AShellThatCannotStartLeavesNoPage) {
    standin::setShellProgram(drawer.file("no-such-shell"));
    // The command itself succeeds; the failure comes later, in the process it started, so the test
    // waits for both tasks to go.
    ASSERT_EQ(system(("newshell " + openName() + " from skelda/morvash-startup").c_str()), 0);
    EXPECT_TRUE(pumpUntil([] { return FindTask("Shell Process") == nullptr && FindTask("SKELDA") == nullptr; }));
    EXPECT_TRUE(pages().empty());
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabStart, ::testing::Values("sh"), shellTabName);

}  // namespace
