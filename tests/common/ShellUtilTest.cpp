/*
 * Checks the shell's helper functions in two groups. The text helpers run over small tables of
 * input and expected result, with the stress on where parsing stops, what is cut and what is left
 * untouched. The process helpers run against live processes: a Waiter sleeps until it gets CTRL_F,
 * so a test can see whether a signal really arrived, and ports that have been deleted show that a
 * stale pointer is answered with 0 or passed over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <charconv>
#include <future>
#include <string>
#include <thread>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/tasks.h>

#include "ConsoleLink.hpp"
#include "ShellUtil.hpp"

namespace {

using namespace std::chrono_literals;

// Parsing stops at the first character that does not fit and keeps what it has, so "-42abc" gives
// -42. Only a lower-case 0x starts a hex number: "0X10" ends after its first 0. Values wrap to 32
// bits, so 4294967297, which is 2^32 + 1, gives 1 and 0xffffffff gives -1.
TEST(ShellUtil, ParseNumber) {
    struct Case {
        const char* text;
        LONG expected;
    } cases[] = {
        {"0x10", 16},       {"0X10", 0},          {"-42abc", -42}, {"123", 123},       {"", 0},
        {"-", 0},           {"abc", 0},           {"7 8", 7},      {"0xffffffff", -1}, {"4294967297", 1},
        {"-2147483648", static_cast<LONG>(0x80000000u)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
}

// No prefix is accepted here: "0x10" is the digit 0 followed by a character that ends the number.
// Digits may be of either case, and text without a leading hex digit gives 0.
TEST(ShellUtil, ParseHex) {
    struct Case {
        const char* text;
        IPTR expected;
    } cases[] = {
        {"1f2E", 0x1F2E}, {"0x10", 0},   {"", 0},   {"zz", 0}, {"ABCdef", 0xABCDEF},
        {"12zz", 0x12},   {"ff:", 0xFF}, {"7fffffffffffffff", IPTR(0x7fffffffffffffff)},
        {"10000000000000001", 1},  // wraps modulo 2^64
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHex(c.text), c.expected) << c.text;
}

TEST(ShellUtil, ParseHexKeepsAPortAddressWhole) {
    MsgPort* port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    const IPTR address = reinterpret_cast<IPTR>(port);
    // to_chars writes no terminator. The array starts as zeros and its last byte is kept out of
    // the range, so the digits end in a null.
    char digits[32] = {};
    std::to_chars(digits, digits + sizeof digits - 1, static_cast<uintptr_t>(address), 16);  // as "{:x}" writes it
    const std::string written = digits;
    EXPECT_EQ(ParseHex(written.c_str()), address) << written;
    // Twelve digits need more than 32 bits; a 32-bit result would keep only 0x345678ab.
    EXPECT_EQ(ParseHex("7f12345678ab"), IPTR(0x7f12345678ab));  // a 48-bit address
    DeleteMsgPort(port);
}

// A colon does not end a token, so "a:b" counts as 3. The length is capped at 32767, which the
// text of 40000 characters shows.
TEST(ShellUtil, TokenLengthStopsAtEveryTokenEnd) {
    for (char end : {'\0', '\t', ' ', '\n', '\r', ',', ';', '\\', '/', '"'}) {
        std::string text = "abc";
        text += end;
        text += "def";
        EXPECT_EQ(TokenLength(text.c_str()), 3) << "end " << int(end);
    }
    EXPECT_EQ(TokenLength(""), 0);
    EXPECT_EQ(TokenLength("a:b"), 3);
    const std::string huge(40000, 'x');
    EXPECT_EQ(TokenLength(huge.c_str()), 32767);
}

// The result points at the first colon, space or slash, or at the terminator if there is none. In
// "a b:c" the space at 1 wins over the colon at 3, and in "dir/x:y" the slash does.
TEST(ShellUtil, FindDevicePartEnd) {
    struct Case {
        const char* text;
        size_t offset;
    } cases[] = {
        {"skelda:PORT12ab", 6}, {"noColon", 7}, {"", 0}, {"a b:c", 1}, {":x", 0}, {"dir/x:y", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDevicePartEnd(c.text) - c.text, ptrdiff_t(c.offset)) << c.text;
}

// SkipBlanks passes over double quotes as well as spaces and tabs, SkipSpaces does not. For two
// spaces, a tab, a quote and x they stop at 4 and 3. A newline stops both.
TEST(ShellUtil, SkipBlanksAndSkipSpaces) {
    struct Case {
        const char* text;
        size_t blanks, spaces;
    } cases[] = {
        {"  \t\"x", 4, 3}, {"x", 0, 0}, {"", 0, 0}, {"\"\" cd", 3, 0}, {" \n", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkipBlanks(c.text) - c.text, ptrdiff_t(c.blanks)) << c.text;
        EXPECT_EQ(SkipSpaces(c.text) - c.text, ptrdiff_t(c.spaces)) << c.text;
    }
}

// Each quote gets a star before it, and the size counts the terminator. The text a"b grows from 3
// to 4 characters and so needs 5 bytes: with 5 it is escaped, with 4 nothing changes.
TEST(ShellUtil, EscapeQuotes) {
    struct Case {
        const char* text;
        ULONG size;
        const char* expected;
    } cases[] = {
        {"a\"b", 16, "a*\"b"},
        {"\"\"", 16, "*\"*\""},
        {"plain", 16, "plain"},
        {"", 16, ""},
        {"a\"b", 5, "a*\"b"},  // exactly fits with its terminator
        {"a\"b", 4, "a\"b"},   // does not fit: left unchanged
    };
    for (const Case& c : cases) {
        char buffer[32] = {};
        // The fill makes the byte just after the allowed size a marker, which must still be there
        // after the call.
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.text);
        EscapeQuotes(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.text << " in " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }
}

TEST(ShellUtil, HasSpace) {
    EXPECT_EQ(HasSpace("a b"), 1);
    EXPECT_EQ(HasSpace("a\tb"), 0);
    EXPECT_EQ(HasSpace(""), 0);
    EXPECT_EQ(HasSpace("ab "), 1);
}

TEST(ShellUtil, CopyHelpersCutToTheDestinationAndTerminate) {
    char small[4];
    std::memset(small, '#', sizeof small);

    // Four bytes hold three characters and the terminator, hence "abc". A token that starts with a
    // space is empty at once.
    CopyToken("abcdef ghi", small, sizeof small);
    EXPECT_STREQ(small, "abc");
    CopyToken(" leading", small, sizeof small);
    EXPECT_STREQ(small, "");

    const char* source = "echo hello; next";
    const char* stop = CopyUntilLineEnd(source, small, sizeof small);
    EXPECT_STREQ(small, "ech");
    EXPECT_EQ(*stop, ';') << "the stop is the line end, also when the copy was cut";

    const char* next = CopyPathField("abcdef/x", small, sizeof small);
    EXPECT_STREQ(small, "abc");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next, "x");

    char zero = '#';
    // With size 0 there is no room even for a terminator, so nothing may be written.
    CopyToken("abc", &zero, 0);
    EXPECT_EQ(zero, '#');
}

TEST(ShellUtil, CopyUntilLineEndStopsAtEachLineEnd) {
    char buffer[32];
    for (char end : {'\0', '\n', '\r', ';'}) {
        std::string text = "cd work";
        text += end;
        text += "rest";
        const char* stop = CopyUntilLineEnd(text.c_str(), buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "cd work");
        EXPECT_EQ(stop - text.c_str(), 7);
    }
}

// A slash inside quotes belongs to the field, and the quotes are copied with it. The result points
// behind the separating slash, or is null after the last field; a newline ends the path just as
// the terminator does.
TEST(ShellUtil, CopyPathFieldKeepsQuotedSlashes) {
    const char* text = "a/\"b/c\"/d";
    char field[32];
    const char* next = CopyPathField(text, field, sizeof field);
    EXPECT_STREQ(field, "a");
    next = CopyPathField(next, field, sizeof field);
    EXPECT_STREQ(field, "\"b/c\"");
    next = CopyPathField(next, field, sizeof field);
    EXPECT_STREQ(field, "d");
    EXPECT_EQ(next, nullptr);

    EXPECT_EQ(CopyPathField("x\ny", field, sizeof field), nullptr);
    EXPECT_STREQ(field, "x");
}

void waitUntilEnded(Task* task) {
    // Gives up after 400 rounds of 5 ms, about two seconds. The assertion below then leaves only
    // this helper, not the test that called it.
    for (int i = 0; i < 400 && standin::taskAlive(task); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(standin::taskAlive(task));
}

// A process on its own thread that waits for CTRL_F and reports it; it is
// woken and gone when the object ends.
struct Waiter {
    std::promise<void> ready;
    std::promise<void> wokePromise;
    // Shared, because the tests take a copy to wait on while the destructor waits on it too. It
    // must be declared after wokePromise, from which it is initialised.
    std::shared_future<void> woke = wokePromise.get_future().share();
    Process* process = nullptr;

    explicit Waiter(bool background, bool withCli = true) {
        // Builds the stand-in's Workbench record now, not later in the storage
        // this process leaves behind.
        standin::taskAlive(nullptr);
        process = standin::exec::startProcess(
            "waiter",
            [this] {
                ready.set_value();
                // A signal that arrives between ready and this call stays pending, so it is not
                // lost.
                Wait(SIGBREAKF_CTRL_F);
                wokePromise.set_value();
            },
            withCli, true, [background](Process* p) {
                if (background && p->pr_CLI)
                    static_cast<CommandLineInterface*>(BADDR(p->pr_CLI))->cli_Background = DOSTRUE;
            });
        ready.get_future().wait();
    }
    ~Waiter() {
        // Until it is woken it waits, so it is still there to be signalled.
        if (woke.wait_for(0s) != std::future_status::ready) Signal(&process->pr_Task, SIGBREAKF_CTRL_F);
        // The process still uses this object's promise when woke becomes ready, so the object must
        // stay until the process has ended as well.
        woke.wait();
        waitUntilEnded(&process->pr_Task);
    }
};

TEST(ShellUtil, SignalIfAliveLeavesTheCallerAlone) {
    MsgPort* own = CreateMsgPort();
    ASSERT_NE(own, nullptr);
    // Clears CTRL_F first, so that the mask read back below shows only what the calls in between
    // have set.
    SetSignal(0, SIGBREAKF_CTRL_F);
    EXPECT_EQ(SignalIfAlive(own, SIGBREAKF_CTRL_F, FALSE), 0);
    EXPECT_EQ(SignalIfAlive(&reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort, SIGBREAKF_CTRL_F, FALSE), 0);
    EXPECT_EQ(SetSignal(0, SIGBREAKF_CTRL_F) & SIGBREAKF_CTRL_F, 0u);
    EXPECT_EQ(SignalIfAlive(nullptr, SIGBREAKF_CTRL_F, FALSE), 0);
    DeleteMsgPort(own);
}

TEST(ShellUtil, SignalIfAliveSkipsABackgroundCliOnlyWhenAsked) {
    Waiter waiter(true);
    auto woke = waiter.woke;
    EXPECT_EQ(SignalIfAlive(&waiter.process->pr_MsgPort, SIGBREAKF_CTRL_F, TRUE), 0);
    // Silence can only be watched for a limited time. The same process is then signalled without
    // the skip flag, which shows that it was the flag that held the signal back.
    EXPECT_EQ(woke.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(SignalIfAlive(&waiter.process->pr_MsgPort, SIGBREAKF_CTRL_F, FALSE), 1);
    EXPECT_EQ(woke.wait_for(2s), std::future_status::ready);
}

TEST(ShellUtil, SignalIfAliveSignalsAForegroundProcessAlsoWithTheSkipFlag) {
    Waiter waiter(false);
    auto woke = waiter.woke;
    EXPECT_EQ(SignalIfAlive(&waiter.process->pr_MsgPort, SIGBREAKF_CTRL_F, TRUE), 1);
    EXPECT_EQ(woke.wait_for(2s), std::future_status::ready);
}

// The ports below no longer exist; their storage is freed (or poisoned), so
// a read shows under AddressSanitizer.
TEST(ShellUtil, SignalIfAliveNeverReadsAPortThatIsGone) {
    standin::taskAlive(nullptr);  // builds the Workbench record now, not in the ended record's storage
    std::promise<void> done;
    Process* ended = standin::exec::startProcess("ended", [&] { done.set_value(); }, true);
    MsgPort* endedPort = &ended->pr_MsgPort;
    done.get_future().wait();
    waitUntilEnded(&ended->pr_Task);
    EXPECT_EQ(SignalIfAlive(endedPort, SIGBREAKF_CTRL_F, FALSE), 0);

    MsgPort* deleted = CreateMsgPort();
    DeleteMsgPort(deleted);
    EXPECT_EQ(SignalIfAlive(deleted, SIGBREAKF_CTRL_F, FALSE), 0);

    // This address was never obtained from a port, so the answer has to come without reading
    // through it.
    EXPECT_EQ(SignalIfAlive(reinterpret_cast<MsgPort*>(IPTR(0x12345678)), SIGBREAKF_CTRL_F, FALSE), 0);
}

TEST(ShellUtil, FindForegroundProcessNeedsAnOpenHandle) {
    Waiter writer(false);
    ConsoleUnit console{};
    console.writerPort = &writer.process->pr_MsgPort;
    // With openCount still 0 there is no foreground process, although the writer is alive.
    // FindConsoleProcess does not depend on the count and finds it.
    EXPECT_EQ(FindForegroundProcess(&console), nullptr);
    EXPECT_EQ(FindConsoleProcess(&console), writer.process);
    console.openCount = 1;
    EXPECT_EQ(FindForegroundProcess(&console), writer.process);
}

TEST(ShellUtil, FindForegroundProcessFallsBackToTheReader) {
    Waiter reader(false);
    Waiter plainProcess(false, false);  // no CLI: never a console's shell
    ConsoleUnit console{};
    console.openCount = 2;
    // The writer is tried before the reader. It is passed over here for having no CLI and further
    // down because its port is gone; once the reader is null too, nothing is left to return.
    console.writerPort = &plainProcess.process->pr_MsgPort;
    console.readerPort = &reader.process->pr_MsgPort;
    EXPECT_EQ(FindForegroundProcess(&console), reader.process);

    MsgPort* deleted = CreateMsgPort();
    DeleteMsgPort(deleted);
    console.writerPort = deleted;
    EXPECT_EQ(FindForegroundProcess(&console), reader.process);

    console.readerPort = nullptr;
    EXPECT_EQ(FindForegroundProcess(&console), nullptr);
}

}  // namespace
