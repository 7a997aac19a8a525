/*
 * Small text helpers without shared state, working on bytes and independent of the locale. The
 * white-space test underlies the blank check and the trims, and the list variants of the prefix
 * and suffix tests repeat the single test until one fits. The trimAnd functions change the
 * caller's text first and then test it.
 */
#include "AOS/StringUtils.hpp"

#include <algorithm>

namespace StringUtils {

bool isSpace(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    return byte == ' ' || (byte >= 9 && byte <= 13);
}

bool isEmpty(const std::string& text)
{
    // all_of is true for an empty range, which covers the empty text.
    return std::all_of(text.begin(), text.end(), isSpace);
}

void trimLeft(std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    text.erase(text.begin(), first);
}

void trimRight(std::string& text)
{
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace);
    // base() points just behind the last character kept: index 2 for "ab  ". For a text of white
    // space only it is begin(), so everything goes.
    text.erase(last.base(), text.end());
}

std::string& trim(std::string& text)
{
    // The result is the same in either order, but trimming the right end first leaves fewer
    // characters to move when the front is erased.
    trimRight(text);
    trimLeft(text);
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // Rules out longer suffixes before the subtraction in endsWith's counterpart of this test; an
    // empty prefix deliberately fits nothing.
    if (text.empty() || prefix.empty() || prefix.size() > text.size())
        return false;
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    if (text.empty() || suffix.empty() || suffix.size() > text.size())
        return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace {

template <typename List>
bool anyPrefix(const std::string& text, const List& prefixes)
{
    if (text.empty())
        return false;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return startsWith(text, prefix); });
}

}  // namespace

bool startsWithAny(const std::string& text, std::initializer_list<std::string> prefixes)
{
    return anyPrefix(text, prefixes);
}

bool startsWithAny(const std::string& text, const std::vector<std::string>& prefixes)
{
    return anyPrefix(text, prefixes);
}

bool endsWithAny(const std::string& text, std::initializer_list<std::string> suffixes)
{
    if (text.empty())
        return false;
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const std::string& suffix) { return endsWith(text, suffix); });
}

bool trimAndEndsWithAny(std::string& text, std::initializer_list<std::string> suffixes)
{
    // trim returns the caller's own string, so it stays trimmed even when no suffix fits.
    return endsWithAny(trim(text), suffixes);
}

bool trimAndEndsWith(std::string& text, const std::string& suffix)
{
    return endsWith(trim(text), suffix);
}

std::string escapeQuotes(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '"')
            result += '\\';
        result += c;
    }
    return result;
}

std::string toLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        // A plain range test leaves bytes from 128 up alone, so UTF-8 sequences stay whole.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text, start, end - start);
        // Steps over the line feed. "a\n\nb" gives "a", "" and "b"; after an unterminated last
        // line, start is size + 1 and the loop ends.
        start = end + 1;
    }
    return lines;
}

ULONG nullSeparatedSize(const std::vector<std::string>& texts)
{
    ULONG size = 0;
    // The 1 is the NUL, so an empty text still counts: {"ab", ""} gives 3 + 1 = 4.
    for (const auto& text : texts)
        size += static_cast<ULONG>(text.size() + 1);
    return size;
}

}  // namespace StringUtils
