// The shell page as a person uses it, against a real shell: completed names
// reach the shell as they are, completion keys stay alive after a Space, a
// line that fills the row gives no blank row, and the page's size and view
// follow its box and the scroll keys.

#include <gtest/gtest.h>

#include <fstream>

#include <standin/renderer.h>

#include "ShellTabFixture.hpp"

namespace {

class ShellPageUse : public ShellTabFixture {
protected:
    LONG rows() const { return static_cast<LONG>(MUIPage_GetAttr(terminal(), MUIA_Terminal_Rows)); }
    LONG columns() const { return static_cast<LONG>(MUIPage_GetAttr(terminal(), MUIA_Terminal_Columns)); }

    // The shown rows as text, from the first to the last the gadget has.
    std::string viewText() const {
        std::string text;
        for (LONG r = 1; r <= rows(); ++r) text += screen().viewRowText(r) + "\n";
        return text;
    }

    // The lines of a file the shell writes to, once it has run every line
    // typed so far.
    std::vector<std::string> linesWritten(const std::string& file) {
        command("echo done");
        EXPECT_TRUE(waitForRowAfter("$ echo done", "done")) << screenText();
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The cursor's cell is drawn inverted: some of its pixels differ from
    // the terminal's background.
    bool cursorDrawn() {
        const sim::Picture picture = sim::Renderer().picture(window);
        const sim::Box box = inspector.box(terminal());
        const LONG bar = sim::Renderer().menuBarHeight(window);
        const LONG cellW = box.width / columns();
        const LONG cellH = box.height / rows();
        const sim::TerminalCursor at = screen().cursor();
        const LONG column = std::min(at.column, columns());
        const uint32_t background = picture.at(box.left + box.width - 2, box.top + box.height - 2 + bar) & 0xffffff;
        int differing = 0;
        for (LONG y = 0; y < cellH - 2; ++y)
            for (LONG x = 0; x < cellW - 2; ++x) {
                const LONG px = box.left + (column - 1) * cellW + x + 2;
                const LONG py = box.top + (at.row - 1) * cellH + y + 2 + bar;
                if ((picture.at(px, py) & 0xffffff) != background) ++differing;
            }
        return differing > (cellW - 2) * (cellH - 2) / 2;
    }
};

// Each name holds something bash or sh reads specially, or a character
// beyond ASCII (the page shows it in Latin-1, the shell reads UTF-8).
// Completed with Tab after its first letters and run with Return, the shell
// must receive exactly the name and run nothing else. A name with a
// character the page cannot pass intact (a control byte, a C1 control,
// beyond Latin-1, not UTF-8) arrives with a mark in its place, inert: the
// byte 0x9C of such a character would reach the shell as ESC and a
// backslash, 0x03 as an interrupt, CR as the end of the line.
struct HostileName {
    const char* name;
    const char* arrives = nullptr;  // what the shell receives; null: the name itself
};
const HostileName hostileNames[] = {
    {"k01;touch PWNED"}, {"k02&touch PWNED"}, {"k03|touch PWNED"}, {"k04$HOME"}, {"k05`touch PWNED`"},
    {"k06(1).txt"}, {"k07)x"}, {"k08it's"}, {"k09quo\"te"}, {"k10back\\slash"}, {"k11bang!x"}, {"k12star*"},
    {"k13what?"}, {"k14[ab]"}, {"#k15hash"}, {"k16 blank"}, {"k17\ttab"}, {"k19$(touch PWNED)"},
    {"caf\xc3\xa9.txt"},
    {"k20\xe2\x80\x9c$(touch PWNED)\xe2\x80\x9d.txt", "k20?$(touch PWNED)?.txt"},  // U+201C, U+201D
    {"k21\x9c$(touch PWNED)", "k21?$(touch PWNED)"},                                  // a raw 0x9C byte
    {"k22\xc2\x9c$(touch PWNED)", "k22?$(touch PWNED)"},                              // U+009C
    {"k23\xc5\x9c`touch PWNED`", "k23?`touch PWNED`"},                                // U+015C
    {"k24\xe2\x80\x9c\"; touch PWNED; \"", "k24?\"; touch PWNED; \""},
    {"k25\xc2\x9b\\$(touch PWNED)", "k25?\\$(touch PWNED)"},                        // U+009B, a backslash
    {"k26\033$(touch PWNED)", "k26^$(touch PWNED)"},
    {"k27\r$(touch PWNED)", "k27?$(touch PWNED)"},
    {"k28\003x", "k28?x"},
    {"k29\nx", "k29?x"},
    {"k30\xe9`touch PWNED`", "k30?`touch PWNED`"},  // a Latin-1 byte, no UTF-8
};

TEST_P(ShellPageUse, ACompletedNameReachesTheShellAsItIsOrInert) {
    drawer.makeDirectory("hostile");
    for (const HostileName& h : hostileNames) drawer.write(std::string("hostile/") + h.name, "");
    startShell();
    command("cd " + drawer.file("hostile"));
    for (const HostileName& h : hostileNames) {
        const std::string typed = std::string(h.name).substr(0, h.name[0] == '#' ? 4 : 3);
        ASSERT_TRUE(waitForPrompt()) << screenText();
        typeKeys("printf '%s\\n' " + typed);
        pressKey(RAWKEY_TAB);
        typeKeys(">>got\n");
        settle();
    }
    std::vector<std::string> arrives;
    for (const HostileName& h : hostileNames) arrives.push_back(h.arrives ? h.arrives : h.name);
    EXPECT_EQ(linesWritten(drawer.file("hostile/got")), arrives) << screenText();
    EXPECT_FALSE(std::filesystem::exists(drawer.file("hostile/PWNED"))) << "a name ran a command";
    EXPECT_FALSE(anyRow([](const std::string& r) { return r.rfind("> ", 0) == 0; })) << "the shell waits for more";
    command("exit");
}

// Completion reads the typed word as the shell does, quotes and
// backslashes undone: after a common prefix holding a blank or an escape,
// further Tabs cycle through the names; a backslashed blank belongs to the
// word; typed escapes longer than a name do not eat the line before it.
TEST_P(ShellPageUse, CompletionReadsTheTypedWordAsTheShellDoes) {
    for (const char* name : {"my a1", "my a2", "cq$x1", "cq$x2", "sp ace", "d ir/fi le", "zz", "zzy"})
        drawer.write(std::string("w/") + name, "");
    const struct {
        const char* typed;
        std::vector<std::string> afterTabs;  // the word after each Tab
        const char* arrives;
    } cases[] = {
        {"my", {"\"my a", "\"my a1", "\"my a2"}, "my a2"},
        {"cq", {"\"cq\\$x", "\"cq\\$x1", "\"cq\\$x2"}, "cq$x2"},
        {"sp\\ ", {"\"sp ace\""}, "sp ace"},
        {"d\\ ir/f", {"d\\ ir/\"fi le\""}, "d ir/fi le"},
        {"\\z\\z", {"zz", "zzy"}, "zzy"},
    };
    startShell();
    command("cd " + drawer.file("w"));
    const std::string start = "printf '%s\\n' >>got ";
    for (const auto& c : cases) {
        ASSERT_TRUE(waitForPrompt()) << screenText();
        typeKeys(start + c.typed);
        for (const std::string& word : c.afterTabs) {
            pressKey(RAWKEY_TAB);
            EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ " + start + word; })) << c.typed << "\n" << screenText();
        }
        typeKeys("\n");
        settle();
    }
    std::vector<std::string> arrives;
    for (const auto& c : cases) arrives.push_back(c.arrives);
    EXPECT_EQ(linesWritten(drawer.file("w/got")), arrives) << screenText();
    command("exit");
}

// A word typed on the page is Latin-1: a drawer and a name typed in part
// with letters beyond ASCII (the name in another case) complete against the
// host's UTF-8 names, and the completed line opens the file.
TEST_P(ShellPageUse, ANameTypedBeyondAsciiCompletesAndOpens) {
    drawer.write("u/d\xc3\xa9j\xc3\xa0/na\xc3\xafve.txt", "bonjour\n");
    startShell();
    command("cd " + drawer.file("u"));
    ASSERT_TRUE(waitForPrompt());
    typeKeys("cat d\xc3\xa9j\xc3\xa0/NA\xc3\x8f");  // the keys of "cat déjà/NAÏ"
    pressKey(RAWKEY_TAB);
    const std::string line = "$ cat d\xe9j\xe0/na\xefve.txt";
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == line; })) << screenText();
    typeKeys("\n");
    EXPECT_TRUE(waitForRowAfter(line, "bonjour")) << screenText();
    command("exit");
}

// A drawer whose name needs quotes: the quote the completion opened is
// closed by Return, also after more was typed.
TEST_P(ShellPageUse, AQuoteACompletionOpenedIsClosedByReturn) {
    drawer.makeDirectory("q/my dir/sub dir");
    startShell();
    command("cd " + drawer.file("q"));
    ASSERT_TRUE(waitForPrompt());
    typeKeys("cd my");
    pressKey(RAWKEY_TAB);
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ cd \"my dir/"; })) << screenText();
    typeKeys("\n");
    command("pwd");
    EXPECT_TRUE(waitForRowAfter("$ pwd", drawer.file("q/my dir"))) << screenText();
    ASSERT_TRUE(waitForPrompt());
    typeKeys("cd su");
    pressKey(RAWKEY_TAB);
    typeKeys("/.\n");
    command("pwd");
    EXPECT_TRUE(waitForRowAfter("$ pwd", drawer.file("q/my dir/sub dir"))) << screenText();
    command("exit");
}

// Space after a cycle ends it: Return then runs the line and shows its
// output at once, and Cursor Up brings the line back.
TEST_P(ShellPageUse, AfterSpaceEndsACycleOutputAndHistoryWork) {
    drawer.write("c/alpha1", "");
    drawer.write("c/alpha2", "");
    startShell();
    command("cd " + drawer.file("c"));
    ASSERT_TRUE(waitForPrompt());
    typeKeys("ls alpha");
    pressKey(RAWKEY_TAB);
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ ls alpha1"; })) << screenText();
    typeKeys(" ");
    EXPECT_FALSE(console()->cycleActive);
    typeKeys("\n");
    EXPECT_TRUE(waitForRowAfter("$ ls alpha1", "alpha1")) << screenText();
    ASSERT_TRUE(waitForPrompt());
    pressKey(RAWKEY_UP);
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ ls alpha1"; })) << screenText();
    pressKey(RAWKEY_TAB);  // a new completion: the common part of both names
    EXPECT_TRUE(pumpUntil([&] { return cursorRow() == "$ ls alpha1 alpha"; })) << screenText();
    for (int i = 0; i < 15; ++i) pressKey(RAWKEY_BACKSPACE);
    command("exit");
}

// A typed line that fills the row, or all but its last column, is followed
// by its output on the next row.
TEST_P(ShellPageUse, ALineThatFillsTheRowGivesNoBlankRow) {
    startShell();
    ASSERT_TRUE(driver.resizeTerminal(terminal(), 20, rows()));
    for (const std::string& line : {std::string("echo 1234567890abc"), std::string("echo 1234567890ab")}) {
        command(line);
        const std::string word = line.substr(5);
        EXPECT_TRUE(pumpUntil([&] {
            for (LONG r = 1; r < rows(); ++r)
                if (row(r) == "$ " + line && row(r + 1) == word) return true;
            return false;
        })) << line << "\n"
            << screenText();
    }
    command("exit");
}

// The page in its window: the prompt is in view after long output, Page Up
// shows earlier lines, and a new window size becomes the shell's size with
// the prompt still in view.
TEST_P(ShellPageUse, ThePromptStaysInViewAndPageUpShowsEarlierLines) {
    startShell();
    command("i=0; while [ $i -lt 30 ]; do i=$((i+1)); echo line$i; done");
    ASSERT_TRUE(waitForPrompt()) << screenText();
    EXPECT_EQ(screen().viewRowText(screen().cursor().row), "$") << viewText();
    EXPECT_EQ(screen().viewRowText(screen().cursor().row - 1), "line30") << viewText();
    EXPECT_TRUE(cursorDrawn()) << "the prompt's cursor is drawn inside the box";

    pressKey(RAWKEY_PAGEUP, IEQUALIFIER_RELATIVEMOUSE);
    EXPECT_GT(screen().viewOffset(), 0);
    const std::string scrolled = viewText();
    EXPECT_EQ(scrolled.find("line30"), std::string::npos) << scrolled;
    EXPECT_NE(scrolled.find("line" + std::to_string(30 - rows() + 1)), std::string::npos) << scrolled;
    const auto bar = reinterpret_cast<Object*>(MUIPage_GetAttr(terminal(), MUIA_Terminal_Scrollbar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(static_cast<LONG>(MUIPage_GetAttr(bar, MUIA_Prop_First)),
              screen().scrollbackRows() - screen().viewOffset());

    typeKeys("e");  // typing shows the newest output again
    EXPECT_EQ(screen().viewOffset(), 0);
    pressKey(RAWKEY_BACKSPACE);

    const LONG rowsBefore = rows();
    const sim::Box box = sim::Renderer().windowBox(window);
    ASSERT_TRUE(sim::Renderer().resize(window, box.width, box.height * 2 / 3));
    EXPECT_LT(rows(), rowsBefore);
    EXPECT_TRUE(cursorDrawn()) << "the prompt is in view after the resize";
    command("stty size");
    const std::string size = std::to_string(rows()) + " " + std::to_string(columns());
    EXPECT_TRUE(waitForRowAfter("$ stty size", size)) << screenText();
    command("exit");
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellPageUse, ::testing::Values("sh", "bash"), shellTabName);

}  // namespace
