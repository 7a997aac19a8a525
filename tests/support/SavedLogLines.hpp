#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reading a saved output log: its lines, and the shape of a logged text's
// first line.

// The text's lines without their line feeds; a last line without one is
// left out.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// The line is the date and time ("2024-07-24 18:05:09 ") followed by the
// rest, or the rest alone when the date is left out.
inline bool savedAs(const std::string& line, bool withDate, const std::string& rest)
{
    if (!withDate) {
        return line == rest;
    }
    const std::string shape = "dddd-dd-dd dd:dd:dd ";
    if (line.size() != shape.size() + rest.size() || line.substr(shape.size()) != rest) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == 'd' ? !digit : line[i] != shape[i]) {
            return false;
        }
    }
    return true;
}
