/*
 * Drives a terminal gadget in an open window and checks its screen, scrollback, attributes and
 * notifications. Output goes in through write(), which sends MUIM_Terminal_Write, and is read back
 * through the inspector's view, which follows the gadget's current state and so can be kept across
 * later writes and resizes. User actions such as typing, clicking and resizing come from the
 * driver. Each test starts with a new gadget of 80 by 24 cells, and rows and columns count from 1.
 * Many expected values depend on the screen size and on the writes before them, so the order of
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <libraries/mui_terminal.h>
#include <standin/renderer.h>

#include "GadgetFixture.h"

namespace {

// Opens a window with a single terminal for each test. An assertion that fails in SetUp keeps the
// test body from running, so the tests use the terminal without checking it.
class TerminalTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        terminal = MUI_NewObject(MUIC_PowerTerm, MUIA_Terminal_Setting24, 1, MUIA_Terminal_Mode, 4, MUIA_Terminal_Cooked,
                                 1, MUIA_Terminal_SettingA3, 0);
        ASSERT_NE(terminal, nullptr);
        open({terminal});
    }

    // Passes the length along with the bytes and expects the gadget to report that it took them
    // all; an empty write must return 0.
    void write(const std::string &bytes)
    {
        EXPECT_EQ(DoMethod(terminal, MUIM_Terminal_Write, bytes.data(), bytes.size()), bytes.size());
    }

    // Asks the gadget for its row count on each call, so it also fits after a resize. Blanks at
    // the end of a row do not show in the text: a row holding "abc" on a 10-column screen reads
    // "abc".
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        const LONG count = getLong(terminal, MUIA_Terminal_Rows);
        for (LONG r = 1; r <= count; ++r) {
            out.push_back(inspector.terminal(terminal).rowText(r));
        }
        return out;
    }

    Object *terminal = nullptr;
};

TEST_F(TerminalTest, StartsWithItsCreationSettingsAndTheDefaultSize)
{
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Mode), 4);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Cooked), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Setting24), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Columns), 80);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Rows), 24);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CursorColumn), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CursorRow), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CellWidth), 0);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CellHeight), 0);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 0);
    // The buffer pointer must be valid even while no byte has been typed, so a program can read it
    // without checking the count first.
    ASSERT_NE(get(terminal, MUIA_Terminal_InputBuffer), 0u);

    // Unlike the size and the cursor below, these settings can be changed after creation.
    SetAttrs(terminal, MUIA_Terminal_ModeSetting2B, 1, MUIA_Terminal_ModeSetting28, 1, MUIA_Terminal_Mode, 2,
             MUIA_Terminal_Cooked, 0);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_ModeSetting2B), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_ModeSetting28), 1);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Mode), 2);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Cooked), 0);

    // The size and the cursor belong to the gadget: a program's set is ignored.
    SetAttrs(terminal, MUIA_Terminal_Columns, 40, MUIA_Terminal_CursorRow, 5);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_Columns), 80);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CursorRow), 1);
}

// One row of the output table. The expected column may be 11 on the 10-column screen: that is how
// a wrap still pending is read. The scrollback comes last so that cases which scroll nothing out
// can leave it away.
struct OutputCase {
    const char *name;
    // Cutting the bytes into several writes tests that the parser keeps an unfinished sequence
    // from one write to the next.
    std::vector<std::string> writes;  // one write each, on a 10 x 3 screen
    std::vector<std::string> rows;
    LONG column;
    LONG row;
    LONG scrollback = 0;
};

class TerminalOutput : public TerminalTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(TerminalOutput, ShowsTheWrittenBytes)
{
    const OutputCase &c = GetParam();
    // The resize must come before the writes, since wrapping, clamping and scrolling in the table
    // count on 10 by 3 cells.
    ASSERT_TRUE(driver.resizeTerminal(terminal, 10, 3));
    for (const std::string &bytes : c.writes) {
        write(bytes);
    }
    EXPECT_EQ(rows(), c.rows);
    const sim::TerminalCursor cursor = inspector.terminal(terminal).cursor();
    EXPECT_EQ(cursor.column, c.column);
    EXPECT_EQ(cursor.row, c.row);
    // The cursor is checked twice: in the inspector's view above and here in the attributes a
    // program reads.
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CursorColumn), c.column);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_CursorRow), c.row);
    EXPECT_EQ(inspector.terminal(terminal).scrollbackRows(), c.scrollback);
}

// A line feed also returns to column 1, so "ab\ncd" gives two rows that both start at the left.
// Some literals are cut after a hex escape because the compiler would take a following hex digit
// into it, as in "\x1f" "b". Example for the cursor moves: from column 5, row 3, two up gives row
// 1, one down row 2, three right column 8 and one left column 7, so the case expects 7, 2.
const OutputCase outputCases[] = {
    {"Text", {"abc"}, {"abc", "", ""}, 4, 1},
    // Writing the last column leaves a wrap pending: the cursor reads one
    // column beyond until the next character, a line feed or a move.
    {"WritingTheLastColumnLeavesTheWrapPending", {"0123456789"}, {"0123456789", "", ""}, 11, 1},
    {"TheNextCharacterGoesOnTheNextRow", {"0123456789X"}, {"0123456789", "X", ""}, 2, 2},
    {"ALineFeedAfterAFullRowGivesNoBlankRow", {"0123456789", "\nX"}, {"0123456789", "X", ""}, 2, 2},
    {"CarriageReturnEndsAPendingWrap", {"0123456789\rX"}, {"X123456789", "", ""}, 2, 1},
    {"BackspaceFromAPendingWrapStaysOnTheLastColumn", {"0123456789\bX"}, {"012345678X", "", ""}, 11, 1},
    {"CursorPositionEndsAPendingWrap", {"0123456789\033[1;1HX"}, {"X123456789", "", ""}, 2, 1},
    {"AFullBottomRowScrollsOnlyWithTheNextCharacter", {"a\nb\n0123456789", "Z"}, {"b", "0123456789", "Z"}, 2, 3, 1},
    {"LineFeedStartsTheNextRow", {"ab\ncd"}, {"ab", "cd", ""}, 3, 2},
    {"LineFeedAtTheBottomScrolls", {"a\nb\nc\nd"}, {"b", "c", "d"}, 2, 3, 1},
    {"TheBottomRightCellDoesNotScroll", {"\033[3;10HZ"}, {"", "", "         Z"}, 11, 3},
    {"CarriageReturn", {"abc\rX"}, {"Xbc", "", ""}, 2, 1},
    {"BackspaceMovesLeftWithoutErasing", {"abc\b\bX"}, {"aXc", "", ""}, 3, 1},
    {"BackspaceStopsAtColumnOne", {"\b\bX"}, {"X", "", ""}, 2, 1},
    {"TabGoesToColumnNine", {"a\tb"}, {"a       b", "", ""}, 10, 1},
    {"TabStopsAtTheLastColumn", {"\033[1;9H\tX"}, {"         X", "", ""}, 11, 1},
    {"BelDelAndOtherControlBytesAreIgnored", {"a\x07\x7f\x01\x0e\x1f" "b"}, {"ab", "", ""}, 3, 1},
    {"TheByte9bIsACharacterNotACsi", {"a\x9b" "2J"}, {"a\x9b" "2J", "", ""}, 5, 1},
    {"CursorPositionFromOne", {"\033[2;4HX"}, {"", "   X", ""}, 5, 2},
    {"CursorPositionDefaultsAndF", {"abc\033[H", "\033[;2fY"}, {"aYc", "", ""}, 3, 1},
    {"CursorPositionIsClamped", {"\033[99;99H"}, {"", "", ""}, 10, 3},
    {"CursorPositionZeroIsOne", {"\033[2;2H\033[0;0HX"}, {"X", "", ""}, 2, 1},
    {"CursorUpDownRightLeft", {"\033[3;5H\033[2A", "\033[B\033[3C\033[D"}, {"", "", ""}, 7, 2},
    {"CursorMovesStopAtTheEdges", {"\033[9A\033[20C"}, {"", "", ""}, 10, 1},
    {"EraseToTheEndOfTheRow", {"abcdef\033[1;3H\033[K"}, {"ab", "", ""}, 3, 1},
    {"EraseToTheCursor", {"abcdef\033[1;3H\033[1K"}, {"   def", "", ""}, 3, 1},
    {"EraseTheRow", {"abcdef\033[2K"}, {"", "", ""}, 7, 1},
    {"EraseBelow", {"a\nbcd\nc\033[2;2H\033[J"}, {"a", "b", ""}, 2, 2},
    {"EraseAbove", {"a\nbcd\nc\033[2;2H\033[1J"}, {"", "  d", "c"}, 2, 2},
    {"EraseTheScreenKeepsTheCursor", {"a\nb\nc\033[2J"}, {"", "", ""}, 2, 3},
    {"ASequenceSplitBetweenWrites", {"\033", "[2", ";3H", "X"}, {"", "  X", ""}, 4, 2},
    // A string not ended by BEL or ESC "\\" ends at the next ESC, which
    // starts its own sequence; CAN and SUB abort it.
    {"AnyEscEndsAString", {"\033]0;title\033[2;3HX"}, {"", "  X", ""}, 4, 2},
    {"AnEscEndingAStringMayComeInTheNextWrite", {"\033]0;ti", "tle\033", "[2;3HX"}, {"", "  X", ""}, 4, 2},
    {"CanAndSubAbortAString", {"\033]0;t\x18" "A\033Pq\x1a" "B\033_x\x18" "C"}, {"ABC", "", ""}, 4, 1},
    {"CanAbortsAControlSequence", {"\033[2\x18" "J"}, {"J", "", ""}, 2, 1},
    {"UnknownSequencesAreParsedAndIgnored",
     {"\033[?25lA\033]0;title\x07" "B\033(BC\033[5nD\0337E\033[1;2;3zF\033P1$q\033\\G"},
     {"ABCDEFG", "", ""},
     8,
     1},
};

// The case name becomes part of the test name, so it must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, TerminalOutput, ::testing::ValuesIn(outputCases),
                         [](const ::testing::TestParamInfo<OutputCase> &info) { return info.param.name; });

TEST_F(TerminalTest, SelectGraphicRenditionSetsTheCellsPen)
{
    // Codes 30 to 37 and 40 to 47 select colours 0 to 7, so 31 and 44 give foreground 1 and
    // background 4; 39 and 49 return to the default, which reads as -1. The pen carries over from
    // letter to letter until a code changes it. The blank before H takes column 8, which puts H in
    // column 9.
    write("\033[1;4;31;44mA\033[0mB\033[7mC\033[27;22mD\033[33mE\033[39;49mF\033[1;46mG\033[m H");
    const sim::TerminalView view = inspector.terminal(terminal);
    const sim::TerminalCell a = view.cell(1, 1);
    EXPECT_EQ(a.ch, 'A');
    EXPECT_TRUE(a.bold);
    EXPECT_TRUE(a.underline);
    EXPECT_EQ(a.fg, 1);
    EXPECT_EQ(a.bg, 4);
    const sim::TerminalCell b = view.cell(2, 1);
    EXPECT_FALSE(b.bold || b.underline || b.inverse);
    EXPECT_EQ(b.fg, -1);
    EXPECT_EQ(b.bg, -1);
    EXPECT_TRUE(view.cell(3, 1).inverse);
    EXPECT_FALSE(view.cell(4, 1).inverse);
    EXPECT_EQ(view.cell(5, 1).fg, 3);
    EXPECT_EQ(view.cell(6, 1).fg, -1);
    EXPECT_EQ(view.cell(7, 1).bg, 6);
    EXPECT_TRUE(view.cell(7, 1).bold);
    EXPECT_FALSE(view.cell(9, 1).bold) << "an empty parameter list resets";
}

TEST_F(TerminalTest, EveryWriteIsLoggedAndOwnMethodsAreAccepted)
{
    write("ab");
    write("");
    write("\033[K");
    // An empty write gets its own entry in the log but adds nothing to the joined text.
    EXPECT_EQ(inspector.terminal(terminal).writeLog(), (std::vector<std::string>{"ab", "", "\033[K"}));
    EXPECT_EQ(inspector.terminal(terminal).written(), "ab\033[K");

    EXPECT_EQ(DoMethod(terminal, MUIM_Terminal_Method0A), 0u);
    EXPECT_EQ(DoMethod(terminal, MUIM_Terminal_Method1A, 7), 0u);
    // Only the method ids are recorded, in the order of the calls; the argument 7 and the writes
    // before do not appear here.
    EXPECT_EQ(inspector.terminal(terminal).methodLog(),
              (std::vector<ULONG>{MUIM_Terminal_Method0A, MUIM_Terminal_Method1A}));
}

TEST_F(TerminalTest, ResizeNotifiesColumnsAndRowsAndKeepsTheCursorRow)
{
    Recorder columns;
    Recorder rowsSeen;
    watch(terminal, MUIA_Terminal_Columns, columns);
    watch(terminal, MUIA_Terminal_Rows, rowsSeen);
    // Puts the cursor on row 20 behind six letters, so a screen of 10 rows has to move lines out
    // to keep it visible.
    write("\033[20;1Hprompt");

    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 24));
    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 10));
    ASSERT_TRUE(driver.resizeTerminal(terminal, 4, 10));
    // The first resize changes only the columns, the second only the rows and the third only the
    // columns again, so there are two notifications for columns and one for rows.
    EXPECT_EQ(columns.values, (std::vector<LONG>{100, 4})) << "only changes notify";
    EXPECT_EQ(rowsSeen.values, (std::vector<LONG>{10}));

    // The rows above the cursor went to the scrollback; the narrowed row
    // wraps onto the next, the cursor stays behind its text.
    EXPECT_EQ(inspector.terminal(terminal).rowText(9), "prom");
    EXPECT_EQ(inspector.terminal(terminal).rowText(10), "pt");
    EXPECT_EQ(inspector.terminal(terminal).cursor().column, 3);
    EXPECT_EQ(inspector.terminal(terminal).cursor().row, 10);
    // Going from 24 to 10 rows moves 10 lines out, which brings the cursor from row 20 to row 10.
    // At 4 columns "prompt" needs a second row, and that moves out one more.
    EXPECT_EQ(inspector.terminal(terminal).scrollbackRows(), 11);

    // A size of zero columns is refused, and so is an object that is not a terminal.
    EXPECT_FALSE(driver.resizeTerminal(terminal, 0, 10));
    EXPECT_FALSE(driver.resizeTerminal(root, 80, 24));
}

// Narrowing the gadget wraps its lines anew and widening it joins them
// again, on the screen and in the scrollback: no text is lost.
TEST_F(TerminalTest, LinesKeepTheirTextThroughANarrowerSize)
{
    // 62 characters fit on one row of 80 columns but need two rows of 40, holding 40 and 22
    // characters.
    std::string line;
    for (int i = 0; i < 62; ++i) {
        line += static_cast<char>('a' + i % 26);
    }
    write(line + "\r\n" + line + "\r\n$ ");
    ASSERT_TRUE(driver.resizeTerminal(terminal, 40, 24));
    sim::TerminalView view = inspector.terminal(terminal);
    EXPECT_EQ(view.rowText(1), line.substr(0, 40));
    EXPECT_EQ(view.rowText(2), line.substr(40));
    // The two lines take two rows each, so the prompt moves from row 3 to row 5 and the cursor
    // goes with it.
    EXPECT_EQ(view.rowText(5), "$");
    EXPECT_EQ(view.cursor().column, 3);
    EXPECT_EQ(view.cursor().row, 5);
    ASSERT_TRUE(driver.resizeTerminal(terminal, 80, 24));
    // The view was taken before this resize and is read again without a new one. Joined again, the
    // lines take one row each and the prompt is back on row 3.
    EXPECT_EQ(view.rowText(1), line);
    EXPECT_EQ(view.rowText(2), line);
    EXPECT_EQ(view.rowText(3), "$");
    EXPECT_EQ(view.cursor().column, 3);
    EXPECT_EQ(view.cursor().row, 3);

    // The same with the lines gone into the scrollback.
    for (int i = 0; i < 30; ++i) {
        // From row 3 of 24, thirty line feeds scroll nine rows out, which takes both lines and the
        // old prompt off the screen.
        write("\r\n");
    }
    write("$ ");
    ASSERT_TRUE(driver.resizeTerminal(terminal, 40, 24));
    ASSERT_TRUE(driver.resizeTerminal(terminal, 80, 24));
    const LONG back = view.scrollbackRows();
    // Together with the loop this scrolls up once more than the scrollback has rows, so the view
    // ends at the oldest row whatever the exact count is after the two resizes.
    DoMethod(terminal, MUIM_Terminal_Scroll, -1, 0);
    for (LONG i = 0; i < back; ++i) {
        DoMethod(terminal, MUIM_Terminal_Scroll, -1, 0);
    }
    ASSERT_EQ(view.viewOffset(), back);
    EXPECT_EQ(view.viewRowText(1), line);
    EXPECT_EQ(view.viewRowText(2), line);
    EXPECT_EQ(view.viewRowText(3), "$");
}

// Hook function that reads the clicked row at the moment the column notifies and appends it to the
// vector in h_Data. Reading it after the click would not show which of the two was set first.
IPTR recordClickRow(struct Hook *hook, APTR object, APTR)
{
    IPTR row = 0;
    GetAttr(MUIA_Terminal_ClickRow, static_cast<Object *>(object), &row);
    static_cast<std::vector<LONG> *>(hook->h_Data)->push_back(static_cast<LONG>(row));
    return 0;
}

TEST_F(TerminalTest, ClickSetsTheRowFirstAndNotifiesTheColumnOnEveryClick)
{
    Recorder clicks;
    watch(terminal, MUIA_Terminal_ClickColumn, clicks);
    std::vector<LONG> rowsAtClick;
    struct Hook rowHook {{}, HookEntry, recordClickRow, &rowsAtClick};
    // The 2 is the number of values that follow it, the method and the hook. The hook and its
    // vector are locals, so they must stay alive while clicks are sent.
    DoMethod(terminal, MUIM_Notify, MUIA_Terminal_ClickColumn, MUIV_EveryTime, terminal, 2, MUIM_CallHook, &rowHook);

    ASSERT_TRUE(driver.clickTerminal(terminal, 5, 3));
    ASSERT_TRUE(driver.clickTerminal(terminal, 5, 3));
    // The bottom right cell is the last valid one: column 81 and row 0 below are refused and must
    // not notify.
    ASSERT_TRUE(driver.clickTerminal(terminal, 80, 24));
    EXPECT_EQ(clicks.values, (std::vector<LONG>{5, 5, 80})) << "every click notifies, also on the same cell";
    EXPECT_EQ(rowsAtClick, (std::vector<LONG>{3, 3, 24})) << "the row is set before the column notifies";

    EXPECT_FALSE(driver.clickTerminal(terminal, 81, 1));
    EXPECT_FALSE(driver.clickTerminal(terminal, 1, 0));
    EXPECT_EQ(clicks.values.size(), 3u);
}

TEST_F(TerminalTest, TypedBytesAreCountedUntilTaken)
{
    Recorder counts;
    watch(terminal, MUIA_Terminal_InputCount, counts);
    ASSERT_TRUE(driver.typeTerminal(terminal, "ls"));
    ASSERT_TRUE(driver.typeTerminal(terminal, "\r"));
    // The count is the total of bytes waiting, not the size of the last input: "ls" gives 2 and
    // the carriage return makes it 3. After the bytes are taken it starts again, so "x" notifies
    // 1.
    EXPECT_EQ(counts.values, (std::vector<LONG>{2, 3}));
    EXPECT_EQ(text(terminal, MUIA_Terminal_InputBuffer), "ls\r");

    EXPECT_EQ(DoMethod(terminal, MUIM_Terminal_TakeInput), 0u);
    EXPECT_EQ(getLong(terminal, MUIA_Terminal_InputCount), 0);
    EXPECT_EQ(counts.values.size(), 2u) << "taking the bytes does not notify";

    ASSERT_TRUE(driver.typeTerminal(terminal, "x"));
    EXPECT_EQ(text(terminal, MUIA_Terminal_InputBuffer), "x");
    EXPECT_EQ(counts.values, (std::vector<LONG>{2, 3, 1}));
}

TEST_F(TerminalTest, ScrollMovesTheViewWithinTheScrollback)
{
    for (int i = 0; i < 30; ++i) {
        // The first 23 line feeds bring the cursor to row 24, and the other 7 scroll one row each
        // into the scrollback.
        write("line\n");
    }
    const sim::TerminalView view = inspector.terminal(terminal);
    ASSERT_EQ(view.scrollbackRows(), 7);
    // A negative amount moves towards older lines. The offset counts rows up from the newest
    // position, so it goes from 1 to 7 at most and back to 0, where a further page down changes
    // nothing.
    DoMethod(terminal, MUIM_Terminal_Scroll, -1, MUIV_Terminal_Scroll_Line);
    EXPECT_EQ(view.viewOffset(), 1);
    DoMethod(terminal, MUIM_Terminal_Scroll, -1, MUIV_Terminal_Scroll_Page);
    EXPECT_EQ(view.viewOffset(), 7) << "clamped to the scrollback";
    DoMethod(terminal, MUIM_Terminal_Scroll, 1, MUIV_Terminal_Scroll_Line);
    EXPECT_EQ(view.viewOffset(), 6);
    DoMethod(terminal, MUIM_Terminal_Scroll, 0, MUIV_Terminal_Scroll_Newest);
    EXPECT_EQ(view.viewOffset(), 0);
    DoMethod(terminal, MUIM_Terminal_Scroll, 1, MUIV_Terminal_Scroll_Page);
    EXPECT_EQ(view.viewOffset(), 0);
}

// The view shows the lines above the screen while scrolled back, keeps
// showing them while output goes on, and the page's scroll bar follows the
// view and moves it.
TEST_F(TerminalTest, TheViewShowsTheScrollbackAndTheScrollBarFollowsAndDrivesIt)
{
    // The bar is not put into the window, so the test still owns it and has to dispose of it at
    // the end.
    Object *bar = MUI_NewObject(MUIC_Scrollbar, TAG_DONE);
    SetAttrs(terminal, MUIA_Terminal_Scrollbar, bar, TAG_DONE);
    ASSERT_TRUE(driver.resizeTerminal(terminal, 10, 3));
    for (int i = 1; i <= 8; ++i) {
        // The last line has no line feed, since that would scroll once more and leave an empty row
        // at the bottom. Eight lines on three rows leave five in the scrollback.
        write("line" + std::to_string(i) + (i < 8 ? "\n" : ""));
    }
    const sim::TerminalView view = inspector.terminal(terminal);
    ASSERT_EQ(view.scrollbackRows(), 5);
    EXPECT_EQ(view.viewRowText(3), "line8");
    EXPECT_EQ(getLong(bar, MUIA_Prop_Entries), 8);
    EXPECT_EQ(getLong(bar, MUIA_Prop_Visible), 3);
    // The bar's first entry is the scrollback minus the view's offset: 5 at the newest position,
    // and 2 after the page of three rows scrolled below.
    EXPECT_EQ(getLong(bar, MUIA_Prop_First), 5);

    DoMethod(terminal, MUIM_Terminal_Scroll, -1, MUIV_Terminal_Scroll_Page);
    EXPECT_EQ(view.viewRowText(1), "line3");
    EXPECT_EQ(view.viewRowText(3), "line5");
    EXPECT_EQ(view.rowText(3), "line8") << "the screen itself is unchanged";
    EXPECT_EQ(getLong(bar, MUIA_Prop_First), 2);

    // The new line makes the scrollback 6, so the offset has to grow from 3 to 4 for the same
    // lines to stay in view.
    write("\nline9");
    EXPECT_EQ(view.viewRowText(1), "line3") << "output does not move a view scrolled back";
    EXPECT_EQ(getLong(bar, MUIA_Prop_Entries), 9);

    SetAttrs(bar, MUIA_Prop_First, 0, TAG_DONE);
    EXPECT_EQ(view.viewRowText(1), "line1") << "the bar moves the view";
    // With nine entries and three visible the last possible first entry is 6; 99 is held there,
    // which is the newest position.
    SetAttrs(bar, MUIA_Prop_First, 99, TAG_DONE);
    EXPECT_EQ(view.viewOffset(), 0);
    EXPECT_EQ(view.viewRowText(3), "line9");

    // The bar is detached before it is moved and disposed of, so the terminal no longer holds it
    // when it goes away.
    SetAttrs(terminal, MUIA_Terminal_Scrollbar, 0, TAG_DONE);
    SetAttrs(bar, MUIA_Prop_First, 0, TAG_DONE);
    EXPECT_EQ(view.viewOffset(), 0) << "a bar taken back moves nothing";
    MUI_DisposeObject(bar);
}

// The columns and rows are the fixed font's cells that fit the box; a new
// box notifies the new size.
TEST_F(TerminalTest, ItsSizeFollowsItsBox)
{
    Recorder columns;
    Recorder rowsSeen;
    watch(terminal, MUIA_Terminal_Columns, columns);
    watch(terminal, MUIA_Terminal_Rows, rowsSeen);
    // The old size is read before the resize, because the box depends on the window's layout and
    // the test can only compare with it, not with fixed numbers.
    const LONG oldColumns = getLong(terminal, MUIA_Terminal_Columns);
    const LONG oldRows = getLong(terminal, MUIA_Terminal_Rows);
    const sim::Box box = inspector.box(terminal);
    ASSERT_TRUE(sim::Renderer().resize(window, box.width / 2, box.height / 2));
    const LONG newColumns = getLong(terminal, MUIA_Terminal_Columns);
    const LONG newRows = getLong(terminal, MUIA_Terminal_Rows);
    EXPECT_LT(newColumns, oldColumns);
    EXPECT_LT(newRows, oldRows);
    EXPECT_GE(newColumns, 20) << "the gadget's smallest box";
    EXPECT_GE(newRows, 4);
    // Exactly one notification with the final value is expected for each, so no sizes in between
    // may show.
    EXPECT_EQ(columns.values, (std::vector<LONG>{newColumns}));
    EXPECT_EQ(rowsSeen.values, (std::vector<LONG>{newRows}));
    // The cursor's row stays on screen.
    EXPECT_LE(inspector.terminal(terminal).cursor().row, newRows);
}

// Endless output keeps the record of writes bounded; the newest stay.
TEST_F(TerminalTest, TheRecordOfWritesIsBounded)
{
    // 1024 blocks of 4096 bytes are 4 MiB, four times the upper limit checked below. The lower
    // limit of half a MiB makes sure that older output is dropped in part and not wholly thrown
    // away.
    const std::string block(4096, 'x');
    for (int i = 0; i < 1024; ++i) {
        write(block);
    }
    write("END");
    const sim::TerminalView view = inspector.terminal(terminal);
    EXPECT_LE(view.written().size(), size_t {1} << 20);
    EXPECT_GE(view.written().size(), size_t {1} << 19);
    EXPECT_EQ(view.writeLog().back(), "END");
}

TEST_F(TerminalTest, ItsOwnKeyNodeIsInstalledWhileTheWindowIsOpen)
{
    const auto nodes = inspector.eventHandlers(window);
    // Asserted, not just expected, because the lines below read the first element.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].object, terminal);
    EXPECT_EQ(nodes[0].priority, 0);
    EXPECT_EQ(nodes[0].events, IDCMP_RAWKEY);
    // Closing the window must take the node out again; the list is fetched anew because the
    // earlier one was read while the window was open.
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(inspector.eventHandlers(window).empty());
}

}  // namespace
