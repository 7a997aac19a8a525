/*
 * Reads a mount description made of "Key = value" lines into a MountFile. Each line loses its
 * comment and outer blanks, is split at the equals sign, and has its key checked before its value
 * is stored. Parsing stops at the first error, with a reason and a DOS error code. Values collect
 * in a local result that is copied out at the very end, so the caller's `file` is unchanged on
 * failure.
 */
#include "dos/handler/MountFile.h"

#include <charconv>
#include <set>

#include <dos/dos.h>

namespace standin::dos {
namespace {

// Stripping '\r' lets files with CRLF line ends parse like those with plain LF.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters only, whatever the locale.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Accepts an optional sign, then decimal or 0x digits: "-0x10" gives -16, and "010" is ten, not
// octal. `value` may already be written when the range check fails, so it counts only on true.
bool parseNumber(const std::string& text, long long minimum, long long maximum, long long& value) {
    std::string digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    int base = 10;
    // A bare "0x" stays decimal and fails below, because parsing stops at the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    }
    unsigned long long magnitude = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // The whole text must be consumed, so "12k" is refused. A second sign fails too, as the
    // unsigned parse takes none.
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) return false;
    // Keeps the conversion and negation below from overflowing; the lowest long long value is
    // therefore refused as well.
    if (magnitude > 0x7FFFFFFFFFFFFFFFULL) return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return value >= minimum && value <= maximum;
}

}  // namespace

bool parseMountFile(const std::string& text, MountFile& file, std::string& reason, LONG& error) {
    MountFile result;
    std::set<std::string> seen;
    std::size_t start = 0;
    // `<=` gives an empty text, or the end after a final newline, one more empty line, which is
    // skipped. Blank and comment lines still count, so reported numbers match the file.
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // A '#' starts a comment anywhere in the line, so no value can contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trimmed(line);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Only the first '=' splits: "Handler = a=b" gives the value "a=b".
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            reason = where + "\"Key = value\" expected";
            error = ERROR_BAD_TEMPLATE;
            return false;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        const std::string name = lowered(key);
        if (name != "handler" && name != "entry" && name != "stacksize" && name != "priority" && name != "startup") {
            reason = where + "unknown key \"" + key + "\"";
            error = ERROR_BAD_TEMPLATE;
            return false;
        }
        // Checked on the lowered name, so "Entry" and "ENTRY" count as the same key.
        if (!seen.insert(name).second) {
            reason = where + "\"" + key + "\" given twice";
            error = ERROR_BAD_TEMPLATE;
            return false;
        }
        if (value.empty()) {
            reason = where + "\"" + key + "\" has no value";
            error = ERROR_REQUIRED_ARG_MISSING;
            return false;
        }
        long long number64 = 0;
        bool ok = true;
        if (name == "handler") {
            result.handler = value;
        } else if (name == "entry") {
            result.entry = value;
        } else if (name == "stacksize") {
            // The limits keep the cast to LONG exact. After a failed parse the stored number is
            // meaningless, but the result is then discarded.
            ok = parseNumber(value, 1, 0x7FFFFFFF, number64);
            result.stackSize = static_cast<LONG>(number64);
        } else if (name == "priority") {
            ok = parseNumber(value, -128, 127, number64);
            result.priority = static_cast<LONG>(number64);
        } else {
            ok = parseNumber(value, INTPTR_MIN, INTPTR_MAX, number64);
            result.startup = static_cast<SIPTR>(number64);
        }
        if (!ok) {
            reason = where + "bad number \"" + value + "\" for \"" + key + "\"";
            error = ERROR_BAD_NUMBER;
            return false;
        }
    }
    // Handler is the one required key; the others keep the defaults of MountFile when left out.
    if (result.handler.empty()) {
        reason = "no \"Handler\"";
        error = ERROR_REQUIRED_ARG_MISSING;
        return false;
    }
    file = result;
    return true;
}

}  // namespace standin::dos
