#include "Components/Content/DiffTextRenderer.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "AOS/SafeFormat.hpp"
#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/DiffWordTracker.hpp"

namespace DiffTextRenderer {

namespace {

constexpr const char* ParseSignature =
    "void DiffTextRenderer::parseHunkHeader(const std::string&, int&, int&, int&, int&)";

// Reads a number as strtol does (leading blanks, a sign, digits; the rest is
// ignored), but fails on a text without digits or out of range.
int readNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) {
        throw std::invalid_argument(std::string(ParseSignature) + " no number in \"" + text + "\"");
    }
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        throw std::out_of_range(std::string(ParseSignature) + " number out of range in \"" + text + "\"");
    }
    return static_cast<int>(value);
}

// "start,count" or "start" (one line).
void readRange(const std::string& range, int& start, int& count)
{
    const auto comma = range.find(',');
    if (comma == std::string::npos) {
        start = readNumber(range);
        count = 1;
        return;
    }
    start = readNumber(range.substr(0, comma));
    count = readNumber(range.substr(comma + 1));
}

// Four blanks, or the number right-aligned in four characters (a longer one
// whole).
std::string numberColumn(int number)
{
    const std::string digits = lineNumber(number);
    return digits.size() >= 4 ? digits : std::string(4 - digits.size(), ' ') + digits;
}

const std::string NoNumber(4, ' ');

// Room for the rendering of the content at once, by a generous guess of what
// each line gains: a big text grown as it is built copies itself and touches
// new memory at every doubling.
std::string roomFor(const Content& content, std::size_t perLine)
{
    std::string text;
    text.reserve(content.text.size() + content.lines.size() * perLine);
    return text;
}

// A row the word tracker composed: its fragments are literal already and
// its escapes (the changed words' backgrounds) are the program's.
void appendComposedRow(std::string& text, std::string_view prefix, std::string_view row)
{
    text.append(prefix).append(row).push_back('\n');
}

void appendLine(std::string& text, std::string_view prefix, std::string_view line)
{
    // git's lines are shown as text: none of their escapes or invisible
    // characters is obeyed.
    text.append(prefix);
    appendLiteralText(text, line);
    text.push_back('\n');
}

std::string contextRawLines(const Content& content)
{
    std::string text = roomFor(content, 8);
    DiffLineTracker tracker;
    for (const std::string_view line : content.lines) {
        const DiffLineTracker::Kind kind = tracker.next(line);
        if (kind == DiffLineTracker::Kind::HunkHeader) {
            appendLine(text, "\033""2\033b\033u\033-", line);
        } else if (!tracker.lastInHunk()) {
            appendLine(text, "\033""8\033-", line);
        } else {
            appendLine(text, "", line);
        }
    }
    return text;
}

std::string contextRawWords(const Content& content)
{
    std::string text = roomFor(content, 8);
    bool inHunk = false;
    for (const std::string_view line : content.lines) {
        if (line.starts_with('@')) {
            inHunk = true;
            appendLine(text, "\033""2\033b\033u\033-", line);
        } else {
            appendLine(text, inHunk ? "\033-" : "\033""8\033-", line);
        }
    }
    return text;
}

std::string unifiedSimpleLines(const Content& content, bool hideHeader, const DiffPens& pens)
{
    std::string text = roomFor(content, 48);
    DiffLineTracker tracker;
    for (const std::string_view line : content.lines) {
        switch (tracker.next(line)) {
        case DiffLineTracker::Kind::HunkHeader:
            if (!text.empty()) {
                text.push_back('\n');
            }
            appendLine(text, "\033""2\033b\033u \033-", line);
            break;
        case DiffLineTracker::Kind::Header:
            if (hideHeader) {
                break;
            }
            if (line.starts_with("diff --git") && !text.empty()) {
                text.push_back('\n');
            }
            appendLine(text, "\033""8 \033-", line);
            break;
        case DiffLineTracker::Kind::Added:
            text.append(OldNumberPen).append(NoNumber).append(NewNumberPen);
            text.append(numberColumn(tracker.newNumberTaken()));
            appendLine(text, pens.added + "\033-", line);
            break;
        case DiffLineTracker::Kind::Removed:
            text.append(OldNumberPen).append(numberColumn(tracker.oldNumberTaken()));
            text.append(NewNumberPen).append(NoNumber);
            appendLine(text, pens.removed + "\033-", line);
            break;
        case DiffLineTracker::Kind::Marker:
            text.append(OldNumberPen).append(NoNumber).append(NewNumberPen).append(NoNumber);
            appendLine(text, "\033""2\033b\033-", line);
            break;
        case DiffLineTracker::Kind::Context:
            text.append(OldNumberPen).append(numberColumn(tracker.oldNumberTaken()));
            text.append(NewNumberPen).append(numberColumn(tracker.newNumberTaken()));
            appendLine(text, "\033""2\033-", line);
            break;
        }
    }
    return text;
}

std::string unifiedSimpleWords(const Content& content, bool hideHeader, const DiffPens& pens,
                               const Content* lineForm)
{
    using WordSide = DiffWordTracker::WordSide;
    std::string text;
    DiffWordTracker tracker(pens, true, lineForm);
    tracker.follow(
        content.lines,
        [&](const DiffWordTracker::Row& row) {
            switch (row.side) {
            case WordSide::Old:
                text.append(OldNumberPen).append(numberColumn(row.oldNumber)).append(NoNumber);
                appendComposedRow(text, pens.removed + "-", row.text);
                break;
            case WordSide::New:
                text.append(NoNumber).append(NewNumberPen).append(numberColumn(row.newNumber));
                appendComposedRow(text, pens.added + "+", row.text);
                break;
            case WordSide::Common:
                text.append(OldNumberPen).append(numberColumn(row.oldNumber));
                text.append(NewNumberPen).append(numberColumn(row.newNumber));
                appendComposedRow(text, "\033""2\033- ", row.text);
                break;
            }
        },
        [&](DiffWordTracker::Kind kind, std::string_view line) {
            if (kind == DiffWordTracker::Kind::HunkHeader) {
                appendLine(text, "\033""2\033b\033u\033-", line);
            } else if (!hideHeader) {
                appendLine(text, "\033""8\033-", line);
            }
        });
    return text;
}

}  // namespace

void parseHunkHeader(const std::string& line, int& newStart, int& newCount, int& oldStart, int& oldCount)
{
    try {
        if (line.size() < 4) {
            throw std::invalid_argument(std::string(ParseSignature) + " not a hunk header: \"" + line + "\"");
        }
        // "@@ -" opens the ranges and " @@" before the last "@" closes them;
        // without that closing the ranges run to the end of the line.
        const auto lastAt = line.rfind('@');
        const std::string ranges =
            lastAt != std::string::npos && lastAt >= 6 ? line.substr(4, lastAt - 6) : line.substr(4);
        readRange(ranges.substr(0, ranges.find(' ')), oldStart, oldCount);
        const auto plus = ranges.find('+');
        if (plus == std::string::npos) {
            throw std::invalid_argument(std::string(ParseSignature) + " no new range in \"" + line + "\"");
        }
        // The new range ends at a blank too, so that context text behind it
        // is never read as its count.
        const std::string newRange = ranges.substr(plus + 1);
        readRange(newRange.substr(0, newRange.find(' ')), newStart, newCount);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << std::endl;
    }
}

std::string renderContextRaw(const Content& content, bool wordDiff)
{
    return wordDiff ? contextRawWords(content) : contextRawLines(content);
}

std::string renderUnifiedSimple(const Content& content, bool hideHeader, bool wordDiff, const Content* lineForm)
{
    const DiffPens pens = DiffPens::fromSettings();
    return wordDiff ? unifiedSimpleWords(content, hideHeader, pens, lineForm)
                    : unifiedSimpleLines(content, hideHeader, pens);
}

}  // namespace DiffTextRenderer
