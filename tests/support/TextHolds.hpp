#pragma once

// Whether a program's output holds a text somewhere.

#include <string>

inline bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
