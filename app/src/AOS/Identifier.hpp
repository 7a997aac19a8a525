#pragma once

#include <string>

#include <exec/types.h>

namespace AOS {

// A window or object identifier: four characters packed into 32 bits, the
// first in the most significant byte. Characters are taken as unsigned bytes.
struct Identifier {
    ULONG id = 0;

    // The text's first four characters; later ones are ignored. A shorter
    // text is padded with blanks.
    constexpr Identifier(const char* text)
        : id(pack(at(text, 0), at(text, 1), at(text, 2), at(text, 3)))
    {
    }
    constexpr Identifier(char c0, char c1, char c2, char c3)
        : id(pack(c0, c1, c2, c3))
    {
    }
    // A word read back from an object, unchanged.
    constexpr explicit Identifier(ULONG value)
        : id(value)
    {
    }

    // Exactly the four characters, most significant byte first.
    std::string toString() const;

    constexpr bool operator==(const Identifier& other) const { return id == other.id; }

private:
    static constexpr char at(const char* text, int index)
    {
        for (int i = 0; i < index; ++i) {
            if (text[i] == '\0')
                return ' ';
        }
        return text[index] == '\0' ? ' ' : text[index];
    }
    static constexpr ULONG pack(char c0, char c1, char c2, char c3)
    {
        return (ULONG(static_cast<unsigned char>(c0)) << 24) | (ULONG(static_cast<unsigned char>(c1)) << 16)
            | (ULONG(static_cast<unsigned char>(c2)) << 8) | ULONG(static_cast<unsigned char>(c3));
    }
};

}  // namespace AOS
