/*
 * Checks the line editor's functions against tables of cases and a few short sequences. load()
 * writes the page's buffer fields directly; showLine() reads them, so it comes second, and paints
 * the typed line behind a prompt. Edits are compared by the exact bytes written to the terminal as
 * well as by buffer and screen, while word lengths, quotes and held output are compared by
 * returned or stored values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Shell/LineEdit.hpp"
#include "ShellPageFixture.hpp"

namespace {

const std::string kPrompt = "$ ";

// A page whose input line and screen the test sets up: the typed line is
// shown after a prompt on a row of the gadget, and the gadget's cursor stands
// on the cell of the edit position.
class LineEditFixture : public ShellPageFixture {
protected:
    void SetUp() override {
        ShellPageFixture::SetUp();
        ASSERT_NE(showPage(), nullptr);
    }

    // cursor is an index into the whole buffer, while typed counts back from its end:
    // load("ls\nab", 2, 4) makes the typed line start at 3 and puts the cursor between a and b.
    // Nothing is drawn here.
    void load(const std::string& buffer, ULONG typed, ULONG cursor) const {
        ShellPageData* d = data();
        std::copy(buffer.begin(), buffer.end(), d->lineBuffer);
        d->lineBuffer[buffer.size()] = 0;
        d->lineEnd = static_cast<ULONG>(buffer.size());
        d->typedLength = typed;
        d->cursor = cursor;
    }

    // The typed line after the prompt from column 1 of the row, cursor on
    // the edit position's cell.
    void showLine(LONG row, LONG columns) const {
        const ShellPageData* d = data();
        const ULONG start = d->lineEnd - d->typedLength;
        const std::string typed(reinterpret_cast<const char*>(d->lineBuffer) + start, d->typedLength);
        writeToTerminal("\033[" + std::to_string(row) + ";1H" + kPrompt + typed);
        // p counts cells from the prompt's first one. With 78 characters shown from row 4, 80
        // columns wide and the cursor at the end, p is 80, so the cursor goes to column 1 of row
        // 5.
        const LONG p = static_cast<LONG>(kPrompt.size() + d->cursor - start);
        placeGadget(p % columns + 1, row + p / columns);
    }

    void placeGadget(LONG column, LONG row) const {
        writeToTerminal("\033[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    }

    std::string buffer() const {
        const ShellPageData* d = data();
        return std::string(reinterpret_cast<const char*>(d->lineBuffer), d->lineEnd);
    }
};

// One edit with the state before and after it. The members from columns on have defaults, so a
// case may stop after typedAfter.
struct EditCase {
    const char* name;
    std::string buffer;  // unread completed lines, then the typed line
    ULONG typed;
    ULONG cursor;
    std::function<void(Object*)> edit;
    std::string written;
    std::string bufferAfter;
    ULONG cursorAfter;
    ULONG typedAfter;
    // The screen: the typed line starts on this row of a gadget this wide;
    // row 0 shows nothing (lines longer than the screen).
    LONG columns = 80;
    LONG row = 1;
    std::vector<std::pair<LONG, std::string>> rows = {};
    std::optional<std::pair<LONG, LONG>> gadgetCursor = std::nullopt;  // (column, row) after
    // Used where the line's start lies above the visible rows. At width 10 the cursor is put at
    // (3, 1); 5 to the left is column -2, which becomes column 8 of the row above, and the row is
    // then held at 1. Moving 15 ends in column 8 as well.
    std::optional<std::pair<LONG, LONG>> gadgetBefore = std::nullopt;  // overrides the cell of the cursor
};

std::string repeat(char c, size_t n) { return std::string(n, c); }

class LineEdit : public LineEditFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEdit, WritesExactlyTheRepaintAndKeepsTheBuffer) {
    const EditCase& c = GetParam();
    ASSERT_TRUE(driver.resizeTerminal(terminal, c.columns, 24));
    load(c.buffer, c.typed, c.cursor);
    if (c.row > 0) showLine(c.row, c.columns);
    if (c.gadgetBefore) placeGadget(c.gadgetBefore->first, c.gadgetBefore->second);
    // Counted after the setup has written, so that c.written covers the edit alone.
    const size_t before = screen().writeLog().size();

    c.edit(page);

    EXPECT_EQ(writtenSince(before), c.written);
    EXPECT_EQ(buffer(), c.bufferAfter);
    EXPECT_EQ(data()->cursor, c.cursorAfter);
    EXPECT_EQ(data()->typedLength, c.typedAfter);
    EXPECT_EQ(data()->lineBuffer[data()->lineEnd], 0);
    for (const auto& [row, text] : c.rows) {
        EXPECT_EQ(screen().rowText(row), text) << "row " << row;
    }
    if (c.gadgetCursor) {
        EXPECT_EQ(screen().cursor().column, c.gadgetCursor->first);
        EXPECT_EQ(screen().cursor().row, c.gadgetCursor->second);
    }
}

// Lengths around the limits in the cases: LineEdit_Insert fills a line up to 4093 bytes and drops
// an insertion that would pass this as a whole, while LineEdit_SetInput cuts its text to 4094.
// kFullLine has 4095 bytes with its newline and leaves no room for a replacement. These strings
// stand before editCases because the table copies them, and objects at namespace scope are
// initialised in the order of their definition.
const std::string k4093 = repeat('a', 4093);
const std::string k4092 = repeat('a', 4092);
const std::string k4090 = repeat('a', 4090);
const std::string k5000 = repeat('z', 5000);
const std::string kFullLine = repeat('a', 4094) + "\n";

// Where the line starts on row 1, an expected column is 2 for the prompt, plus the cursor's offset
// in the typed line, plus 1. Inserting "xy" at 3 of "cd abc" writes the new text, then the old
// tail "abc", and returns to 2 + 5 + 1 = 8. Deleting two from "echo hello" at 5 rewrites the tail
// "llo" and covers the two stale cells with blanks before returning to column 8. In the 10-column
// deletion the blank covers column 9, which leaves the cursor in the last column, and no clear
// follows.
const EditCase editCases[] = {
    {"TypingAtTheEnd", "ls", 2, 2, [](Object* p) { LineEdit_Insert(p, "x", 1); }, "x", "lsx", 3, 3, 80, 1,
     {{1, "$ lsx"}}, {{6, 1}}},
    {"TypingAfterALineOf4093IsIgnored", k4093, 4093, 4093, [](Object* p) { LineEdit_Insert(p, "b", 1); }, "", k4093,
     4093, 4093, 80, 0},
    {"TheLastByteBeforeTheLimitIsTaken", k4092, 4092, 4092, [](Object* p) { LineEdit_Insert(p, "b", 1); }, "b",
     k4092 + "b", 4093, 4093, 80, 0},
    {"ACompletionBeyondTheLimitInsertsNothing", k4090, 4090, 4090,
     [](Object* p) { LineEdit_Insert(p, "0123456789", 10); }, "", k4090, 4090, 4090, 80, 0},
    {"InsertingInsideTheLine", "cd abc", 6, 3, [](Object* p) { LineEdit_Insert(p, "xy", 2); },
     "xy\033[0m\033[Kabc\033[1;8H", "cd xyabc", 5, 8, 80, 1, {{1, "$ cd xyabc"}}, {{8, 1}}},
    {"InsertingInsideAWrappedLineLandsAfterTheText", "abcdefghij", 10, 1, [](Object* p) { LineEdit_Insert(p, "X", 1); },
     "X\033[0m\033[Kbcdefghij\033[1;5H", "aXbcdefghij", 2, 11, 8, 1, {{1, "$ aXbcde"}, {2, "fghij"}}, {{5, 1}}},
    {"DeletingTwoInTheMiddle", "echo hello", 10, 5, [](Object* p) { LineEdit_DeleteForward(p, 2); },
     "\x7f" "llo  \033[K\033[1;8H", "echo llo", 5, 8, 80, 1, {{1, "$ echo llo"}}, {{8, 1}}},
    {"DeletingLeavesNoClearInTheLastColumn", "abcdefg", 7, 6, [](Object* p) { LineEdit_DeleteForward(p, 1); },
     "\x7f \033[1;9H", "abcdef", 6, 6, 10, 1, {{1, "$ abcdef"}}, {{9, 1}}},
    {"DeletingForwardAtTheEndDeletesNothing", "ls", 2, 2, [](Object* p) { LineEdit_DeleteForward(p, 3); },
     "\x7f\033[K\033[1;5H", "ls", 2, 2, 80, 1, {{1, "$ ls"}}, {{5, 1}}},
    {"BackspacingTwoInTheMiddle", "echo hello", 10, 7, [](Object* p) { LineEdit_Backspace(p, 2); },
     "\033[1;8Hllo  \033[K\033[1;8H", "echo llo", 5, 8, 80, 1, {{1, "$ echo llo"}}, {{8, 1}}},
    {"BackspaceOfThreeWithTwoLeftDeletesTwo", "abcd", 4, 2, [](Object* p) { LineEdit_Backspace(p, 3); },
     "\033[1;3Hcd  \033[K\033[1;3H", "cd", 0, 2, 80, 1, {{1, "$ cd"}}, {{3, 1}}},
    {"BackspaceAtTheStartOfTheTypedLineDeletesNothing", "ls\nab", 2, 3, [](Object* p) { LineEdit_Backspace(p, 1); },
     "ab\033[K\033[1;3H", "ls\nab", 3, 2, 80, 1, {{1, "$ ab"}}, {{3, 1}}},
    {"CursorLeftFromColumnOneOfRowFive", repeat('x', 78), 78, 78, [](Object* p) { LineEdit_CursorLeft(p, 1); },
     "\033[4;80H", repeat('x', 78), 77, 78, 80, 4, {}, {{80, 4}}},
    {"CursorLeftBeyondTheBufferDoesNothing", "ab", 2, 1, [](Object* p) { LineEdit_CursorLeft(p, 2); }, "", "ab", 1, 2},
    {"CursorRightWithinTheLine", "abcd", 4, 1, [](Object* p) { LineEdit_CursorRight(p, 2); }, "\033[1;6H", "abcd", 3, 4,
     80, 1, {}, {{6, 1}}},
    {"CursorRightPastTheEndDoesNothing", "abcd", 4, 3, [](Object* p) { LineEdit_CursorRight(p, 2); }, "", "abcd", 3,
     4},
    {"CursorLeftToAboveTheFirstRowStaysOnIt", repeat('x', 30), 30, 30, [](Object* p) { LineEdit_CursorLeft(p, 5); },
     "\033[1;8H", repeat('x', 30), 25, 30, 10, 0, {}, {{8, 1}}, {{3, 1}}},
    {"CursorLeftFarAboveTheFirstRowStaysOnIt", repeat('x', 30), 30, 30,
     [](Object* p) { LineEdit_CursorLeft(p, 15); }, "\033[1;8H", repeat('x', 30), 15, 30, 10, 0, {}, {{8, 1}},
     {{3, 1}}},
    {"ReplacingTenCharactersByFour", "0123456789", 10, 10, [](Object* p) { LineEdit_SetInput(p, "abcd"); },
     "\033[1;3Habcd      \033[1;7H", "abcd", 4, 4, 80, 1, {{1, "$ abcd"}}, {{7, 1}}},
    {"ReplacingKeepsTheCompletedLines", "ls\nab", 2, 4, [](Object* p) { LineEdit_SetInput(p, "pwd"); },
     "\033[1;3Hpwd", "ls\npwd", 6, 3, 80, 1, {{1, "$ pwd"}}, {{6, 1}}},
    {"ReplacingWithA5000ByteTextKeeps4094", "", 0, 0, [](Object* p) { LineEdit_SetInput(p, k5000.c_str()); },
     repeat('z', 4094), repeat('z', 4094), 4094, 4094, 80, 0},
    {"ReplacingBehindAFullCompletedLineFitsNothing", kFullLine, 0, 4095,
     [](Object* p) { LineEdit_SetInput(p, "ls"); }, "", kFullLine, 4095, 0, 80, 0},
    {"RedrawShowsTheTypedLineAndKeepsTheCursor", "ls\nab cd", 5, 6, [](Object* p) { LineEdit_Redraw(p); },
     "\033[1;3Hab cd\033[K\033[1;6H", "ls\nab cd", 6, 5, 80, 1, {{1, "$ ab cd"}}, {{6, 1}}},
    {"BlanksComeInPiecesOfTen", "", 0, 0, [](Object* p) { LineEdit_WriteBlanks(p, 23); },
     repeat(' ', 23), "", 0, 0, 80, 0},
    {"PlacingTheCursorWritesRowThenColumn", "", 0, 0, [](Object* p) { LineEdit_PlaceCursor(p, 7, 12); },
     "\033[12;7H", "", 0, 0, 80, 0, {}, {{7, 12}}},
};

// googletest builds the test names from these, so each name has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, LineEdit, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(LineEditFixture, BlanksAreWrittenTenAtATimeThenTheRemainderEvenWhenNone) {
    const size_t before = screen().writeLog().size();
    LineEdit_WriteBlanks(page, 20);
    const std::vector<std::string> writes(screen().writeLog().begin() + static_cast<long>(before),
                                          screen().writeLog().end());
    // The log keeps one entry for each write. 20 is two full pieces and a remainder of 0, which is
    // still sent as an empty write.
    EXPECT_EQ(writes, (std::vector<std::string>{repeat(' ', 10), repeat(' ', 10), ""}));
}

// left and right are the distances to where a word move lands: just behind a boundary character or
// at an end of the typed line. At 12 in "cd Work:abc/def" the slash next to the cursor is passed
// over, so left goes to 8, a distance of 4; right finds no further boundary and goes to the end at
// 15, a distance of 3.
struct WordCase {
    const char* buffer;
    ULONG typed;
    ULONG cursor;
    ULONG left;
    ULONG right;
};

class LineEditWords : public LineEditFixture, public ::testing::WithParamInterface<WordCase> {};

TEST_P(LineEditWords, WordLengths) {
    const WordCase& c = GetParam();
    load(c.buffer, c.typed, c.cursor);
    EXPECT_EQ(LineEdit_WordLeftLength(page), c.left);
    EXPECT_EQ(LineEdit_WordRightLength(page), c.right);
}

// "cd Work:abc/def": boundaries at 2, 7 and 11.
const WordCase wordCases[] = {
    {"cd Work:abc/def", 15, 15, 3, 0},  // lands after the slash
    {"cd Work:abc/def", 15, 3, 3, 5},   // the blank is stepped over, to index 0
    {"cd Work:abc/def", 15, 1, 1, 2},
    {"cd Work:abc/def", 15, 0, 0, 3},
    {"cd Work:abc/def", 15, 12, 4, 3},
    {"", 0, 0, 0, 0},
    {"ls\nab", 2, 3, 0, 2},  // never into the unread line before the typed one
    {"ls\nab", 2, 4, 1, 1},
    {"ls\nab", 2, 5, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineEditWords, ::testing::ValuesIn(wordCases));

TEST_F(LineEditFixture, AWordMoveFromTheTypedLinesStartLeavesTheUnreadLineAlone) {
    load("ls\nab", 2, 3);
    showLine(1, 80);
    const ULONG n = LineEdit_WordLeftLength(page);
    if (n != 0) LineEdit_CursorLeft(page, n);
    LineEdit_Insert(page, "x", 1);
    // LineEdit_Left() is read after the insertion, so the backspace takes x and nothing before it.
    LineEdit_Backspace(page, LineEdit_Left(data()));
    EXPECT_EQ(buffer(), "ls\nab");
    EXPECT_EQ(data()->cursor, 3u);
    EXPECT_EQ(data()->typedLength, 2u);
}

TEST_F(LineEditFixture, QuotesAreCountedInTheTypedLineOnly) {
    load("echo \"a\"\ncat \"my fi", 11, 20);
    EXPECT_EQ(LineEdit_CountQuotes(page), 1u);
    load("", 0, 0);
    EXPECT_EQ(LineEdit_CountQuotes(page), 0u);
}

struct PathCase {
    const char* name;
    const char* typed;
    ULONG cursorBack;  // characters left of the end
    // 0 turns the Unix form into the platform's, /usr/lib into usr:lib, and 1 goes the other way.
    ULONG direction;
    const char* after;
};

class LineEditPaths : public LineEditFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LineEditPaths, TheWordLeftOfTheCursorChangesStyle) {
    const PathCase& c = GetParam();
    const std::string typed = c.typed;
    // The 3 is the length of "ls\n". For "cp ../a ../b" with cursorBack 5 the cursor is 3 + 12 - 5
    // = 10, right behind "../a", so "../b" stays as it is.
    load("ls\n" + typed, static_cast<ULONG>(typed.size()), static_cast<ULONG>(3 + typed.size() - c.cursorBack));
    showLine(1, 80);
    LineEdit_ConvertWordPath(page, c.direction);
    EXPECT_EQ(buffer(), std::string("ls\n") + c.after);
    const std::string shown = kPrompt + c.after;
    // A longer line wraps, so row 1 could not hold it; then the buffer alone is compared.
    if (shown.size() < 80) {
        EXPECT_EQ(screen().rowText(1), shown);
    }
}

// The slash and 1019 letters make a word of 1020 bytes, just above the limit. pathCases keeps only
// pointers into this string, so it must live as long as the table.
const std::string kLongWord = "cat /" + repeat('d', 1019);

const PathCase pathCases[] = {
    {"UnixToPlatform", "cd /usr/lib", 0, 0, "cd usr:lib"},
    {"PlatformToUnix", "cd usr:lib", 0, 1, "cd /usr/lib"},
    {"OnlyTheWordLeftOfTheCursor", "cp ../a ../b", 5, 0, "cp /a ../b"},
    {"AfterARedirection", "ls >../out", 0, 0, "ls >/out"},
    {"InsideAnOpenQuote", "cat \"../my file", 0, 0, "cat \"/my file"},
    {"AWordOfMoreThan1019BytesIsLeftAlone", kLongWord.c_str(), 0, 0, kLongWord.c_str()},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineEditPaths, ::testing::ValuesIn(pathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Output counts as held when a handle is open and either a line is being typed outside raw mode or
// a completion cycle is active. In the cases the missing handle outweighs an active cycle, and a
// cycle holds output even in raw mode with nothing typed.
struct HeldCase {
    const char* name;
    LONG openCount;
    LONG rawMode;
    WORD cycleActive;
    const char* buffer;
    ULONG typed;
    WORD held;
};

class LineEditHeldOutput : public LineEditFixture, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(LineEditHeldOutput, IsHeldWhileALineIsEdited) {
    const HeldCase& c = GetParam();
    console.openCount = c.openCount;
    console.rawMode = c.rawMode;
    console.cycleActive = c.cycleActive;
    load(c.buffer, c.typed, static_cast<ULONG>(std::string(c.buffer).size()));
    // Showing the page may already have flushed, so counting starts here.
    flushes = 0;
    LineEdit_UpdatePendingState(page);
    EXPECT_EQ(console.outputHeld, c.held);
    EXPECT_EQ(flushes, 0) << "nothing was held before";
}

const HeldCase heldCases[] = {
    {"EditingACookedLine", 1, 0, 0, "ls", 2, 1},
    {"NoLineTyped", 1, 0, 0, "", 0, 0},
    {"TheLineWasCompleted", 1, 0, 0, "ls\n", 0, 0},
    {"NoOpenHandle", 0, 0, 1, "ls", 2, 0},
    {"RawMode", 1, 1, 0, "ls", 2, 0},
    {"RawModeDuringACompletionCycle", 1, 1, 1, "", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineEditHeldOutput, ::testing::ValuesIn(heldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

// Only the change from held to free flushes: the second call with the line still typed changes
// nothing, and the empty line loaded later triggers the one flush.
TEST_F(LineEditFixture, ReleasingHeldOutputFlushesItOnce) {
    console.openCount = 1;
    load("ls", 2, 2);
    flushes = 0;
    LineEdit_UpdatePendingState(page);
    LineEdit_UpdatePendingState(page);
    EXPECT_EQ(console.outputHeld, 1);
    EXPECT_EQ(flushes, 0);

    load("", 0, 0);
    LineEdit_UpdatePendingState(page);
    EXPECT_EQ(console.outputHeld, 0);
    EXPECT_EQ(flushes, 1);
    LineEdit_UpdatePendingState(page);
    EXPECT_EQ(flushes, 1) << "a flag that stays clear flushes nothing";
}

}  // namespace
