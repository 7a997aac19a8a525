#include <gtest/gtest.h>

#include "BridgeFixture.hpp"

#include <algorithm>
#include <filesystem>

#include <proto/dos.h>

namespace {

using Bridge = BridgeFixture;

TEST_P(Bridge, RunsTheTypedCommandInAShellWithJobControl) {
    startShell();
    const size_t from = output().size();
    type("echo hi\n");
    ASSERT_TRUE(waitForOutput("hi\r\n$ ", from)) << output();
    // The page echoes the line; the terminal does not echo it again.
    EXPECT_EQ(output().find("echo hi", from), std::string::npos) << output();
    EXPECT_EQ(output().find("no job control"), std::string::npos) << output();
    EXPECT_EQ(output().find("PS1"), std::string::npos) << "the start-up script failed: " << output();
    type("exit\n");
}

TEST_P(Bridge, CtrlCInterruptsTheForegroundJob) {
    startShell();
    type("sleep 100\n");
    ASSERT_TRUE(waitForProgram("sleep"));
    const size_t from = output().size();
    sendBreak(SIGBREAKF_CTRL_C);
    EXPECT_TRUE(waitForOutput("$ ", from, 1000)) << output();
    type("exit\n");
}

// The shell's environment and descriptors: the program's terminal type, a
// UTF-8 character type, no size variables to go stale, and nothing open but
// its terminal.
TEST_P(Bridge, TheShellGetsItsTerminalAndEnvironmentOnly) {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("COLUMNS", "33", 1);
    ::setenv("LINES", "11", 1);
    startShell();
    const size_t from = output().size();
    type("env | grep -E '^(TERM|LC_CTYPE|LC_ALL|COLUMNS|LINES)=' | sort; echo done\n");
    EXPECT_TRUE(waitForOutput("LC_CTYPE=C.UTF-8\r\nTERM=quillmere-ansi\r\ndone\r\n", from)) << output().substr(from);
    pid_t shell = 0;
    for (pid_t pid : liveDescendants()) shell = pid;
    ASSERT_NE(shell, 0);
    // dash opens its controlling terminal again as /dev/tty.
    std::set<std::string> targets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(shell) + "/fd"))
        if (const std::string target = std::filesystem::read_symlink(entry.path()).string(); target != "/dev/tty")
            targets.insert(target);
    ASSERT_EQ(targets.size(), 1u) << *targets.begin() << " " << *targets.rbegin();
    EXPECT_TRUE(targets.begin()->starts_with("/dev/pts/")) << *targets.begin();
    type("exit\n");
}

// The declared type is ansi with the wrap held at the last column, and
// nothing else; the system's types are still found after it.
TEST_P(Bridge, TheTerminalTypeIsAnsiThatHoldsTheWrap) {
    startShell();
    const size_t from = output().size();
    type("infocmp -x -d ansi \"$TERM\" | grep :; tput xenl && tput -T xterm cols >/dev/null && echo found\n");
    EXPECT_TRUE(waitForOutput("\txenl: F:T.\r\nfound\r\n$ ", from)) << output().substr(from);
    type("exit\n");
}

// stty -echo makes the page raw: the line is edited by the bridge and not
// shown; stty echo makes it cooked again.
TEST_P(Bridge, APasswordLineIsEditedWithoutEcho) {
    startShell();
    type("stty -echo; read x; stty echo; echo \"[$x]\"\n");
    // The first is the start's: cooked, with the terminal's job keys.
    ASSERT_TRUE(waitForService([&] { return modes() == std::vector<IPTR>{0, 1}; })) << modes().size();
    const size_t from = output().size();
    type("sx");
    type("\b");
    type("ecret\r");
    ASSERT_TRUE(waitForOutput("[secret]\r\n$ ", from)) << output();
    EXPECT_EQ(output().substr(from).find("secret"), output().substr(from).find("[secret]") + 1);
    EXPECT_TRUE(waitForService([&] { return modes() == std::vector<IPTR>({0, 1, 0}); }));
    type("exit\n");
}

// stty sane clears EXTPROC; the bridge sets it again, so the terminal does
// not echo the line the page already showed.
TEST_P(Bridge, KeepsTheInputRulesAfterSttySane) {
    startShell();
    type("stty sane\n");
    const size_t from = output().size();
    ASSERT_TRUE(waitForOutput("$ ", from));
    const size_t next = output().size();
    type("echo ok\n");
    ASSERT_TRUE(waitForOutput("ok\r\n$ ", next)) << output();
    EXPECT_EQ(output().find("echo ok", next), std::string::npos) << output();
    type("exit\n");
}

TEST_P(Bridge, ShowsLatin1AndTypesUtf8) {
    startShell();
    size_t from = output().size();
    type("printf 'caf\\303\\251 \\342\\202\\254\\n'\n");
    ASSERT_TRUE(waitForOutput("caf\xe9 ?\r\n", from)) << output();
    from = output().size();
    type("od -An -tx1\n");
    ASSERT_TRUE(waitForProgram("od"));
    type("\xe9\x9b\n");
    sendBreak(SIGBREAKF_CTRL_D);
    // é in UTF-8, then 0x9B in its 7-bit form, ESC [.
    EXPECT_TRUE(waitForOutput("c3 a9 1b 5b 0a", from)) << "[" << output() << "]";
    type("exit\n");
}

// Lines typed ahead go to the program the line before them started, and
// Ctrl-D after them is that program's end of input.
TEST_P(Bridge, LinesTypedAheadReachTheProgramStartedBeforeThem) {
    startShell();
    const size_t from = output().size();
    type("od -An -tx1\n");
    type("ab\n");
    type("c\n");
    sendBreak(SIGBREAKF_CTRL_D);
    EXPECT_TRUE(waitForOutput("61 62 0a 63 0a\r\n$ ", from)) << output().substr(from);
    type("exit\n");
}

// A line typed while the line before it is still unread waits for the
// program to read that one; the bridge then looks at the terminal now and
// again, never in a busy loop that takes the processor from that program.
TEST_P(Bridge, ALineHeldForTheProgramToReadWaitsWithoutSpinning) {
    startShell();
    const size_t from = output().size();
    type("sleep 2\n");
    ASSERT_TRUE(waitForProgram("sleep"));
    const std::uint64_t before = standin::bridgeWaits();
    type("echo one\n");
    type("echo two\n");
    ASSERT_TRUE(waitForOutput("two\r\n$ ", from)) << output().substr(from);
    // Polling the terminal from 2 ms up to every 100 ms over the sleep's two
    // seconds wakes the bridge a few dozen times; a busy loop, tens of
    // thousands.
    EXPECT_LT(standin::bridgeWaits() - before, 1000u);
    type("exit\n");
}

// Four WRITEs in flight at most: while the page holds them the shell's
// output waits in the terminal, and nothing is lost.
TEST_P(Bridge, HoldsTheShellWhileThePageHoldsItsOutput) {
    startShell();
    service->parkWrites = true;
    const size_t start = writeCount();
    const size_t from = output().size();
    type("head -c 300000 /dev/zero | tr '\\0' x; echo END\n");
    const auto ended = [&] { return output().find("END", from) != std::string::npos; };
    size_t shown = start;
    for (int round = 0; !ended(); ++round) {
        ASSERT_TRUE(waitForService([&] { return writeCount() - shown >= 4 || ended(); }))
            << "round " << round << ": " << writeCount() - shown << " new writes, " << shown - start
            << " shown before, " << service->parkedWrites() << " parked; last output [" << lastOutput(80) << "]";
        // The bridge has stopped once tr waits in the full terminal (or has
        // written all); a fifth WRITE would come before that.
        ASSERT_TRUE(waitForHost([&] { return writeCount() - shown > 4 || ended() || writesWaitInTerminal("tr"); }))
            << "round " << round << ": tr never waited in the terminal";
        const size_t written = writeCount();
        ASSERT_LE(written - shown, 4u) << "round " << round;
        service->showParkedWrites();
        shown = written;
    }
    service->parkWrites = false;
    service->showParkedWrites();
    const std::string text = output().substr(from);
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), 'x')), 300000u);
    EXPECT_EQ(text.find_first_not_of('x'), text.find("END"));
    type("exit\n");
}

TEST_P(Bridge, CtrlDAtThePromptEndsTheShellAsExitDoes) {
    startShell();
    sendBreak(SIGBREAKF_CTRL_D);
    EXPECT_TRUE(waitForHost([] { return FindTask("Shell Process") == nullptr; }));
    EXPECT_TRUE(waitForHost([] { return liveDescendants().empty(); }));
}

TEST_P(Bridge, ExitClosesTheConsoleOnceAndLeavesNothingBehind) {
    startShell();
    type("exit\n");
    ASSERT_TRUE(waitForHost([] { return FindTask("Shell Process") == nullptr; }));
    const auto commands = service->commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), LINK_OPEN_PAGE), 1);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), LINK_CLOSE_PAGE), 1);
    EXPECT_EQ(commands.back(), LINK_RELEASE);
    EXPECT_TRUE(liveDescendants().empty());
    EXPECT_TRUE(waitForHost([] { return FindTask(nullptr) && FindTask("TESTSK") == nullptr; }));
    EXPECT_TRUE(waitForHost([&] { return openDescriptors() == descriptorsBefore; })) << openDescriptors();
}

// A READ answered 0 is a page that went: the shell and its job are hung up.
TEST_P(Bridge, AClosedPageHangsUpTheShellAndItsJob) {
    startShell();
    type("sleep 100\n");
    ASSERT_TRUE(waitForProgram("sleep"));
    type("");
    EXPECT_TRUE(waitForHost([] { return liveDescendants().empty(); }, 3000));
    EXPECT_TRUE(waitForHost([] { return FindTask("Shell Process") == nullptr; }, 3000));
}

// Completion locks the bridge's directory: it is the shell's, or that of
// the job in the foreground.
TEST_P(Bridge, TheBridgesDirectoryFollowsTheShell) {
    dir.makeDirectory("work/sub");
    startShell();
    auto* process = reinterpret_cast<Process*>(bridge());
    ASSERT_NE(process, nullptr);
    const auto directoryNow = [&] {
        BPTR lock = DupLock(process->pr_CurrentDir);
        char name[1024] = {};
        NameFromLock(lock, name, sizeof name);
        UnLock(lock);
        return std::string(name);
    };
    EXPECT_EQ(directoryNow(), platformPathOf(std::filesystem::current_path().string()));
    type("cd " + dir.file("work/sub") + "\n");
    EXPECT_TRUE(waitForHost([&] { return directoryNow() == platformPathOf(dir.file("work/sub")); })) << directoryNow();
    type("(cd " + dir.file("work") + " && sleep 100)\n");
    ASSERT_TRUE(waitForProgram("sleep"));
    EXPECT_TRUE(waitForHost([&] { return directoryNow() == platformPathOf(dir.file("work")); })) << directoryNow();
    sendBreak(SIGBREAKF_CTRL_C);
    EXPECT_TRUE(waitForHost([&] { return directoryNow() == platformPathOf(dir.file("work/sub")); })) << directoryNow();
    type("exit\n");
}

TEST_P(Bridge, StartsThroughRunAndTheKeywordInAnyCase) {
    ASSERT_EQ(run("run newshell " + service->openName(device) + " from " + dir.platformPath() + "/morvash-startup"),
              0);
    ASSERT_TRUE(waitForOutput("$ ")) << output();
    type("exit\n");
}

INSTANTIATE_TEST_SUITE_P(Shells, Bridge, BRIDGE_SHELLS);

using BridgeStart = BridgeFixture;

TEST_P(BridgeStart, AMissingDeviceFailsWithoutAPage) {
    EXPECT_EQ(run("newshell NOSUCHDEV:PORT1 FROM " + dir.platformPath() + "/morvash-startup"), 20);
    EXPECT_NE(dir.read(".output").find("newshell"), std::string::npos);
    EXPECT_TRUE(service->records().empty());
}

TEST_P(BridgeStart, AMissingScriptOrConsoleFails) {
    EXPECT_EQ(run("newshell " + service->openName(device) + " FROM " + dir.platformPath() + "/nothing"), 20);
    EXPECT_EQ(run("newshell FROM " + dir.platformPath() + "/morvash-startup"), 20);
    EXPECT_TRUE(service->records().empty());
}

// The console opened, so newshell succeeds; the bridge then closes it.
TEST_P(BridgeStart, AShellThatCannotStartEndsItsBridge) {
    standin::setShellProgram(dir.file("no-such-shell"));
    EXPECT_EQ(run("newshell " + service->openName(device) + " FROM " + dir.platformPath() + "/morvash-startup"), 0);
    EXPECT_TRUE(waitForHost([] { return FindTask("Shell Process") == nullptr; }));
    for (ULONG command : service->commands()) EXPECT_NE(command, LINK_OPEN_PAGE);
}

INSTANTIATE_TEST_SUITE_P(Shells, BridgeStart, ::testing::Values("sh"), shellName);

}  // namespace
