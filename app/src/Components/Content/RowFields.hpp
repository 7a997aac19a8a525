#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Components/MCC/FieldText.hpp"

namespace DiffTextRenderer {

// A pen that outlives every list: rows that show a kept line point to it
// instead of holding a copy. The pens of a program's life are few (they
// change only with the colour settings), so they are kept for good.
const char* lastingPen(const std::string& pen);

// Puts the prefix and the line number into a number column: straight into
// it when both fit, as they do but for a prefix of unusual length (each row
// of a big diff comes here).
template <std::size_t N>
void setNumber(char (&field)[N], std::string_view prefix, int number)
{
    constexpr std::size_t MostDigits = 10;
    if (prefix.size() + MostDigits < N) {
        std::memcpy(field, prefix.data(), prefix.size());
        *std::to_chars(field + prefix.size(), field + N - 1, static_cast<std::uint32_t>(number)).ptr = '\0';
        return;
    }
    char buffer[N + 16];
    const std::size_t length = std::min(prefix.size(), N - 1);
    std::memcpy(buffer, prefix.data(), length);
    const auto end = std::to_chars(buffer + length, buffer + sizeof buffer, static_cast<std::uint32_t>(number)).ptr;
    Components::MCC::copyField(field, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace DiffTextRenderer
