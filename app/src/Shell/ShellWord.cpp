/*
 * Splits shell quoting into two scans: find locates where the word at the cursor starts, and the
 * constructor strips quotes and backslashes from it. While stripping, it notes for each text
 * character how many typed bytes were used up, which lets typedFrom map a text index back to typed
 * bytes.
 */
#include "ShellWord.hpp"

#include <cstring>

namespace {

enum class Quote { None, Double, Single };

// The characters a backslash protects inside double quotes.
bool escapedInDoubleQuotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\'; }

}  // namespace

ShellWord::Place ShellWord::find(CONST_STRPTR line, ULONG length) {
    Quote quote = Quote::None;
    ULONG wordStart = 0;
    ULONG quoteStart = 0;
    for (ULONG i = 0; i < length; ++i) {
        const char c = line[i];
        if (quote == Quote::Single) {
            if (c == '\'') quote = Quote::None;
        } else if (c == '\\') {
            ++i;  // the next byte is the backslash's
        } else if (quote == Quote::Double) {
            if (c == '"') quote = Quote::None;
        } else if (c == '"') {
            quote = Quote::Double;
            quoteStart = i + 1;
        } else if (c == '\'') {
            quote = Quote::Single;
        } else if (c == ' ' || c == '<' || c == '>') {
            wordStart = i + 1;
        }
    }
    // For cd "My D the result is 4, TRUE. An open single quote instead gives 3, FALSE, and stays
    // part of the word.
    if (quote == Quote::Double) return {quoteStart, TRUE};
    return {wordStart, FALSE};
}

ShellWord::ShellWord(CONST_STRPTR typed, bool quoted) {
    typedLength_ = static_cast<ULONG>(std::strlen(typed));
    if (typedLength_ > COMPLETION_WORD_MAX) typedLength_ = COMPLETION_WORD_MAX;
    Quote quote = quoted ? Quote::Double : Quote::None;
    ULONG length = 0;
    const auto put = [&](char c, ULONG after) {
        text_[length] = c;
        typedAfter_[length++] = static_cast<UWORD>(after);
    };
    for (ULONG i = 0; i < typedLength_; ++i) {
        const char c = typed[i];
        const bool last = i + 1 == typedLength_;
        if (quote == Quote::Single) {
            if (c == '\'') quote = Quote::None;
            else put(c, i + 1);
        } else if (c == '"') {
            quote = quote == Quote::Double ? Quote::None : Quote::Double;
        } else if (c == '\'' && quote == Quote::None) {
            quote = Quote::Single;
        } else if (c == '\\' && !last && (quote == Quote::None || escapedInDoubleQuotes(typed[i + 1]))) {
            put(typed[i + 1], i + 2);
            ++i;
        } else if (c == '\\' && last && quote == Quote::None) {
            // A backslash at the cursor protects nothing yet.
        } else {
            // Inside double quotes this also keeps a backslash that protects nothing, and a single
            // quote.
            put(c, i + 1);
        }
    }
    text_[length] = '\0';
}

ULONG ShellWord::typedFrom(ULONG index) const {
    // Index 0 is separate so that an opening quote counts too: "ab gives 3 from 0, but 1 from 1.
    return index == 0 ? typedLength_ : typedLength_ - typedAfter_[index - 1];
}
