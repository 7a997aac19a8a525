#pragma once

#include <string>
#include <string_view>

namespace Git::Parsers {

// Path names as git prints them: a name that holds blanks, quotes, control
// or (with core.quotePath) non-ASCII bytes comes C-quoted, in double quotes
// with backslash escapes and octal bytes.
class QuotedName {
public:
    QuotedName() = delete;

    // The name itself: a C-quoted name decoded, any other text unchanged.
    static std::string unquote(std::string_view text);
    // The same name written to out, which may be where text begins or lie
    // before it, so that a name is decoded in place (it is never longer
    // than text, and no byte is written over before it is read); returns its
    // length.
    static std::size_t unquoteTo(std::string_view text, char* out);
    // Reads one name from the start of text: a quoted name up to its closing
    // quote, otherwise up to the first occurrence of stop (or the end when
    // stop is empty or absent). Returns the decoded name; rest receives the
    // text after the name.
    // The name as git writes it in a diff header when it must be quoted
    // (with core.quotePath off): backslash escapes for the quote, the
    // backslash and control bytes, octal for the other control bytes;
    // without the surrounding quotes. Equal to the name when git writes it
    // bare.
    static std::string quoteInner(std::string_view name);
    static std::string read(std::string_view text, std::string_view stop, std::string_view& rest);
};

}  // namespace Git::Parsers
