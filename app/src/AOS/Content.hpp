#pragma once

#include <string>
#include <vector>

#include <exec/types.h>

// A text together with its lines. With asNewFile, the lines present the text
// as a unified diff of a new file: a hunk header, then every line with "+".
struct Content {
    std::string text;
    std::vector<std::string> lines;

    Content() = default;
    Content(const std::string& text, bool asNewFile);
    Content(std::string&& text, bool asNewFile);
    // A text already split into its lines (a git diff's), kept as given.
    Content(std::string text, std::vector<std::string> lines);
    // Reads the file itself (with FileUtils::readFile's byte limit).
    Content(const std::string& path, ULONG byteLimit, bool asNewFile);

private:
    void split(bool asNewFile);
};
