#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/ContentLines.hpp"

// A text together with its lines. With asNewFile, the lines present the text
// as a unified diff of a new file: a hunk header, then every line with "+".
//
// The lines are views: into the text itself, so that a big diff is held
// once, or, for a new file's presentation, into a buffer the content keeps
// beside the text. A copy or a move takes the lines along onto its own
// text; the text must not be changed while the lines are in use.
struct Content {
    std::string text;
    ContentLines lines;
    // The text is longer than the lines can hold (lineLimit): it has no
    // lines, and is shown as too large rather than cut.
    bool tooLarge = false;

    Content() = default;
    Content(const std::string& text, bool asNewFile);
    Content(std::string&& text, bool asNewFile);
    // As Content(text, false) with a lower limit on the text's length than
    // the lines' own (a test's stand-in for a text beyond 4 GiB).
    static Content withLineLimit(std::string&& text, std::size_t lineLimit);
    // Reads the file itself (with FileUtils::readFile's byte limit).
    Content(const std::string& path, ULONG byteLimit, bool asNewFile);

    Content(const Content& other);
    Content(Content&& other) noexcept;
    Content& operator=(const Content& other);
    Content& operator=(Content&& other) noexcept;
    ~Content() = default;

private:
    void split(bool asNewFile, std::size_t lineLimit = ContentLines::MaxText);
    // Points the lines at this content's own buffer.
    void rebase();

    // A new file's lines as an all-added diff, one line each; the lines are
    // this buffer's when it is not empty.
    std::string presented;
};
