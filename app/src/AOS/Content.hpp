#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <exec/types.h>

// A text together with its lines. With asNewFile, the lines present the text
// as a unified diff of a new file: a hunk header, then every line with "+".
//
// The lines are views: into the text itself, so that a big diff is held
// once, or, for a new file's presentation, into a buffer the content keeps
// beside the text. A copy or a move takes the views along onto its own
// text; the text must not be changed while the lines are in use.
struct Content {
    std::string text;
    std::vector<std::string_view> lines;

    Content() = default;
    Content(const std::string& text, bool asNewFile);
    Content(std::string&& text, bool asNewFile);
    // Reads the file itself (with FileUtils::readFile's byte limit).
    Content(const std::string& path, ULONG byteLimit, bool asNewFile);

    Content(const Content& other);
    Content(Content&& other) noexcept;
    Content& operator=(const Content& other);
    Content& operator=(Content&& other) noexcept;
    ~Content() = default;

private:
    void split(bool asNewFile);
    // Points the views that were into other's buffers into this one's.
    void rebase(const Content& other, const char* otherText, const char* otherPresented);

    // A new file's lines as an all-added diff, one after the other.
    std::string presented;
};
