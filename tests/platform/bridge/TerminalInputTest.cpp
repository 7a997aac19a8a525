/*
 * Checks how input from a page, its breaks and its ends of file become actions on a terminal. The
 * termios modes are passed with each call, while TerminalInput keeps an unfinished password line
 * between calls, so several tests feed one object in steps. Results are flattened to short strings
 * by describe, which lets a test compare content and order at once; the order matters, because a
 * flush must come before its signal and an echo after it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "dos/bridge/PseudoTerminal.h"
#include "dos/bridge/TerminalInput.h"

namespace {

using standin::bridge::InputAction;
using standin::bridge::initialModes;
using standin::bridge::PageMode;
using standin::bridge::pageModeOf;
using standin::bridge::TerminalInput;

// The actions as text: "Q:bytes", "S:signal", "F" (input flushed), "D"
// (output discarded), "E:bytes".
std::vector<std::string> describe(const std::vector<InputAction>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) {
        switch (a.kind) {
        case InputAction::Queue: out.push_back("Q:" + a.bytes); break;
        case InputAction::Signal: out.push_back("S:" + std::to_string(a.signal)); break;
        case InputAction::Flush: out.push_back("F"); break;
        case InputAction::Discard: out.push_back("D"); break;
        case InputAction::Echo: out.push_back("E:" + a.bytes); break;
        }
    }
    return out;
}

// Bits are set first and cleared second, so one named in both arguments ends up cleared.
termios withLocal(tcflag_t set, tcflag_t cleared) {
    termios modes = initialModes();
    modes.c_lflag = (modes.c_lflag | set) & ~cleared;
    return modes;
}

using Actions = std::vector<std::string>;

TEST(PageModes, CookedOnlyWhileTheTerminalEditsAndEchoes) {
    EXPECT_EQ(pageModeOf(initialModes()), PageMode::Cooked);
    EXPECT_EQ(pageModeOf(withLocal(0, ECHO)), PageMode::Raw);
    EXPECT_EQ(pageModeOf(withLocal(0, ICANON)), PageMode::Raw);
    EXPECT_EQ(pageModeOf(withLocal(0, ICANON | ECHO)), PageMode::Raw);
}

TEST(CookedInput, PassesThePagesLinesWithCarriageReturnsTurnedIntoLineFeeds) {
    TerminalInput input;
    EXPECT_EQ(describe(input.feed("echo hi\n", initialModes())), (Actions{"Q:echo hi\n"}));
    EXPECT_EQ(describe(input.feed("ls\r", initialModes())), (Actions{"Q:ls\n"}));
    // IGNCR drops the carriage return before it could be turned into a line feed, so "a\rb\n"
    // arrives as "ab\n".
    termios ignoring = initialModes();
    ignoring.c_iflag |= IGNCR;
    EXPECT_EQ(describe(input.feed("a\rb\n", ignoring)), (Actions{"Q:ab\n"}));
    // With ICRNL off the carriage return stays, and INLCR turns the line feed into one.
    termios plain = initialModes();
    plain.c_iflag &= ~ICRNL;
    plain.c_iflag |= INLCR;
    EXPECT_EQ(describe(input.feed("a\rb\n", plain)), (Actions{"Q:a\rb\r"}));
}

TEST(SignalCharacters, BecomeSignalsAndDropWhatWaits) {
    const termios raw = withLocal(0, ICANON | ECHO);
    TerminalInput input;
    // The literal is split because "\x03c" would be read as a single hex escape. Bytes before the
    // interrupt are queued first, and the flush then drops them.
    EXPECT_EQ(describe(input.feed("ab\x03" "c", raw)),
              (Actions{"Q:ab", "F", "D", "S:" + std::to_string(SIGINT), "Q:c"}));
    // Each signal character flushes and discards for itself, even straight after another.
    EXPECT_EQ(describe(input.feed("\x1c\x1a", raw)),
              (Actions{"F", "D", "S:" + std::to_string(SIGQUIT), "F", "D", "S:" + std::to_string(SIGTSTP)}));
    // NOFLSH keeps the input; without ISIG the byte is input.
    EXPECT_EQ(describe(input.feed("\x03", withLocal(NOFLSH, ICANON | ECHO))), (Actions{"S:" + std::to_string(SIGINT)}));
    EXPECT_EQ(describe(input.feed("\x03", withLocal(0, ICANON | ECHO | ISIG))), (Actions{"Q:\x03"}));
}

// Ctrl-C from the page acts as the interrupt character typed at the
// terminal, whatever the page's mode: the input typed before it and the
// output not shown go before the signal, the echo comes after; the password
// line being edited here goes too.
TEST(SignalCharacters, ABreakFromThePageIsTheInterruptCharacter) {
    const std::string sigint = "S:" + std::to_string(SIGINT);
    termios noInterrupt = initialModes();
    // Disabling VINTR takes the typed character away, yet a break from the page must still signal.
    noInterrupt.c_cc[VINTR] = _POSIX_VDISABLE;
    termios noControlEcho = initialModes();
    noControlEcho.c_lflag &= ~ECHOCTL;
    const struct {
        const char* name;
        termios modes;
        Actions actions;
    } cases[] = {
        {"cooked", initialModes(), {"F", "D", sigint, "E:^C"}},
        {"no echo", withLocal(0, ECHO), {"F", "D", sigint}},
        {"noflsh", withLocal(NOFLSH, 0), {sigint, "E:^C"}},
        {"no ECHOCTL", noControlEcho, {"F", "D", sigint, "E:\x03"}},
        {"no VINTR", noInterrupt, {"F", "D", sigint, "E:^C"}},
        {"no ISIG", withLocal(0, ISIG), {"Q:\x03"}},
    };
    // NOFLSH takes away the flush and the discard, a cleared ECHO only the echo, and a cleared
    // ISIG turns the break into the plain byte 0x03. A new TerminalInput for each case keeps state
    // from carrying over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalInput input;
        EXPECT_EQ(describe(input.interrupt(c.modes)), c.actions);
    }
    TerminalInput password;
    const termios hidden = withLocal(0, ECHO);
    // Nothing comes out until the line ends: "secr" waits in the object, the break drops it, and
    // only "et" is handed over.
    EXPECT_TRUE(password.feed("secr", hidden).empty());
    password.interrupt(hidden);
    EXPECT_EQ(password.line(), "");
    EXPECT_EQ(describe(password.feed("et\n", hidden)), (Actions{"Q:et\n"}));
}

TEST(RawInput, EchoesAsTheKernelWouldWhenEchoIsOn) {
    TerminalInput input;
    const termios echoing = withLocal(0, ICANON);
    // The queue gets the escape byte itself while the echo shows it as ^[. The carriage return is
    // queued as a line feed and echoed as "\r\n"; the tab is echoed unchanged.
    EXPECT_EQ(describe(input.feed("q\x1b[A\r\t", echoing)), (Actions{"Q:q\x1b[A\n\t", "E:q^[[A\r\n\t"}));
    EXPECT_EQ(describe(input.feed("\x03", echoing)), (Actions{"F", "D", "S:" + std::to_string(SIGINT), "E:^C"}));
    EXPECT_EQ(describe(input.feed("q\r", withLocal(0, ICANON | ECHO))), (Actions{"Q:q\n"}));
}

// A password prompt: the line is edited here and nothing is echoed.
TEST(PasswordInput, EditsTheLineWithoutEcho) {
    const termios password = withLocal(0, ECHO);
    TerminalInput input;
    // The backspace removes the x, leaving "sec". In the next feed 0x7f erases the r just typed,
    // and "ret" completes "secret".
    EXPECT_EQ(describe(input.feed("sx\bec", password)), (Actions{}));
    EXPECT_EQ(input.line(), "sec");
    EXPECT_EQ(describe(input.feed("r\x7f" "ret\r", password)), (Actions{"Q:secret\n"}));
    // Kill erases the line; an erase takes a whole UTF-8 character.
    EXPECT_EQ(describe(input.feed("junk\x15" "caf\xc3\xa9\b\xc3\xa9\n", password)), (Actions{"Q:caf\xc3\xa9\n"}));
}

TEST(PasswordInput, EndOfFileHandsOverTheLineWithoutItsEndOrEndsTheInput) {
    const termios password = withLocal(0, ECHO);
    TerminalInput input;
    // On a line with text the end-of-file byte is used up in handing over the text. On an empty
    // line the byte itself is queued, so that the terminal sees the end of input.
    EXPECT_EQ(describe(input.feed("abc\x04", password)), (Actions{"Q:abc"}));
    EXPECT_EQ(describe(input.feed("\x04", password)), (Actions{"Q:\x04"}));
    // endOfFile must act as the typed character does: first the waiting text, then the byte once
    // the line is empty.
    input.feed("xy", password);
    EXPECT_EQ(describe(input.endOfFile(password)), (Actions{"Q:xy"}));
    EXPECT_EQ(describe(input.endOfFile(password)), (Actions{"Q:\x04"}));
}

TEST(EndOfFile, IsVeofInCanonicalModeAndAPlainByteOtherwise) {
    TerminalInput input;
    EXPECT_EQ(describe(input.endOfFile(initialModes())), (Actions{"Q:\x04"}));
    EXPECT_EQ(describe(input.endOfFile(withLocal(0, ICANON))), (Actions{"Q:\x04"}));
}

}  // namespace
