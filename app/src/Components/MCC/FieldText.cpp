#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

std::size_t utf8CutLength(std::string_view text, std::size_t max)
{
    if (text.size() <= max) {
        return text.size();
    }
    std::size_t length = max;
    // text[length] is the first byte left out: while it continues a
    // sequence, the sequence's start is left out too.
    while (length > 0 && isContinuation(text[length])) {
        --length;
    }
    return length;
}

void putColumn(char* buffer, std::size_t size, std::string_view text)
{
    if (size == 0) {
        return;
    }
    const std::size_t length = utf8CutLength(text, size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace Components::MCC
