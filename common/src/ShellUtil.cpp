/*
 * Reaches the live task behind a message port and does small parsing, copying and quoting jobs on
 * NUL-terminated text. The port functions share one check that runs under Forbid: the port must be
 * registered as live, signal a task, and that task must be waiting or ready. Signalling and the
 * search for a console's CLI process both build on it. The text functions share one token-end test
 * and one hexadecimal digit reader; the copying ones count the terminator in the size they are
 * given.
 */
#include "ShellUtil.hpp"

#include <cstring>

#include <dos/dosextens.h>
#include <proto/exec.h>

#include "ConsoleLink.hpp"

namespace {

bool isTokenEnd(char c) {
    switch (c) {
    case '\0':
    case '\t':
    case ' ':
    case '\n':
    case '\r':
    case ',':
    case ';':
    case '\\':
    case '/':
    case '"':
        return true;
    default:
        return false;
    }
}

// The -1 for any other character, NUL included, is what ends the loop in ParseHex.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The signal task of a PA_SIGNAL port when it is a waiting or ready task
// other than the caller. Call under Forbid: the port is read only once the
// registry has confirmed it, and stays valid until Permit.
struct Task* liveSignalTask(struct MsgPort* port) {
    if (!port || !AOS_IsLivePort(port)) return nullptr;
    // mp_SigTask holds a task only for PA_SIGNAL; with another action the field can point to
    // something else, such as a software interrupt.
    if ((port->mp_Flags & PF_ACTION) != PA_SIGNAL) return nullptr;
    struct Task* task = port->mp_SigTask;
    return AOS_IsWaitingOrReadyTask(task) ? task : nullptr;
}

// Only an NT_PROCESS node heads a full Process, so the type is tested before pr_CLI is read.
// pr_CLI is a BPTR, and a process without a CLI gives null here.
struct CommandLineInterface* cliOf(struct Task* task) {
    if (task->tc_Node.ln_Type != NT_PROCESS) return nullptr;
    return static_cast<struct CommandLineInterface*>(BADDR(reinterpret_cast<struct Process*>(task)->pr_CLI));
}

// The result is a plain pointer returned after Permit, and nothing here keeps the process alive.
// Forbid nests, so a caller can hold its own around the call and the use.
struct Process* cliProcessBehind(struct MsgPort* port) {
    Forbid();
    struct Task* task = liveSignalTask(port);
    struct Process* result = (task && cliOf(task)) ? reinterpret_cast<struct Process*>(task) : nullptr;
    Permit();
    return result;
}

}  // namespace

LONG SignalIfAlive(struct MsgPort* port, ULONG signals, BOOL skipBackground) {
    if (!port) return 0;
    Forbid();
    struct Task* task = liveSignalTask(port);
    if (!task) {
        Permit();
        return 0;
    }
    if (skipBackground) {
        struct CommandLineInterface* cli = cliOf(task);
        if (cli && cli->cli_Background) {
            Permit();
            return 0;
        }
    }
    // Still under the Forbid that covered the check, so the task cannot end between being found
    // and being signalled.
    Signal(task, signals);
    Permit();
    return 1;
}

struct Process* FindConsoleProcess(struct ConsoleUnit* console) {
    if (!console) return nullptr;
    struct MsgPort* writer = console->writerPort.load();
    if (struct Process* process = cliProcessBehind(writer)) return process;
    struct MsgPort* reader = console->readerPort.load();
    // When both ports are the same, a second lookup would only repeat the one that just failed.
    if (reader != writer) return cliProcessBehind(reader);
    return nullptr;
}

struct Process* FindForegroundProcess(struct ConsoleUnit* console) {
    if (!console || console->openCount.load() == 0) return nullptr;
    return FindConsoleProcess(console);
}

IPTR ParseHex(CONST_STRPTR text) {
    IPTR value = 0;
    if (!text) return 0;
    // Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
    for (int digit; (digit = hexDigit(*text)) >= 0; ++text) value = value * 16 + static_cast<IPTR>(digit);
    return value;
}

LONG ParseNumber(CONST_STRPTR text) {
    if (!text) return 0;
    // Only the low 32 bits are kept, so "0xFFFFFFFF" gives -1. The prefix is tested before the
    // sign, so "-0x10" is read as decimal and stops at the 'x' with 0.
    if (text[0] == '0' && text[1] == 'x') return static_cast<LONG>(static_cast<ULONG>(ParseHex(text + 2)));
    bool negative = *text == '-';
    if (negative) ++text;
    ULONG value = 0;  // unsigned, so overflow wraps without undefined behaviour
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<ULONG>(*text - '0');
    return static_cast<LONG>(negative ? 0U - value : value);
}

CONST_STRPTR SkipBlanks(CONST_STRPTR text) {
    while (*text == '\t' || *text == ' ' || *text == '"') ++text;
    return text;
}

CONST_STRPTR SkipSpaces(CONST_STRPTR text) {
    while (*text == '\t' || *text == ' ') ++text;
    return text;
}

WORD TokenLength(CONST_STRPTR text) {
    // The 32767 limit is the largest WORD, so the count cannot overflow on a longer token.
    WORD length = 0;
    while (length < 32767 && !isTokenEnd(text[length])) ++length;
    return length;
}

CONST_STRPTR FindDevicePartEnd(CONST_STRPTR text) {
    while (!isTokenEnd(*text) && *text != ':') ++text;
    return text;
}

void CopyToken(CONST_STRPTR source, STRPTR destination, ULONG size) {
    if (size == 0) return;
    ULONG length = static_cast<ULONG>(TokenLength(source));
    // One byte is kept for the terminator: with size 4, "abcdef" becomes "abc".
    if (length > size - 1) length = size - 1;
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

CONST_STRPTR CopyUntilLineEnd(CONST_STRPTR source, STRPTR destination, ULONG size) {
    ULONG written = 0;
    // The loop runs on after the destination is full, since the caller needs the real stop in the
    // source.
    for (; *source && *source != '\n' && *source != '\r' && *source != ';'; ++source)
        if (written + 1 < size) destination[written++] = *source;
    if (size > 0) destination[written] = '\0';
    return source;
}

void EscapeQuotes(STRPTR text, ULONG size) {
    size_t length = std::strlen(text);
    size_t quotes = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '"') ++quotes;
    // The buffer must hold the text, one extra byte per quote and the terminator: a"b has 3
    // characters and 1 quote and needs 5 bytes.
    if (quotes == 0 || length + quotes + 1 > size) return;
    // From the end backwards, so that every character moves once.
    size_t to = length + quotes;
    text[to] = '\0';
    // The write position stays at or ahead of the read position, so no unread character is
    // overwritten. For a"b, 'b' goes to 3, the quote to 2, '*' to 1 and 'a' to 0, giving a*"b.
    for (size_t from = length; from-- > 0;) {
        text[--to] = text[from];
        if (text[from] == '"') text[--to] = '*';
    }
}

CONST_STRPTR CopyPathField(CONST_STRPTR source, STRPTR destination, ULONG size) {
    ULONG written = 0;
    bool quoted = false;
    auto put = [&](char c) {
        if (written + 1 < size) destination[written++] = c;
    };
    for (;; ++source) {
        char c = *source;
        if (c == '\0' || c == '\n' || c == '\r') {
            if (size > 0) destination[written] = '\0';
            // Null marks the last field. The end of the line counts even inside an open quote.
            return nullptr;
        }
        // With "a/b"/c the first slash is copied because the quote is open; the second ends the
        // field and the result points at c.
        if (c == '/' && !quoted) {
            if (size > 0) destination[written] = '\0';
            return source + 1;
        }
        if (c == '"') quoted = !quoted;
        put(c);
    }
}

LONG HasSpace(CONST_STRPTR text) { return std::strchr(text, ' ') ? 1 : 0; }

LONG NeedsShellQuotes(CONST_STRPTR text) {
    for (; *text; ++text) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass for controls in the
        // test below.
        const auto c = static_cast<UBYTE>(*text);
        if (c <= ' ' || c == 0x7f || std::strchr(";&|$`()'\"\\!*?[]<>{}~#", c)) return 1;
    }
    return 0;
}

// NUL is excluded first because strchr would match it with the set's own terminator.
LONG EscapedInShellQuotes(UBYTE c) { return c != 0 && std::strchr("$`\"\\", c) ? 1 : 0; }

// Counts backwards and stops at the start of the text. Two backslashes before the index protect
// each other and give 0; one or three give 1.
LONG IsBackslashed(CONST_STRPTR text, ULONG index) {
    ULONG run = 0;
    while (run < index && text[index - 1 - run] == '\\') ++run;
    return run % 2;
}
