#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace Text {

// A fixed table of constant strings, entry i being the i-th string of its
// definition. The strings are built on first use, so a table can be read
// safely from any static initialiser; the table object itself is constant
// initialised.
class StringTable
{
public:
    using Entries = std::span<const std::string>;
    using Source = Entries (*)();

    constexpr explicit StringTable(Source source) noexcept : source(source) {}

    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Throws std::out_of_range for an index at or beyond size().
    const std::string& operator[](std::size_t index) const;
    std::size_t size() const;
    Entries entries() const;
    Entries::iterator begin() const;
    Entries::iterator end() const;

private:
    Source source;
};

}  // namespace Text
