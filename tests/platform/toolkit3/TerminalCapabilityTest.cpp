// The terminal gadget against the terminfo entry of the type the shell
// bridge declares (ansi with the wrap held at the last column): every
// capability's string is read from the terminfo database with tput, in the
// environment the bridge gives its shells, written to the gadget, and what
// it does is checked on the screen, the cells, the answers or the typed keys.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <libraries/mui_terminal.h>
#include <standin/dos.h>

#include "GadgetFixture.h"
#include "dos/bridge/PseudoTerminal.h"

namespace {

// The value of the variable in the shells' environment ("" when unset).
std::string declared(const std::string &variable)
{
    for (const std::string &entry : standin::bridge::shellCommand("").environment) {
        if (entry.starts_with(variable + "=")) {
            return entry.substr(variable.size() + 1);
        }
    }
    return {};
}

// The capability's string as the declared entry gives it ("" when the entry
// has none), and tput's exit status in `status` when asked (0: a boolean
// capability is there).
std::string capability(const std::string &name, const std::vector<std::string> &args = {}, int *status = nullptr)
{
    std::string line = "TERMINFO_DIRS='" + declared("TERMINFO_DIRS") + "' tput -T " + declared("TERM") + " " + name;
    for (const std::string &a : args) {
        line += " " + a;
    }
    line += " 2>/dev/null";
    std::string out;
    if (FILE *pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        const int result = pclose(pipe);
        if (status) {
            *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        }
    }
    return out;
}

bool haveTput()
{
    return !capability("cup", {"0", "0"}).empty();
}

class TerminalCapability : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        // The built program's drawer, which holds the declared entry.
        previousProgramDirectory = standin::programDirectory();
        standin::setProgramDirectory(QUILLMERE_PROGRAM_DIR);
        if (!haveTput()) {
            GTEST_SKIP() << "tput or the declared entry is missing";
        }
        terminal = MUI_NewObject(MUIC_PowerTerm, MUIA_Terminal_Setting24, 1, MUIA_Terminal_Mode, 4, MUIA_Terminal_Cooked,
                                 1, MUIA_Terminal_SettingA3, 0);
        ASSERT_NE(terminal, nullptr);
        open({terminal});
        ASSERT_TRUE(driver.resizeTerminal(terminal, 10, 4));
    }
    void TearDown() override
    {
        standin::setProgramDirectory(previousProgramDirectory);
        GadgetTest::TearDown();
    }

    void write(const std::string &bytes)
    {
        EXPECT_EQ(DoMethod(terminal, MUIM_Terminal_Write, bytes.data(), bytes.size()), bytes.size());
    }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (LONG r = 1; r <= 4; ++r) {
            out.push_back(inspector.terminal(terminal).rowText(r));
        }
        return out;
    }

    std::string typed() const { return text(terminal, MUIA_Terminal_InputBuffer); }

    Object *terminal = nullptr;
    std::string previousProgramDirectory;
};

struct MoveCase {
    const char *cap;
    std::vector<std::string> args;
    const char *before;  // written first (plain text and CR LF)
    const char *after;   // written after the capability
    std::vector<std::string> rows;
    LONG column;
    LONG row;
    LONG scrollback = 0;
};

class TerminalCapabilityMoves : public TerminalCapability, public ::testing::WithParamInterface<MoveCase> {};

// "abcd" on four rows, the cursor at row 2, column 2.
#define FOUR_ROWS "a\r\nb\r\nc\r\nd\033[2;2H"
// "abcdefgh", the cursor on "c".
#define ON_C "abcdefgh\b\b\b\b\b\b"

TEST_P(TerminalCapabilityMoves, DoesWhatTheEntryPromises)
{
    const MoveCase &c = GetParam();
    const std::string bytes = capability(c.cap, c.args);
    ASSERT_FALSE(bytes.empty()) << c.cap << " is not in the entry";
    write(c.before);
    write(bytes);
    write(c.after);
    EXPECT_EQ(rows(), c.rows);
    const sim::TerminalCursor cursor = inspector.terminal(terminal).cursor();
    EXPECT_EQ(cursor.column, c.column);
    EXPECT_EQ(cursor.row, c.row);
    EXPECT_EQ(inspector.terminal(terminal).scrollbackRows(), c.scrollback);
}

const MoveCase moveCases[] = {
    {"cup", {"2", "3"}, "", "X", {"", "", "   X", ""}, 5, 3},
    {"home", {}, "abc\r\ndef", "X", {"Xbc", "def", "", ""}, 2, 1},
    {"hpa", {"4"}, "abcdefgh\r\nx", "X", {"abcdefgh", "x   X", "", ""}, 6, 2},
    {"vpa", {"2"}, "ab", "X", {"ab", "", "  X", ""}, 4, 3},
    {"cr", {}, "abc", "X", {"Xbc", "", "", ""}, 2, 1},
    {"cub1", {}, "abc", "X", {"abX", "", "", ""}, 4, 1},
    {"cub", {"2"}, "abc", "X", {"aXc", "", "", ""}, 3, 1},
    {"cuf1", {}, "abc\r", "X", {"aXc", "", "", ""}, 3, 1},
    {"cuf", {"3"}, "", "X", {"   X", "", "", ""}, 5, 1},
    {"cud1", {}, "a", "X", {"a", " X", "", ""}, 3, 2},
    {"cud", {"2"}, "a", "X", {"a", "", " X", ""}, 3, 3},
    {"cuu1", {}, "\r\n\r\na", "X", {"", " X", "a", ""}, 3, 2},
    {"cuu", {"2"}, "\r\n\r\na", "X", {" X", "", "a", ""}, 3, 1},
    // The gadget's line feed also returns the carriage.
    {"ind", {}, "a\r\nb\r\nc\r\nd", "X", {"b", "c", "d", "X"}, 2, 4, 1},
    {"nel", {}, "a\r\nb\r\nc\r\nd", "X", {"b", "c", "d", "X"}, 2, 4, 1},
    {"indn", {"2"}, FOUR_ROWS, "", {"c", "d", "", ""}, 2, 2, 2},
    {"rin", {"2"}, FOUR_ROWS, "", {"", "", "a", "b"}, 2, 2},
    {"il1", {}, FOUR_ROWS, "", {"a", "", "b", "c"}, 1, 2},
    {"il", {"2"}, FOUR_ROWS, "", {"a", "", "", "b"}, 1, 2},
    {"dl1", {}, FOUR_ROWS, "", {"a", "c", "d", ""}, 1, 2},
    {"dl", {"2"}, FOUR_ROWS, "", {"a", "d", "", ""}, 1, 2},
    {"dch1", {}, ON_C, "", {"abdefgh", "", "", ""}, 3, 1},
    {"dch", {"3"}, ON_C, "", {"abfgh", "", "", ""}, 3, 1},
    {"ich", {"2"}, ON_C, "", {"ab  cdefgh", "", "", ""}, 3, 1},
    {"ich", {"3"}, ON_C, "X", {"abX  cdefg", "", "", ""}, 4, 1},
    {"ech", {"3"}, ON_C, "", {"ab   fgh", "", "", ""}, 3, 1},
    {"el", {}, ON_C, "", {"ab", "", "", ""}, 3, 1},
    {"el1", {}, ON_C, "", {"   defgh", "", "", ""}, 3, 1},
    {"ed", {}, "a\r\nbcd\r\nc\033[2;2H", "", {"a", "b", "", ""}, 2, 2},
    {"clear", {}, "a\r\nb", "X", {"X", "", "", ""}, 2, 1},
    {"ht", {}, "ab", "X", {"ab      X", "", "", ""}, 10, 1},
    {"cbt", {}, "abcdefghi", "X", {"abcdefghX", "", "", ""}, 10, 1},
    {"cbt", {}, "abcdefg", "X", {"Xbcdefg", "", "", ""}, 2, 1},
    {"hts", {}, "abc", "\r\tX", {"abcX", "", "", ""}, 5, 1},
    {"tbc", {}, "", "\tX", {"         X", "", "", ""}, 11, 1},
    {"rep", {"120", "3"}, "a", "", {"axxx", "", "", ""}, 5, 1},
    {"bel", {}, "a", "b", {"ab", "", "", ""}, 3, 1},
    // am: the last column wraps onto the next row.
    {"s0ds", {}, "0123456789", "X", {"0123456789", "X", "", ""}, 2, 2},
    {"s1ds", {}, "a", "b", {"ab", "", "", ""}, 3, 1},
    {"s2ds", {}, "a", "b", {"ab", "", "", ""}, 3, 1},
    {"s3ds", {}, "a", "b", {"ab", "", "", ""}, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Ansi, TerminalCapabilityMoves, ::testing::ValuesIn(moveCases),
                         [](const ::testing::TestParamInfo<MoveCase> &info) {
                             std::string name = info.param.cap;
                             for (const std::string &a : info.param.args) {
                                 name += "_" + a;
                             }
                             return name + "_" + std::to_string(info.index);
                         });

// xenl: a full row holds the wrap, so the line feed after it moves one row.
TEST_F(TerminalCapability, AFullRowHoldsTheWrapAsTheEntryPromises)
{
    int status = -1;
    capability("xenl", {}, &status);
    EXPECT_EQ(status, 0) << "the entry does not promise the held wrap";
    write("0123456789\r\nX");
    EXPECT_EQ(rows(), (std::vector<std::string>{"0123456789", "X", "", ""}));
}

// Tab stops every it#8 columns from the start.
TEST_F(TerminalCapability, TabStopsAreEveryInitialTabColumns)
{
    ASSERT_TRUE(driver.resizeTerminal(terminal, 30, 4));
    const long every = std::stol(capability("it"));
    write("\t" + capability("ht") + "X");
    EXPECT_EQ(inspector.terminal(terminal).cursor().column, 2 * every + 2);
}

// The renditions the entry's attribute strings promise, on the cell written
// after them, and sgr0 taking them back.
TEST_F(TerminalCapability, AttributesSetTheCellsPen)
{
    struct Case {
        const char *cap;
        std::vector<std::string> args;
        bool (*shows)(const sim::TerminalCell &);
    };
    const Case cases[] = {
        {"bold", {}, [](const sim::TerminalCell &c) { return c.bold; }},
        {"smul", {}, [](const sim::TerminalCell &c) { return c.underline; }},
        {"rev", {}, [](const sim::TerminalCell &c) { return c.inverse; }},
        {"smso", {}, [](const sim::TerminalCell &c) { return c.inverse; }},
        {"blink", {}, [](const sim::TerminalCell &c) { return c.blink; }},
        {"invis", {}, [](const sim::TerminalCell &c) { return c.invisible; }},
        {"setaf", {"3"}, [](const sim::TerminalCell &c) { return c.fg == 3; }},
        {"setab", {"5"}, [](const sim::TerminalCell &c) { return c.bg == 5; }},
        // sgr: standout, underline, reverse, blink, bold, invisible.
        {"sgr", {"1", "1", "0", "1", "0", "1", "0", "0", "0"},
         [](const sim::TerminalCell &c) { return c.inverse && c.underline && c.blink && c.bold && !c.invisible; }},
        {"sgr", {"0", "0", "0", "0", "0", "0", "1", "0", "0"},
         [](const sim::TerminalCell &c) { return c.invisible && !c.inverse; }},
    };
    const std::string sgr0 = capability("sgr0");
    const std::string op = capability("op");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cap);
        write("\r" + capability(c.cap, c.args) + "A" + sgr0 + op + "B");
        EXPECT_TRUE(c.shows(inspector.terminal(terminal).cell(1, 1)));
        EXPECT_TRUE(inspector.terminal(terminal).cell(1, 1).ch == 'A');
        const sim::TerminalCell plain = inspector.terminal(terminal).cell(2, 1);
        EXPECT_TRUE(!plain.bold && !plain.underline && !plain.inverse && !plain.blink && !plain.invisible &&
                    plain.fg == -1 && plain.bg == -1);
    }
    // rmso and rmul end their own rendition.
    write("\r" + capability("smso") + capability("rmso") + "C" + capability("smul") + capability("rmul") + "D");
    EXPECT_FALSE(inspector.terminal(terminal).cell(1, 1).inverse);
    EXPECT_FALSE(inspector.terminal(terminal).cell(2, 1).underline);
    // op: the default colours again.
    write("\r" + capability("setaf", {"1"}) + capability("setab", {"2"}) + capability("op") + "E");
    EXPECT_EQ(inspector.terminal(terminal).cell(1, 1).fg, -1);
    EXPECT_EQ(inspector.terminal(terminal).cell(1, 1).bg, -1);
}

// Every line-drawing character of acsc, in the alternate set, is one cell
// (also those given as control bytes) and draws a line where the entry's
// character is a line, a corner or a crossing; rmacs and smpch/rmpch
// switch the set.
TEST_F(TerminalCapability, TheAlternateCharacterSetDrawsEveryAcscCharacter)
{
    ASSERT_TRUE(driver.resizeTerminal(terminal, 80, 4));
    const std::string acsc = capability("acsc");
    ASSERT_FALSE(acsc.empty());
    ASSERT_EQ(acsc.size() % 2, 0u);
    const std::string lineKinds = "jklmnqtuvwx";
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const char vt = acsc[i];
        SCOPED_TRACE(std::string("acsc ") + vt);
        write("\r" + capability("smacs") + acsc[i + 1] + capability("rmacs") + "z");
        EXPECT_EQ(inspector.terminal(terminal).cursor().column, 3);
        const unsigned char shown = inspector.terminal(terminal).cell(1, 1).ch;
        EXPECT_GE(shown, 0x20);
        if (lineKinds.find(vt) != std::string::npos) {
            EXPECT_NE(std::string("+-|").find(static_cast<char>(shown)), std::string::npos) << shown;
        }
        EXPECT_EQ(inspector.terminal(terminal).cell(2, 1).ch, 'z');
    }
    write("\r" + capability("smpch") + "\xc4" + capability("rmpch") + "\xc4");
    EXPECT_EQ(inspector.terminal(terminal).rowText(1).substr(0, 2), "-\xc4");
}

// u7 asks where the cursor is; the answer (u6) comes back as typed.
TEST_F(TerminalCapability, ReportsComeBackAsTyped)
{
    write(capability("cup", {"2", "3"}) + capability("u7"));
    // u6 has no %p: tput's parameters come off its stack last first.
    EXPECT_EQ(typed(), capability("u6", {"3", "2"}));
    DoMethod(terminal, MUIM_Terminal_TakeInput);
    write(capability("u9"));
    // u8: ESC [ ? then digits and semicolons, then c.
    EXPECT_TRUE(std::regex_match(typed(), std::regex("\x1b\\[\\?[;0-9]*c"))) << typed();
}

// The keys the entry names send its strings.
TEST_F(TerminalCapability, KeysSendTheEntrysStrings)
{
    DoMethod(window, MUIM_Set, MUIA_Window_ActiveObject, terminal);
    const struct {
        const char *cap;
        UWORD code;
        UWORD qualifier;
    } keys[] = {
        {"kcuu1", RAWKEY_UP, 0},
        {"kcud1", RAWKEY_DOWN, 0},
        {"kcuf1", RAWKEY_RIGHT, 0},
        {"kcub1", RAWKEY_LEFT, 0},
        {"kbs", RAWKEY_BACKSPACE, 0},
        {"kcbt", RAWKEY_TAB, IEQUALIFIER_LSHIFT},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.cap);
        DoMethod(terminal, MUIM_Terminal_TakeInput);
        ASSERT_TRUE(driver.key(window, k.code, k.qualifier));
        EXPECT_EQ(typed(), capability(k.cap));
    }
}

}  // namespace
