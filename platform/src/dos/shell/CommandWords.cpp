/*
 * Parses a command text and copies the words of one chosen command into the caller's buffer, each
 * ended by a zero byte, returning their count, or -1 with the reason in IoErr.
 */
#include <dos/commandwords.h>

#include <cstring>
#include <string>

#include <dos/dos.h>
#include <proto/dos.h>

#include "dos/shell/CommandLine.h"

LONG CommandLineWords(CONST_STRPTR line, LONG command, STRPTR buffer, LONG length)
{
    if (line == nullptr) {
        SetIoErr(ERROR_REQUIRED_ARG_MISSING);
        return -1;
    }
    const standin::shell::ParsedLines lines = standin::shell::parseCommandLines(line);
    if (!lines.error.empty()) {
        SetIoErr(ERROR_BAD_TEMPLATE);
        return -1;
    }
    // The index counts from 0 and passes over empty lines, which the parser leaves out.
    if (command < 0 || static_cast<std::size_t>(command) >= lines.commands.size()) {
        SetIoErr(ERROR_OBJECT_NOT_FOUND);
        return -1;
    }
    std::string words;
    const auto& parsed = lines.commands[static_cast<std::size_t>(command)].words;
    for (const auto& word : parsed) {
        words += word;
        words += '\0';
    }
    // Checked before copying, so a failure leaves the buffer untouched. "a bc" needs 5 bytes, and
    // a length of exactly 5 is enough.
    if (buffer == nullptr || length < 0 || words.size() > static_cast<std::size_t>(length)) {
        SetIoErr(ERROR_LINE_TOO_LONG);
        return -1;
    }
    std::memcpy(buffer, words.data(), words.size());
    SetIoErr(0);
    return static_cast<LONG>(parsed.size());
}
