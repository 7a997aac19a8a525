#ifndef QUILLMERE_SHELL_SHELLWORD_HPP
#define QUILLMERE_SHELL_SHELLWORD_HPP

// The word left of a shell page's cursor as the Unix shell behind the page
// reads it. The page holds the word as typed, with its quotes and
// backslashes; completion matches names against what the shell would make of
// it, and replaces the typed bytes of its last component.

#include <exec/types.h>

#include "Completion.hpp"

class ShellWord {
public:
    struct Place {
        ULONG start;  // index of the word's first byte in the line
        BOOL quoted;  // the word lies inside a double quote opened right before it
    };

    // The word that ends at the cursor (after length bytes of line) starts
    // after the last SP, '<' or '>' that is neither quoted nor backslashed;
    // when the cursor stands inside an open double quote, right after that
    // quote.
    static Place find(CONST_STRPTR line, ULONG length);

    // typed: the word's bytes, NUL-terminated, at most COMPLETION_WORD_MAX;
    // quoted: it starts inside an open double quote.
    ShellWord(CONST_STRPTR typed, bool quoted);

    // The word as the shell reads it: quotes gone, backslashes undone.
    // Room for COMPLETION_WORD_BUFFER bytes, so "#?" can be appended.
    STRPTR text() { return text_; }
    // The typed bytes that give the text from index on.
    ULONG typedFrom(ULONG index) const;

private:
    char text_[COMPLETION_WORD_BUFFER] = {};
    UWORD typedAfter_[COMPLETION_WORD_BUFFER] = {};  // typed bytes up to and including each text character's
    ULONG typedLength_ = 0;
};

#endif
