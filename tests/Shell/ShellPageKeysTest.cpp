#include <gtest/gtest.h>

#include <sstream>

#include "ShellPageKeysFixture.hpp"

#include <dos/consoleorder.h>

namespace {

struct KeyCase {
    const char* name;
    UWORD code;
    UWORD qualifier;
    bool raw;
    IPTR result;         // the handler's result
    const char* effect;  // what the page did, see observe()
};

class ShellPageKeyTable : public ShellPageKeysFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The page's own methods that a key caused, the window's Escape
    // messages, a focus change and, when the page did nothing else, the
    // direction the view scrolled.
    std::string observe(LONG offsetBefore) {
        std::ostringstream out;
        size_t action = 0;
        for (ULONG id : received) {
            if (id == MUIM_Page_EditAction) out << "action " << editActions[action++] << ';';
            if (id == MUIM_Page_Complete) out << "complete;";
            if (id == MUIM_Page_Input) out << "input;";
        }
        for (IPTR e : escapes) out << "escape " << e << ';';
        if (inspector.get(window, MUIA_Window_ActiveObject) != reinterpret_cast<IPTR>(page)) out << "unfocused;";
        const LONG offset = screen().viewOffset();
        if (out.str().empty() && offset != offsetBefore) out << (offset > offsetBefore ? "scroll up;" : "scroll down;");
        std::string text = out.str();
        if (!text.empty()) text.pop_back();
        return text;
    }
};

TEST_P(ShellPageKeyTable, KeyHasItsEffect) {
    const KeyCase& c = GetParam();
    showFocusedPage();
    console.rawMode = c.raw ? 1 : 0;
    for (int i = 0; i < 80; ++i) writeToTerminal("line\n");
    for (int i = 0; i < 30; ++i) DoMethod(terminal, MUIM_Terminal_Scroll, -1, MUIV_Terminal_Scroll_Line);
    const LONG offset = screen().viewOffset();
    received.clear();

    EXPECT_EQ(handleKey(c.code, c.qualifier), c.result);
    EXPECT_EQ(observe(offset), c.effect);
}

constexpr UWORD kMouse = IEQUALIFIER_RELATIVEMOUSE;

const KeyCase keyCases[] = {
    {"Up", RAWKEY_UP, 0, false, 1, "action 1"},
    {"ShiftUp", RAWKEY_UP, IEQUALIFIER_LSHIFT, false, 1, "action 3"},
    {"RightShiftUp", RAWKEY_UP, IEQUALIFIER_RSHIFT | kMouse, false, 1, "action 3"},
    {"Down", RAWKEY_DOWN, kMouse, false, 1, "action 2"},
    {"ShiftDown", RAWKEY_DOWN, IEQUALIFIER_LSHIFT, false, 1, "action 4"},
    {"Left", RAWKEY_LEFT, 0, false, 1, "action 12"},
    {"AltLeft", RAWKEY_LEFT, IEQUALIFIER_LALT, false, 1, "action 9"},
    {"AltBeforeShiftLeft", RAWKEY_LEFT, IEQUALIFIER_RALT | IEQUALIFIER_LSHIFT, false, 1, "action 9"},
    {"ShiftLeft", RAWKEY_LEFT, IEQUALIFIER_RSHIFT, false, 1, "action 14"},
    {"Right", RAWKEY_RIGHT, 0, false, 1, "action 13"},
    {"AltRight", RAWKEY_RIGHT, IEQUALIFIER_RALT, false, 1, "action 8"},
    {"ShiftRight", RAWKEY_RIGHT, IEQUALIFIER_LSHIFT, false, 1, "action 15"},
    {"AltBackspace", RAWKEY_BACKSPACE, IEQUALIFIER_LALT, false, 1, "action 10"},
    {"ShiftBackspace", RAWKEY_BACKSPACE, IEQUALIFIER_LSHIFT, false, 1, "action 5"},
    {"BackspaceGoesToTheGadget", RAWKEY_BACKSPACE, 0, false, 1, "input"},
    {"AltDel", RAWKEY_DELETE, IEQUALIFIER_LALT, false, 1, "action 11"},
    {"ShiftDel", RAWKEY_DELETE, IEQUALIFIER_LSHIFT, false, 1, "action 6"},
    {"DelGoesToTheGadget", RAWKEY_DELETE, kMouse, false, 1, "input"},
    {"AltSpace", RAWKEY_SPACE, IEQUALIFIER_LALT, false, 1, "action 17"},
    {"ShiftSpaceSearchesAndWithNoMatchDeletesRight", RAWKEY_SPACE, IEQUALIFIER_LSHIFT, false, 1, "action 16;action 6"},
    {"SpaceGoesToTheGadget", RAWKEY_SPACE, 0, false, 1, "input"},
    {"Tab", RAWKEY_TAB, 0, false, 1, "complete"},
    {"ShiftTab", RAWKEY_TAB, IEQUALIFIER_LSHIFT, false, 1, "complete"},
    {"Esc", RAWKEY_ESCAPE, 0, false, 1, "escape 0"},
    {"ShiftEsc", RAWKEY_ESCAPE, IEQUALIFIER_RSHIFT, false, 1, "escape 1"},
    {"CommandEscCooked", RAWKEY_ESCAPE, IEQUALIFIER_COMMAND, false, 1, "escape 0"},
    {"PageUpFromTheKeyboard", RAWKEY_PAGEUP, kMouse, false, 1, "scroll up"},
    {"PageUpWithShiftIsNotConsumed", RAWKEY_PAGEUP, kMouse | IEQUALIFIER_LSHIFT, false, 1, ""},
    {"PageUpBareIsNotConsumed", RAWKEY_PAGEUP, 0, false, 1, ""},
    {"PageDownFromTheKeyboard", RAWKEY_PAGEDOWN, kMouse, false, 1, "scroll down"},
    {"WheelUpScrollsAndGoesOn", RAWKEY_WHEEL_UP, 0, false, 1, "scroll up"},
    {"WheelDownScrollsAndGoesOn", RAWKEY_WHEEL_DOWN, IEQUALIFIER_LSHIFT, false, 1, "scroll down"},
    {"LetterGoesToTheGadget", 0x20, kMouse, false, 1, "input"},
    {"ReleaseIsLeftAlone", 0x20 | IECODE_UP_PREFIX, 0, false, 1, ""},
    {"ControlCIsABreak", 0x33, IEQUALIFIER_CONTROL, false, 1, ""},
    {"RawUpIsTheGadgets", RAWKEY_UP, 0, true, 0, ""},
    {"RawTabIsTheGadgets", RAWKEY_TAB, 0, true, 0, ""},
    {"RawEscIsTheGadgets", RAWKEY_ESCAPE, 0, true, 0, ""},
    {"RawShiftEscIsTheGadgets", RAWKEY_ESCAPE, IEQUALIFIER_LSHIFT, true, 0, ""},
    {"RawCommandEscMovesTheFocus", RAWKEY_ESCAPE, IEQUALIFIER_COMMAND, true, 1, "unfocused"},
    {"RawRightCommandEscMovesTheFocus", RAWKEY_ESCAPE, IEQUALIFIER_RCOMMAND, true, 1, "unfocused"},
    {"RawControlCIsTheGadgets", 0x33, IEQUALIFIER_CONTROL, true, 0, ""},
    {"RawPageUpIsTheGadgets", RAWKEY_PAGEUP, kMouse, true, 0, ""},
    {"RawReleaseIsEaten", RAWKEY_UP | IECODE_UP_PREFIX, 0, true, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShellPageKeyTable, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

using ShellPageKeys = ShellPageKeysFixture;

TEST_F(ShellPageKeys, AKeyForAnotherObjectIsLeftAlone) {
    showFocusedPage();
    ASSERT_TRUE(driver.focus(terminal));
    EXPECT_EQ(handleKey(RAWKEY_UP, 0), 0u);
    EXPECT_EQ(handleKey(0x20, 0), 0u);
    EXPECT_TRUE(received.empty());
}

TEST_F(ShellPageKeys, BreakKeysSignalTheWriterThenAnotherReader) {
    showFocusedPage();
    struct Case {
        const char* name;
        bool sameTask;
        bool readerInBackground;
        bool writerInBackground;
        bool writerGets, readerGets;
    } cases[] = {
        {"one port", true, false, false, true, false},
        {"two tasks", false, false, false, true, true},
        {"background reader skipped", false, true, false, true, false},
        {"background writer signalled", false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SignalListener writer(c.writerInBackground);
        SignalListener reader(c.readerInBackground);
        console.writerPort = writer.port();
        console.readerPort = c.sameTask ? writer.port() : reader.port();
        key(0x33, IEQUALIFIER_CONTROL);  // Control-C
        EXPECT_EQ(writer.waitFor(SIGBREAKF_CTRL_C), c.writerGets ? SIGBREAKF_CTRL_C : 0u) << c.name;
        EXPECT_EQ(reader.waitFor(c.readerGets ? SIGBREAKF_CTRL_C : 0), c.readerGets ? SIGBREAKF_CTRL_C : 0u) << c.name;
    }
    console.writerPort = nullptr;
    console.readerPort = nullptr;
    EXPECT_EQ(data()->lineEnd, 0u) << "the key typed nothing";
}

// Control-C throws away what was typed and not read: a line typed ahead
// and the line being edited, which stays on the screen, the cursor after
// it. What is typed next is a line of its own.
TEST_F(ShellPageKeys, ControlCThrowsAwayTheTypedInput) {
    showFocusedPage();
    SignalListener shell;
    console.writerPort = shell.port();
    console.readerPort = shell.port();
    typeKeys("ahead\r");
    typeKeys("edited");
    key(RAWKEY_LEFT);
    key(RAWKEY_LEFT);
    ASSERT_EQ(line(), "ahead\nedited");
    key(0x33, IEQUALIFIER_CONTROL);
    EXPECT_EQ(shell.waitFor(SIGBREAKF_CTRL_C), SIGBREAKF_CTRL_C);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(data()->cursor, 0u);
    EXPECT_EQ(data()->typedLength, 0u);
    EXPECT_EQ(screen().rowText(2), "edited");
    EXPECT_EQ(screen().cursor().column, 7);
    typeKeys("ls\r");
    EXPECT_EQ(line(), "ls\n");
    console.writerPort = nullptr;
    console.readerPort = nullptr;
}

// A reader that asks is told how many break keys came before each answer:
// a break with no completed line waiting counts at once, and a READ that
// asks gets a count it was not told alone (0 bytes, ERROR_BREAK), at once
// or when it comes; a break typed after
// completed lines counts once they were read. A READ that does not ask is
// not answered for a break.
TEST_F(ShellPageKeys, ABreakTakesItsPlaceAmongTheLinesAnAskingReaderGets) {
    showFocusedPage();
    SignalListener shell;
    console.writerPort = shell.port();
    console.readerPort = shell.port();
    struct Answer {
        std::string bytes;
        SIPTR result2;
        SIPTR breaks;
    };
    const auto answered = [](const Read& read) {
        EXPECT_EQ(read.packet.dp_Arg4, CONSOLE_ORDER_GIVEN);
        return Answer{read.got(), read.packet.dp_Res2, read.packet.dp_Arg5};
    };
    const auto same = [](const Answer& a, const Answer& b) {
        return a.bytes == b.bytes && a.result2 == b.result2 && a.breaks == b.breaks;
    };
    const auto asking = [](Read& read) { read.packet.dp_Arg4 = CONSOLE_ORDER_ASKED; };

    Read plain;
    queueRead(plain, 100);
    key(0x22, IEQUALIFIER_CONTROL);  // d
    EXPECT_EQ(plain.packet.dp_Res1, -7) << "a reader that does not ask waits for a line";
    typeKeys("x\r");
    EXPECT_EQ(plain.got(), "x\n");
    EXPECT_EQ(plain.packet.dp_Arg4, 0);

    // Told of that break when it asks; then told of the next one at once.
    Read first, second;
    asking(first);
    queueRead(first, 100);
    EXPECT_TRUE(same(answered(first), {"", ERROR_BREAK, 1})) << first.packet.dp_Arg5;
    asking(second);
    queueRead(second, 100);
    EXPECT_EQ(second.packet.dp_Res1, -7);
    key(0x22, IEQUALIFIER_CONTROL);
    EXPECT_TRUE(same(answered(second), {"", ERROR_BREAK, 2})) << second.packet.dp_Arg5;

    // Ctrl-D after two lines the reader has not read: it counts after them,
    // and the line typed after it carries the count.
    typeKeys("ab\rc\r");
    key(0x22, IEQUALIFIER_CONTROL);
    typeKeys("after\r");
    Read reads[3];
    const Answer expected[] = {{"ab\n", 0, 2}, {"c\n", 0, 2}, {"after\n", 0, 3}};
    for (int i = 0; i < 3; ++i) {
        asking(reads[i]);
        queueRead(reads[i], 100);
        const Answer got = answered(reads[i]);
        EXPECT_TRUE(same(got, expected[i])) << i << ": " << got.bytes << " " << got.result2 << " " << got.breaks;
    }

    // Ctrl-C drops the lines before it: it counts at once.
    typeKeys("dropped\r");
    key(0x33, IEQUALIFIER_CONTROL);
    Read last;
    asking(last);
    queueRead(last, 100);
    EXPECT_TRUE(same(answered(last), {"", ERROR_BREAK, 4}));
    EXPECT_EQ(shell.waitFor(SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D), SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D);
    replied();
    console.writerPort = nullptr;
    console.readerPort = nullptr;
}

// A terminal that keeps its input at an interrupt (NOFLSH): Control-C
// keeps the lines typed ahead and the line being edited, which goes on.
TEST_F(ShellPageKeys, ControlCKeepsTheTypedInputWhenTheTerminalSaysSo) {
    showFocusedPage();
    SignalListener shell;
    console.writerPort = shell.port();
    console.readerPort = shell.port();
    console.keepInputOnBreak = 1;
    typeKeys("ahead\rPPP");
    key(0x33, IEQUALIFIER_CONTROL);
    EXPECT_EQ(shell.waitFor(SIGBREAKF_CTRL_C), SIGBREAKF_CTRL_C);
    typeKeys("QQQ\r");
    EXPECT_EQ(line(), "ahead\nPPPQQQ\n");
    console.keepInputOnBreak = 0;
    console.writerPort = nullptr;
    console.readerPort = nullptr;
}

// The reader's terminal's suspend and quit keys act at once, as Ctrl-C
// does, and reach the reader as bytes of their own in their place.
TEST_F(ShellPageKeys, TheReadersJobKeysGoAtOnceAsBytesInTheirPlace) {
    showFocusedPage();
    console.suspendCharacter = 0x1a;
    console.quitCharacter = 0x1c;
    // The lines typed ahead and the line being edited go; the key is next.
    typeKeys("ahead\rhalf");
    key(0x31, IEQUALIFIER_CONTROL);  // z
    EXPECT_EQ(line(), "");
    Read first, second, third;
    queueRead(first, 100);
    EXPECT_EQ(first.got(), "\x1a");
    typeKeys("after\r");
    queueRead(second, 100);
    EXPECT_EQ(second.got(), "after\n");
    // A reader already waiting gets it without Return.
    queueRead(third, 100);
    EXPECT_EQ(third.packet.dp_Res1, -7);
    key(0x0d, IEQUALIFIER_CONTROL);  // backslash
    EXPECT_EQ(third.got(), "\x1c");
    // Kept input (NOFLSH): the lines typed before the key are read first,
    // the line being edited after it.
    console.keepInputOnBreak = 1;
    typeKeys("one\rtwo");
    key(0x31, IEQUALIFIER_CONTROL);
    typeKeys("\r");
    Read reads[3];
    const char* expected[] = {"one\n", "\x1a", "two\n"};
    for (int i = 0; i < 3; ++i) {
        queueRead(reads[i], 100);
        EXPECT_EQ(reads[i].got(), expected[i]) << i;
    }
    console.keepInputOnBreak = 0;
    // No job keys (the terminal makes no signals): Ctrl-Z is typed.
    console.suspendCharacter = 0;
    console.quitCharacter = 0;
    key(0x31, IEQUALIFIER_CONTROL);
    EXPECT_EQ(line(), "\x1a");
    replied();
}

TEST_F(ShellPageKeys, ControlDEAndFAreBreaksTooAndNoOtherLetterIs) {
    showFocusedPage();
    SignalListener shell;
    console.writerPort = shell.port();
    console.readerPort = shell.port();
    key(0x22, IEQUALIFIER_CONTROL);  // d
    key(0x12, IEQUALIFIER_CONTROL);  // e
    key(0x23, IEQUALIFIER_CONTROL | IEQUALIFIER_LSHIFT);  // F
    const ULONG all = SIGBREAKF_CTRL_D | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;
    EXPECT_EQ(shell.waitFor(all), all);
    key(0x21, IEQUALIFIER_CONTROL);  // s: a control byte for the line
    EXPECT_EQ(line(), "\x13");
    console.writerPort = nullptr;
    console.readerPort = nullptr;
}

TEST_F(ShellPageKeys, InRawModeControlCReachesTheReaderAsAByte) {
    showFocusedPage();
    SignalListener shell;
    console.writerPort = shell.port();
    console.readerPort = shell.port();
    console.rawMode = 1;
    key(0x33, IEQUALIFIER_CONTROL);
    typeKeys("a");
    EXPECT_EQ(line(), "\x03" "a");
    EXPECT_EQ(shell.waitFor(0), 0u);
    console.writerPort = nullptr;
    console.readerPort = nullptr;
}

// With two pages in one window, keys go to the active one only, in cooked
// and in raw mode.
TEST_F(ShellPageKeys, KeysReachTheActivePageOfTwo) {
    ConsoleUnit other{};
    NewList(&other.pendingWrites);
    NewList(&other.heldWrites);
    NewList(&other.pendingReads);
    NewList(&other.pendingWaits);
    Object* second = NewObject(spyClass->mcc_Class, nullptr, MUIA_Page_Console, &other, TAG_DONE);
    showPages({newPage(), second});
    ShellPageData* secondData = MUIPage_Data(second);
    ASSERT_TRUE(driver.focus(second));

    for (LONG raw : {0, 1}) {
        console.rawMode = raw;
        other.rawMode = raw;
        typeKeys("ls");
        key(RAWKEY_LEFT);
        EXPECT_EQ(data()->lineEnd, 0u) << "raw " << raw;
        const std::string expected = raw ? "ls\033[D" : "ls";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(secondData->lineBuffer), secondData->lineEnd), expected)
            << "raw " << raw;
        DoMethod(second, MUIM_Page_Reset);
    }
    disposeTree();
}

}  // namespace
