// Word lengths, quote counting and path conversion of the word left of the
// cursor.

#include <cstring>

#include "LineEdit.hpp"
#include "PathConversion.hpp"
#include "ShellPage.hpp"
#include "ShellUtil.hpp"

namespace {

constexpr ULONG kPathBuffer = 1024;
constexpr ULONG kLongestWord = 1019;

bool isWordBoundary(UBYTE c) {
    switch (c) {
        case ',':
        case ':':
        case ';':
        case '/':
        case '\\':
        case ' ':
        case '\r':
        case '\n':
        case '\0': return true;
        default: return false;
    }
}

}  // namespace

ULONG LineEdit_WordLeftLength(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    const ULONG cursor = data->cursor;
    if (data->typedLength == 0 || cursor == 0) return 0;
    ULONG length = cursor;
    if (cursor > 2) {
        // The byte just left of the cursor is not tested, so a boundary right
        // before the cursor is stepped over; nor is the byte at index 0.
        for (ULONG b = cursor - 2; b >= 1; --b) {
            if (isWordBoundary(data->lineBuffer[b])) {
                length = cursor - (b + 1);
                break;
            }
        }
    }
    // The scan may cross into completed lines the reader has not taken; the
    // move stays inside the typed line.
    const ULONG left = LineEdit_Left(data);
    return length < left ? length : left;
}

ULONG LineEdit_WordRightLength(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    const ULONG cursor = data->cursor;
    if (data->typedLength == 0 || cursor >= data->lineEnd) return 0;
    ULONG length = data->lineEnd - cursor;
    for (ULONG b = cursor + 1; b < data->lineEnd; ++b) {
        if (isWordBoundary(data->lineBuffer[b])) {
            length = b + 1 - cursor;
            break;
        }
    }
    const ULONG rest = LineEdit_Rest(data);
    return length < rest ? length : rest;
}

ULONG LineEdit_CountQuotes(Object* page) {
    const struct ShellPageData* data = MUIPage_Data(page);
    ULONG quotes = 0;
    const ULONG start = data->lineEnd - data->typedLength;
    CONST_STRPTR line = reinterpret_cast<CONST_STRPTR>(data->lineBuffer + start);
    for (ULONG i = 0; i < data->typedLength; ++i)
        if (line[i] == '"' && !IsBackslashed(line, i)) ++quotes;
    return quotes;
}

void LineEdit_ConvertWordPath(Object* page, ULONG direction) {
    const struct ShellPageData* data = MUIPage_Data(page);
    const ULONG start = data->lineEnd - data->typedLength;
    const ULONG end = data->cursor;
    if (end < start) return;
    const UBYTE* buffer = data->lineBuffer;
    // A quote just left of the cursor belongs to the word and is not
    // searched for.
    const bool skippedQuote = end > start && buffer[end - 1] == '"';
    const ULONG searchEnd = skippedQuote ? end - 1 : end;
    ULONG quotes = 0;
    for (ULONG i = start; i < searchEnd; ++i)
        if (buffer[i] == '"') ++quotes;
    const bool afterQuote = skippedQuote || quotes % 2 == 1;
    ULONG wordStart = start;
    for (ULONG i = searchEnd; i > start; --i) {
        const UBYTE c = buffer[i - 1];
        if (afterQuote ? c == '"' : (c == ' ' || c == '<' || c == '>')) {
            wordStart = i;
            break;
        }
    }
    const ULONG length = end - wordStart;
    if (length > kLongestWord) return;
    char word[kPathBuffer];
    std::memcpy(word, buffer + wordStart, length);
    word[length] = 0;
    char converted[kPathBuffer];
    const BOOL done = direction == 0 ? unixToAmigaPath(word, converted, kPathBuffer)
                                     : amigaToUnixPath(word, converted, kPathBuffer);
    if (!done) return;
    LineEdit_Backspace(page, length);
    LineEdit_Insert(page, converted, static_cast<ULONG>(std::strlen(converted)));
}
