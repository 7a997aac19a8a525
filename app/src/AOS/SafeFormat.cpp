/*
 * Builds texts for messages and for display. The safeFormat overloads all end in one helper that
 * puts the arguments into the place-holders from left to right; list arguments go through join
 * first. The number writers share one digit loop, which also writes the code points in escaped
 * texts. The literal functions run one scanner over the bytes, with a flag for line feeds, while
 * showsLiterally applies the same two byte tests without building a text. Nothing is kept between
 * calls.
 */
#include "AOS/SafeFormat.hpp"

#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <utility>

namespace {

// Substitutes the arguments in order; on any failure reports the text filled
// so far after the caller's prefix and returns it.
std::string fill(std::string& text, std::initializer_list<const std::string*> args, const char* failurePrefix)
{
    // `text` is the by-value parameter of the calling overload, so the edits here never reach the
    // template its caller holds.
    try {
        std::string::size_type from = 0;
        for (const std::string* arg : args) {
            // The first argument without a place-holder ends the loop; later ones would find none
            // either.
            const auto at = text.find("{}", from);
            if (at == std::string::npos) {
                std::cerr << failurePrefix << text << std::endl;
                return text;
            }
            text.replace(at, 2, *arg);
            // Skips the inserted text. With "{} to {}" and the arguments "a{}" and "b", the first
            // step gives "a{} to {}" and from = 3, so the next find hits position 7, not the
            // braces at 1.
            from = at + arg->size();
        }
    } catch (...) {
        // The report can itself throw when the stream has exceptions enabled; swallowing that lets
        // the partly filled text still be returned.
        try {
            std::cerr << failurePrefix << text << std::endl;
        } catch (...) {
        }
    }
    return text;
}

}  // namespace

std::string safeFormat(std::string format, const std::string& arg0)
{
    return fill(format, {&arg0}, "exception on std::format(arg0)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1)
{
    return fill(format, {&arg0, &arg1}, "exception on std::format(arg0,arg1)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2)
{
    return fill(format, {&arg0, &arg1, &arg2}, "exception on std::format(arg0,arg1,arg2)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3)
{
    return fill(format, {&arg0, &arg1, &arg2, &arg3}, "exception on std::format(arg0,arg1,arg2,arg3)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::string& arg1,
                       const std::string& arg2, const std::string& arg3, const std::string& arg4)
{
    return fill(format, {&arg0, &arg1, &arg2, &arg3, &arg4},
                "exception on std::format(arg0,arg1,arg2,arg3,arg4)=");
}

std::string safeFormat(std::string format, const std::vector<std::string>& arg0)
{
    // The whole list fills a single place-holder: {"a", "b"} goes in as "a b". It needs a named
    // variable because fill takes addresses.
    const std::string joined0 = join(arg0);
    return fill(format, {&joined0}, "exception on std::format(arg0)=");
}

std::string safeFormat(std::string format, const std::string& arg0, const std::vector<std::string>& arg1)
{
    const std::string joined1 = join(arg1);
    return fill(format, {&arg0, &joined1}, "exception on std::format(arg0,arg1)=");
}

std::string safeFormat(std::string format, const std::vector<std::string>& arg0,
                       const std::vector<std::string>& arg1)
{
    const std::string joined0 = join(arg0);
    const std::string joined1 = join(arg1);
    return fill(format, {&joined0, &joined1}, "exception on std::format(arg0,arg1)=");
}

std::string join(const std::vector<std::string>& texts)
{
    std::string result;
    for (const auto& text : texts) {
        // Compares addresses, not contents, so a later text equal to the first still gets its
        // blank: {"a", "a"} gives "a a".
        if (&text != &texts.front())
            result += ' ';
        result += text;
    }
    return result;
}

std::string replaceAll(std::string text, const std::string& marker, const std::string& replacement)
{
    // An empty marker is found at every position, so the loop below would not end with a non-empty
    // replacement.
    if (marker.empty())
        return text;
    std::string::size_type at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), replacement);
        // Stepping over the replacement keeps the loop finite when it contains the marker: "a" to
        // "aa" turns "ba" into "baa" and goes on at 3, the end.
        at += replacement.size();
    }
    return text;
}

namespace {

// The hexadecimal digits of the value, no prefix, at least `width` of them.
std::string hexDigits(uintmax_t value, bool upper, std::size_t width = 1)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string reversed;
    // Digits come out lowest first and are turned round at the end. The body runs at least once,
    // so 0 gives "0"; 0x85 with width 4 collects "5800" and returns "0085".
    do {
        reversed += digits[value & 0xF];
        value >>= 4;
    } while (value != 0 || reversed.size() < width);
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string hex(uintmax_t value)
{
    return "0x" + hexDigits(value, false);
}

}  // namespace

std::string pointerToString(const void* pointer)
{
    return hex(reinterpret_cast<uintptr_t>(pointer));
}

std::string toHexString(ULONG value)
{
    return hex(value);
}

namespace {

// The code point of the UTF-8 sequence at `at` when it is one of the
// invisible characters that reorder, break or hide text, with its length;
// 0 otherwise.
std::pair<char32_t, std::size_t> invisibleAt(std::string_view text, std::size_t at)
{
    // The cast matters where char is signed: a byte such as 0xE2 would be negative and match none
    // of the comparisons. `at` must lie inside the text, since byte(0) is read without a test.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    char32_t code = 0;
    std::size_t length = 0;
    // These four lead bytes cover every code point in the list below. A character with another
    // lead byte needs its own branch here as well as an entry in the list.
    if (byte(0) == 0xC2 || byte(0) == 0xD8) {
        // The length is tested before the next byte is read. A cut or malformed sequence reports
        // length 0, and the scanner then copies its bytes unchanged.
        if (left < 2 || (byte(1) & 0xC0) != 0x80) {
            return {0, 0};
        }
        // C2 85 gives 0x02 << 6 | 0x05 = 0x85, and D8 9C gives 0x18 << 6 | 0x1C = 0x61C.
        code = static_cast<char32_t>((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F));
        length = 2;
    } else if (byte(0) == 0xE2 || byte(0) == 0xEF) {
        if (left < 3 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) {
            return {0, 0};
        }
        // E2 80 AE gives 0x2000 | 0 | 0x2E = 0x202E, the right-to-left override.
        code = static_cast<char32_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
        length = 3;
    } else {
        return {0, 0};
    }
    const bool invisible = code == 0x0085                       // next line
                           || code == 0x061C                    // Arabic letter mark
                           || code == 0x200B                    // zero-width space
                           || code == 0x200E || code == 0x200F  // left-to-right and right-to-left marks
                           || (code >= 0x2028 && code <= 0x202E)  // separators, embeddings, overrides
                           || (code >= 0x2060 && code <= 0x206F)  // joiner, isolates, deprecated formats
                           || code == 0xFEFF;                   // zero-width no-break space
    return invisible ? std::pair{code, length} : std::pair<char32_t, std::size_t>{0, 0};
}

// The visible mark of a control byte that the text engine acts on (an
// escape, a line end), or null for any other byte.
const char* controlMark(char c)
{
    // Caret notation: the letter is the byte plus 64, so line feed (10) becomes J (74) and ESC
    // (27) becomes [ (91).
    switch (c) {
    case '\033':
        return "^[";
    case '\n':
        return "^J";
    case '\r':
        return "^M";
    case '\v':
        return "^K";
    case '\f':
        return "^L";
    default:
        return nullptr;
    }
}

void appendLiterally(std::string& shown, std::string_view text, bool keepLineFeeds)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A kept line feed fails this test, is no lead byte for the next one, and so reaches the
        // plain copy.
        if (const char* mark = controlMark(c); mark != nullptr && !(keepLineFeeds && c == '\n')) {
            shown += mark;
        } else if (const auto [code, length] = invisibleAt(text, i); length != 0) {
            shown += "<U+" + hexDigits(code, true, 4) + ">";
            // The loop adds the last step itself, so a three-byte character moves i by 2 here.
            i += length - 1;
        } else {
            shown += c;
        }
    }
}

}  // namespace

std::string literalText(std::string_view text)
{
    std::string shown;
    // Only a starting size, as marks make the text longer: the three bytes of U+202E become the
    // eight characters "<U+202E>".
    shown.reserve(text.size());
    appendLiterally(shown, text, false);
    return shown;
}

std::string literalLines(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    appendLiterally(shown, text, true);
    return shown;
}

bool showsLiterally(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Must test the same things as appendLiterally without kept line feeds, or the answer
        // would no longer match literalText. Stepping by single bytes does no harm, because
        // continuation bytes (0x80 to 0xBF) are never one of the lead bytes.
        if (controlMark(text[i]) != nullptr || invisibleAt(text, i).second != 0) {
            return false;
        }
    }
    return true;
}

void appendLiteralText(std::string& into, std::string_view text)
{
    appendLiterally(into, text, false);
}
