/*
 * Drives a focused page with keys, terminal bytes, clicks and page methods, then compares its line
 * buffer, cursor, history and screen with the expected state. showFocusedPage() comes first, since
 * it sets the page and terminal the helpers use. line() returns the buffer up to lineEnd: finished
 * lines not yet read, then the part still being edited, which is typedLength bytes long. Reads
 * take bytes from the front.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ShellPageKeysFixture.hpp"

namespace {

using ShellPageInput = ShellPageKeysFixture;

TEST_F(ShellPageInput, ReturnHandsTheTypedLineToTheReader) {
    showFocusedPage();
    typeKeys("echo hi\n");
    EXPECT_EQ(line(), "echo hi\n");
    // Return ends the edited part but leaves all 8 bytes (7 characters and the line end) buffered
    // for a reader, the cursor behind them.
    EXPECT_EQ(data()->typedLength, 0u);
    EXPECT_EQ(data()->cursor, 8u);
    EXPECT_EQ(history(), (std::vector<std::string>{"echo hi"}));
    EXPECT_EQ(screen().writeLog().back(), "\n");
    EXPECT_EQ(screen().rowText(1), "echo hi");

    Read read;
    queueRead(read, 100);
    EXPECT_EQ(read.got(), "echo hi\n");
    EXPECT_EQ(data()->lineEnd, 0u);
}

TEST_F(ShellPageInput, DeletionKeysAndEscapeSequences) {
    showFocusedPage();
    typeKeys("abcd");
    key(RAWKEY_LEFT);
    key(RAWKEY_LEFT);
    key(RAWKEY_BACKSPACE);
    EXPECT_EQ(line(), "acd");
    key(RAWKEY_DELETE);
    EXPECT_EQ(line(), "ad");
    ASSERT_TRUE(driver.typeTerminal(terminal, "\033[3~"));
    EXPECT_EQ(line(), "a") << "the Delete key's sequence deletes right of the cursor";
    // An octal escape has at most three digits, so \2333~ is the byte 0x9b followed by 3~. The x
    // goes in at cursor 1; the y and the delete are lost.
    ASSERT_TRUE(driver.typeTerminal(terminal, "x\033[Ay\2333~"));
    EXPECT_EQ(line(), "ax") << "another sequence drops the rest of the batch";
    key(RAWKEY_LEFT);
    ASSERT_TRUE(driver.typeTerminal(terminal, "\2333~"));
    EXPECT_EQ(line(), "a") << "the CSI form deletes too";
    ASSERT_TRUE(driver.typeTerminal(terminal, "b\033[3"));
    EXPECT_EQ(line(), "ab") << "a sequence cut short drops the rest";
    ASSERT_TRUE(driver.typeTerminal(terminal, "\n\bc"));
    EXPECT_EQ(line(), "ac") << "LF is ignored, BS deletes left";
    EXPECT_EQ(screen().rowText(1), "ac");
    EXPECT_EQ(inspector.get(terminal, MUIA_Terminal_InputCount), 0u);
}

TEST_F(ShellPageInput, AClickMovesTheCursorWithinTheTypedLineOnly) {
    showFocusedPage();
    writeToTerminal("$ ");
    typeKeys("hello");
    ASSERT_TRUE(driver.focus(terminal));
    // The prompt fills columns 1 and 2 and the typed line starts at column 3, so column 5 means
    // cursor 5 - 3 = 2.
    ASSERT_TRUE(driver.clickTerminal(terminal, 5, 1));
    EXPECT_EQ(inspector.get(window, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(page)) << "the click focuses";
    EXPECT_EQ(data()->cursor, 2u);
    EXPECT_EQ(screen().cursor().column, 5);
    ASSERT_TRUE(driver.clickTerminal(terminal, 1, 1));
    EXPECT_EQ(data()->cursor, 2u) << "before the typed line: unchanged";
    ASSERT_TRUE(driver.clickTerminal(terminal, 40, 3));
    EXPECT_EQ(data()->cursor, 5u) << "beyond the end: at the end";
    EXPECT_EQ(screen().cursor().column, 8);
}

TEST_F(ShellPageInput, InsertWordQuotesAWordWithABlank) {
    showFocusedPage();
    DoMethod(page, MUIM_Page_InsertWord, "my file");
    DoMethod(page, MUIM_Page_InsertWord, "x");
    EXPECT_EQ(line(), "\"my file\" x ");
}

TEST_F(ShellPageInput, LatinOneTextIsTypedAsItsBytes) {
    showFocusedPage();
    typeKeys("café ÿ");
    EXPECT_EQ(line(), "caf\xe9 \xff");
    EXPECT_FALSE(driver.keys(window, "\xe2\x82\xac")) << "the euro sign has no key";
    EXPECT_EQ(line(), "caf\xe9 \xff");
}

TEST_F(ShellPageInput, HistoryKeys) {
    showFocusedPage();
    typeKeys("abc");
    key(RAWKEY_UP);
    EXPECT_EQ(line(), "") << "Up past the oldest empties the line";
    key(RAWKEY_DOWN);
    EXPECT_EQ(line(), "abc") << "the typed line was kept before browsing";
    key(RAWKEY_BACKSPACE, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "");
    History_Clear(&console);

    key(RAWKEY_UP, IEQUALIFIER_LSHIFT);
    key(RAWKEY_DOWN, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "") << "an empty history leaves the line unchanged";

    typeKeys("ls\nls\npwd\nls\n");
    // A line equal to the newest entry is not added again; after pwd, ls is.
    EXPECT_EQ(history(), (std::vector<std::string>{"ls", "pwd", "ls"}));
    Read read;
    // A cooked read takes one line at most, hence four reads. Unread lines would stand before the
    // draft in line().
    queueRead(read, 100);
    queueRead(read, 100);
    queueRead(read, 100);
    queueRead(read, 100);
    ASSERT_EQ(data()->lineEnd, 0u);

    typeKeys("draft");
    key(RAWKEY_UP, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "ls") << "Shift-Up: the oldest";
    key(RAWKEY_DOWN, IEQUALIFIER_RSHIFT);
    EXPECT_EQ(line(), "draft") << "Shift-Down: the newest, the kept line";
}

TEST_F(ShellPageInput, ShiftSpaceFindsTheNewestLineWithTheTypedPrefix) {
    showFocusedPage();
    History_Add(&console, 1, "git status", 10);
    History_Add(&console, 1, "ls", 2);
    History_Add(&console, 1, "GIT log", 7);
    typeKeys("gi");
    // The search ignores case and runs from newest to oldest. With the cursor still at 2, the
    // second press looks for the same two letters and reaches the older entry.
    key(RAWKEY_SPACE, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "GIT log");
    EXPECT_EQ(data()->cursor, 2u) << "the typed prefix stays left of the cursor";
    EXPECT_EQ(screen().cursor().column, 3);
    key(RAWKEY_SPACE, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "git status");

    DoMethod(page, MUIM_Page_Reset);
    typeKeys("zzz");
    key(RAWKEY_LEFT);
    key(RAWKEY_LEFT);
    key(RAWKEY_SPACE, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(line(), "z") << "no match: everything right of the cursor goes";
}

TEST_F(ShellPageInput, CursorLeftStopsAtAnUnreadLine) {
    showFocusedPage();
    typeKeys("ab\nc");
    // The cursor starts at 4. The first Left reaches 3, where the edited part begins; the next two
    // must not enter the line waiting for a reader.
    key(RAWKEY_LEFT);
    key(RAWKEY_LEFT);
    key(RAWKEY_LEFT, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(data()->cursor, 3u);
}

// Returns pressed while nothing reads fill the buffer up to its last byte,
// and no further: the NUL stays inside and the fields behind the buffer
// keep their values (an overflow inside the record is invisible to the
// address sanitizer).
TEST_F(ShellPageInput, AFullBufferIgnoresReturnAndTyping) {
    showFocusedPage();
    ShellPageData* d = data();
    const auto completion = d->completionInserted;
    const auto keys = d->keysDisabled;
    const auto saved = d->savedDisableKeys;
    ConsoleUnit* const unit = d->console;
    MUI_EventHandlerNode node;
    std::memcpy(&node, &d->eventNode, sizeof node);

    // Each accepted Return adds one byte, so 4096 presses are one more than the 4095 that fit
    // before the NUL.
    for (int i = 0; i < 4096; ++i) {
        key(RAWKEY_RETURN);
        ASSERT_LE(d->lineEnd, SHELLPAGE_LINE_BUFFER - 1);
    }
    EXPECT_EQ(d->lineEnd, SHELLPAGE_LINE_BUFFER - 1);
    EXPECT_EQ(d->lineBuffer[d->lineEnd], 0);
    EXPECT_LE(d->cursor, d->lineEnd);
    typeKeys("x\n");
    EXPECT_EQ(d->lineEnd, SHELLPAGE_LINE_BUFFER - 1);
    EXPECT_TRUE(history().empty());

    EXPECT_EQ(d->completionInserted, completion);
    EXPECT_EQ(d->keysDisabled, keys);
    EXPECT_EQ(d->savedDisableKeys, saved);
    EXPECT_EQ(d->console, unit);
    EXPECT_EQ(std::memcmp(&node, &d->eventNode, sizeof node), 0);

    // Raw input finds no room at 4095 either.
    console.rawMode = 1;
    DoMethod(page, MUIM_Page_ModeChanged);
    ASSERT_TRUE(driver.typeTerminal(terminal, "abc"));
    EXPECT_EQ(d->lineEnd, SHELLPAGE_LINE_BUFFER - 1);
    EXPECT_EQ(d->lineBuffer[d->lineEnd], 0);
    EXPECT_EQ(d->console, unit);

    Read read;
    queueRead(read, 10);
    // The mode change turned the buffered line ends into carriage returns, and a raw read does not
    // stop at one, so ten come at once.
    EXPECT_EQ(read.got(), std::string(10, '\r'));
}

TEST_F(ShellPageInput, RawInputStopsAt4094Bytes) {
    showFocusedPage();
    console.rawMode = 1;
    ASSERT_TRUE(driver.typeTerminal(terminal, std::string(5000, 'r')));
    // Raw typing stops one byte below the cooked limit of 4095; the other 906 bytes are dropped.
    EXPECT_EQ(data()->lineEnd, 4094u);
    EXPECT_EQ(data()->lineBuffer[4094], 0);
    EXPECT_TRUE(screen().written().empty()) << "raw input is not echoed";
}

TEST_F(ShellPageInput, AReadInRawModeLeavesACursorLeftOfItAtTheFront) {
    showFocusedPage();
    typeKeys("ab");
    key(RAWKEY_LEFT);
    console.rawMode = 1;
    DoMethod(page, MUIM_Page_ModeChanged);
    Read read;
    queueRead(read, 10);
    // A raw read needs no Return and takes both bytes, though the cursor stood at 1. Moving it
    // back by 2 would pass the front, so it stops at 0.
    EXPECT_EQ(read.got(), "ab");
    EXPECT_EQ(data()->lineEnd, 0u);
    EXPECT_EQ(data()->cursor, 0u);
    EXPECT_EQ(data()->typedLength, 0u);
}

}  // namespace
