// What full-screen programs and stray control strings draw on the shell page,
// and the page's size reaching the shell without a picture, with sh and bash.

#include <gtest/gtest.h>

#include "ShellTabFixture.hpp"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

class ShellTerminal : public ShellTabFixture {
protected:
    // The numbered lines of the file full-screen programs show.
    static std::string numbered(int n) { return "line " + std::to_string(n); }

    void writeLines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += numbered(i) + "\n";
        drawer.write("lines.txt", text);
    }

    // Rows 1 ... rows - 1 (the last is the program's status line) read the
    // file's lines in this order.
    bool showsLines(const std::vector<int>& numbers) const {
        for (size_t i = 0; i < numbers.size(); ++i)
            if (row(static_cast<LONG>(i) + 1) != numbered(numbers[i])) return false;
        return true;
    }
    static std::vector<int> range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    bool waitForLines(const std::vector<int>& numbers) {
        return pumpUntil([&] { return showsLines(numbers); });
    }

    // The first of the programs found on PATH, "" for none.
    static std::string program(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
                if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
        return {};
    }

    // Runs the first of the programs found, with the arguments, on a file of
    // `count` numbered lines, and waits for its first screen; skips the test
    // when none is installed.
    void startOnLines(const std::vector<std::string>& names, const std::string& arguments, int count) {
        const std::string path = program(names);
        if (path.empty()) GTEST_SKIP() << names.front() << " is not installed (scripts/install-deps.sh adds it)";
        writeLines(count);
        startShell();
        command("cd " + drawer.path());
        command(path + arguments + " lines.txt");
        ASSERT_TRUE(waitForLines(range(1, 23))) << screenText();
    }
    // vim without any user's settings; an ESC key is taken at once.
    void startVim() {
        startOnLines({"vim", "vim.basic", "vim.tiny"}, " -u NONE -i NONE -N -n --cmd 'set ttimeout ttimeoutlen=20'",
                     60);
    }
    void quitVim() {
        pressKey(RAWKEY_ESCAPE);
        typeKeys(":q!\n");
        EXPECT_TRUE(waitForPrompt()) << screenText();
        command("exit");
    }

    // One turn of the program's run loop: the application's input, then the
    // wait the loop makes.
    void turn() {
        ULONG signals = 0;
        DoMethod(app, MUIM_Application_NewInput, &signals);
        pump();
    }
    bool turnUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) turn();
        return done();
    }
    LONG columnCount() const { return static_cast<LONG>(MUIPage_GetAttr(terminal(), MUIA_Terminal_Columns)); }
};

// A string (here an OSC) that no BEL or ESC "\" ends does not swallow the
// output after it: the next ESC ends it.
TEST_P(ShellTerminal, AControlStringEndsAtTheNextEscape) {
    startShell();
    const std::string line = "printf '\\033]0;title\\033[1m'; echo AFTER";
    command(line);
    EXPECT_TRUE(waitForRowAfter("$ " + line, "AFTER")) << screenText();
    EXPECT_TRUE(waitForPrompt()) << screenText();
    command("printf '\\033P1$q\\030'; echo AGAIN");
    EXPECT_TRUE(waitForRowAfter("$ printf '\\033P1$q\\030'; echo AGAIN", "AGAIN")) << screenText();
    command("exit");
}

// vim's 3Gdd: the rows below the deleted line move up, the next line comes
// in at the bottom, as the file reads.
TEST_P(ShellTerminal, VimDeletesALine) {
    startVim();
    if (IsSkipped() || HasFatalFailure()) return;
    typeKeys("3Gdd");
    std::vector<int> expected = range(1, 24);
    expected.erase(expected.begin() + 2);
    EXPECT_TRUE(waitForLines(expected)) << screenText();
    quitVim();
}

// vim's O opens a line above the cursor's; the rows below move down.
TEST_P(ShellTerminal, VimOpensALineAbove) {
    startVim();
    if (IsSkipped() || HasFatalFailure()) return;
    typeKeys("3GOnew");
    pressKey(RAWKEY_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] {
        return row(3) == "new" && showsLines({1, 2}) && row(4) == numbered(3) && row(23) == numbered(22);
    })) << screenText();
    quitVim();
}

// Ctrl-E and Ctrl-Y scroll vim's window a line forth and back.
TEST_P(ShellTerminal, VimScrollsBothWays) {
    startVim();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) controlKey(0x12);  // E
    EXPECT_TRUE(waitForLines(range(4, 26))) << screenText();
    for (int i = 0; i < 2; ++i) controlKey(0x15);  // Y
    EXPECT_TRUE(waitForLines(range(2, 24))) << screenText();
    typeKeys("40G");
    EXPECT_TRUE(pumpUntil([&] { return anyRow([&](const std::string& r) { return r == numbered(40); }); }))
        << screenText();
    typeKeys("1G");
    EXPECT_TRUE(waitForLines(range(1, 23))) << screenText();
    quitVim();
}

// less pages forward, then back a line at a time (its reverse scroll) and a
// page back.
TEST_P(ShellTerminal, LessScrollsBack) {
    startOnLines({"less"}, "", 100);
    if (IsSkipped() || HasFatalFailure()) return;
    typeKeys(" ");
    EXPECT_TRUE(waitForLines(range(24, 46))) << screenText();
    typeKeys("kkk");
    EXPECT_TRUE(waitForLines(range(21, 43))) << screenText();
    typeKeys("b");
    EXPECT_TRUE(waitForLines(range(1, 23))) << screenText();
    typeKeys("q");
    EXPECT_TRUE(waitForPrompt()) << screenText();
    command("exit");
}

// less writes a full-width line and the empty one after it as the declared
// terminal type says the page wraps: the empty row stays.
TEST_P(ShellTerminal, LessKeepsTheEmptyLineAfterAFullWidthOne) {
    const std::string less = program({"less"});
    if (less.empty()) GTEST_SKIP() << "less is not installed (scripts/install-deps.sh adds it)";
    startShell();
    const std::string full(static_cast<size_t>(columnCount()), '=');
    drawer.write("wide.txt", "before\n" + full + "\n\nafter\n" + full + "\nend\n");
    command("cd " + drawer.path());
    command(less + " wide.txt");
    // Where the file starts depends on whether less clears the screen.
    const std::vector<std::string> shown = {"before", full, "", "after", full, "end"};
    EXPECT_TRUE(pumpUntil([&] {
        for (LONG first = 1; first + 5 <= rowCount(); ++first)
            if (row(first) == shown.front()) {
                for (size_t i = 1; i < shown.size(); ++i)
                    if (row(first + static_cast<LONG>(i)) != shown[i]) return false;
                return true;
            }
        return false;
    })) << screenText();
    typeKeys("q");
    EXPECT_TRUE(waitForPrompt()) << screenText();
    command("exit");
}

// Without any picture, the run loop's turns lay the page out: the gadget
// and the shell's terminal take the box's size, when the page comes and
// when its box changes.
TEST_P(ShellTerminal, ThePagesBoxSizesTheShellsTerminalHeadless) {
    // A window smaller than the page's usual 80 x 24 cells.
    SetAttrs(window, MUIA_Window_Width, 420, MUIA_Window_Height, 260, TAG_DONE);
    startShell();
    ASSERT_TRUE(turnUntil([&] { return columnCount() != 80; })) << "the page kept 80 columns";
    const LONG columns = columnCount();
    const LONG rows = rowCount();
    ASSERT_LT(columns, 80);
    ASSERT_LT(rows, 24);
    command("stty size");
    EXPECT_TRUE(waitForRowAfter("$ stty size", std::to_string(rows) + " " + std::to_string(columns)))
        << screenText();

    // Another object beside the shell group takes some of the page's height.
    Object* text = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, reinterpret_cast<IPTR>("below\nthe\npage"), TAG_DONE);
    DoMethod(inspector.parent(shellGroup), MUIM_Family_AddTail, text);
    ASSERT_TRUE(turnUntil([&] { return rowCount() < rows; })) << "the page kept " << rows << " rows";
    const LONG fewer = rowCount();
    command("stty size");
    EXPECT_TRUE(waitForRowAfter("$ stty size", std::to_string(fewer) + " " + std::to_string(columns)))
        << screenText();
    command("exit");
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTerminal, ::testing::Values("sh", "bash"), shellTabName);

}  // namespace
