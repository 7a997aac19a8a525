#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace Components::MCC {

// The length of text cut to at most max bytes without splitting a UTF-8
// sequence: a cut that would fall inside one moves back to its lead byte.
std::size_t utf8CutLength(std::string_view text, std::size_t max);

// Copies the text into a fixed-width row field, NUL-terminated, cut to the
// field's width minus one at a character boundary.
template <std::size_t N>
void copyField(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    const std::size_t length = utf8CutLength(text, N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

// A field's text, read only up to the field's width, whether or not it
// holds a NUL.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

// Puts the text into a display column buffer of size bytes, cut as above.
void putColumn(char* buffer, std::size_t size, std::string_view text);

}  // namespace Components::MCC
