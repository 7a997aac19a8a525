#pragma once

#include <string>

namespace DiffTextRenderer {

// The colour sequences of one rendering, read from the settings' diff
// colours when it starts.
struct DiffPens {
    std::string added;              // text pen of added lines
    std::string removed;            // text pen of removed lines
    std::string addedBackground;    // background of added word fragments
    std::string removedBackground;  // background of removed word fragments

    static DiffPens fromSettings();
};

// Fixed pens of the line-number columns.
inline constexpr const char* OldNumberPen = "\033P[cd3c50]";
inline constexpr const char* NewNumberPen = "\033P[9cd674]";

// A line number as unsigned decimal digits.
std::string lineNumber(int number);

}  // namespace DiffTextRenderer
