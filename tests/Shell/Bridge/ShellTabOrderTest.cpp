#include <gtest/gtest.h>

#include "ShellTabFixture.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Break keys among typed lines: what was typed before Ctrl-C never reaches
// the program (unless the terminal says NOFLSH), what is typed after it
// always does, an end of file comes after the lines typed before it, and
// ^C is the last thing shown. The keys are typed one after the other, as
// fast as the driver types them: nothing waits for the bridge between them.
class ShellTabOrder : public ShellTabFixture {
protected:
    // An executable script in the drawer, its path; its processes are named
    // after it.
    std::string script(const std::string& name, const std::string& body) {
        drawer.write(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(drawer.file(name), std::filesystem::perms::owner_all);
        return drawer.file(name);
    }
    bool anyRowIs(const std::string& text) const {
        return anyRow([&](const std::string& r) { return r == text; });
    }
    bool anyRowHas(const std::string& text) const {
        return anyRow([&](const std::string& r) { return r.find(text) != std::string::npos; });
    }
    // What a terminal holds of a program's lines that nobody reads: a fresh
    // pseudo-terminal's slave written until it takes no more, counted as
    // its master reads it (LF as CR LF).
    static size_t terminalCapacity() {
        const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 0;
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        const std::string line = "line 123456\n";
        // The kernel moves what was written on to the line discipline's
        // buffer in the background, which makes room again: a blocked
        // writer (the test's cat) fills that too, so the count goes on
        // until no room comes back for a while.
        for (pollfd room{slave, POLLOUT, 0}; slave >= 0;) {
            while (write(slave, line.data(), line.size()) > 0) {
            }
            if (poll(&room, 1, 200) <= 0) break;
        }
        size_t held = 0;
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) held += static_cast<size_t>(n);
        if (slave >= 0) close(slave);
        close(master);
        return held;
    }
};

// A program that ignores SIGINT and reads only once told to: AAA is typed
// (and reaches the terminal) while it waits, then Ctrl-C, then BBB. It
// reads BBB.
TEST_P(ShellTabOrder, ALineTypedBeforeCtrlCNeverReachesTheProgramOneTypedAfterAlwaysDoes) {
    startShell();
    const std::string go = drawer.file("go");
    command(script("holdread", "trap '' INT\necho ready\nwhile [ ! -e '" + go + "' ]; do sleep 0.02; done\n"
                               "IFS= read -r x\necho \"[$x]\"\n"));
    ASSERT_TRUE(pumpUntil([&] { return anyRowIs("ready"); })) << screenText();
    typeKeys("AAA\n");
    controlKey(KeyC);
    typeKeys("BBB\n");
    // Told to read once the interrupt was seen, as a person would tell it.
    ASSERT_TRUE(pumpUntil([&] { return anyRowHas("^C"); })) << screenText();
    std::ofstream{go};
    // "^C" and what the program writes share a row.
    EXPECT_TRUE(pumpUntil([&] { return anyRowHas("[BBB]") || anyRowHas("[AAA]"); })) << screenText();
    EXPECT_TRUE(anyRowHas("[BBB]")) << screenText();
    EXPECT_TRUE(waitForPrompt()) << screenText();
    command("exit");
}

// A command typed ahead while another runs never runs after Ctrl-C.
TEST_P(ShellTabOrder, ACommandTypedAheadOfCtrlCNeverRuns) {
    startShell();
    const std::string file = drawer.file("touched");
    command("sleep 100");
    ASSERT_TRUE(waitForProgram("sleep"));
    typeKeys("touch '" + file + "'\n");
    controlKey(KeyC);
    command("echo MARK-$((40+2))");
    EXPECT_TRUE(waitForRowAfter("$ echo MARK-$((40+2))", "MARK-42")) << screenText();
    EXPECT_FALSE(std::filesystem::exists(file));
    command("exit");
}

// Ctrl-D after lines typed ahead for a program: the end of its input comes
// after them.
TEST_P(ShellTabOrder, CtrlDEndsTheInputAfterTheLinesTypedBeforeIt) {
    startShell();
    EXPECT_TRUE(waitForPrompt()) << screenText();
    typeKeys("od -An -tx1\nab\nc\n");
    controlKey(KeyD);
    EXPECT_TRUE(pumpUntil([&] { return anyRowIs(" 61 62 0a 63 0a"); })) << screenText();
    EXPECT_TRUE(waitForPrompt()) << screenText();
    EXPECT_FALSE(anyRowHas("not found")) << screenText();
    command("exit");
}

// With NOFLSH, Ctrl-C keeps the half-typed line: the program reads all of
// it.
TEST_P(ShellTabOrder, WithNoflshCtrlCKeepsTheHalfTypedLine) {
    startShell();
    command("stty noflsh");
    command(script("keepread", "trap '' INT\necho ready\nIFS= read -r x\necho \"[$x]\"\n"));
    ASSERT_TRUE(pumpUntil([&] { return anyRowIs("ready"); })) << screenText();
    typeKeys("PPP");
    controlKey(KeyC);
    typeKeys("QQQ\n");
    EXPECT_TRUE(pumpUntil([&] { return anyRowHas("[PPPQQQ]") || anyRowHas("[QQQ]"); })) << screenText();
    EXPECT_TRUE(anyRowHas("[PPPQQQ]")) << screenText();
    command("exit");
}

// Ctrl-C on a program that writes fast: what the bridge held and had not
// shown is dropped, and ^C comes after what was shown.
TEST_P(ShellTabOrder, CaretCComesAfterWhatWasShown) {
    startShell();
    {
        std::ofstream big(drawer.file("big.txt"));
        for (int i = 0; i < 300000; ++i) big << "line " << i << "\n";
    }
    command("cat '" + drawer.file("big.txt") + "'");
    ASSERT_TRUE(pumpUntil([&] { return anyRowHas("line 2"); })) << screenText();
    controlKey(KeyC);
    ASSERT_TRUE(pumpUntil([&] { return cursorRow() == "$" && liveDescendants().size() == 1; }))
        << screenText();
    // What the interrupted cat wrote into the emptied terminal before the
    // signal stopped it may still follow the ^C, up to what the terminal
    // holds, and then the prompt; what the bridge and the terminal held
    // before the key (that and up to four WRITEs more) does not.
    const std::string written = screen().written();
    const size_t caret = written.rfind("^C");
    ASSERT_NE(caret, std::string::npos) << screenText();
    const size_t capacity = terminalCapacity();
    ASSERT_GT(capacity, 0u);
    EXPECT_LE(written.size() - caret, capacity + 256) << screenText();
    command("exit");
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabOrder, ::testing::Values("sh", "bash"), shellTabName);

}  // namespace
