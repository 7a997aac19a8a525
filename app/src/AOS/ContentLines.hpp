#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "AOS/UninitialisedAllocator.hpp"

// The lines of a text split at its line feeds, kept as the offsets of their
// starts into the text (4 bytes a line, where a view would take 16: a big
// diff's word form has a line for every few bytes). A line ends before the
// line feed that comes before the next line's start; the last one at the
// text's end, less a final line feed. The text is the owner's: it must not
// change while the lines are in use, and a moved or copied text is taken
// up again with rebase().
class ContentLines {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const ContentLines* lines, std::size_t at) : lines(lines), at(at) {}

        std::string_view operator*() const { return (*lines)[at]; }
        std::string_view operator[](difference_type n) const { return (*lines)[at + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { ++at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++at; return was; }
        const_iterator& operator--() { --at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --at; return was; }
        const_iterator& operator+=(difference_type n) { at += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { at -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.at) - static_cast<difference_type>(b.at);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at == b.at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at <=> b.at; }

    private:
        const ContentLines* lines = nullptr;
        std::size_t at = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    // The longest text whose offsets the lines can hold.
    static constexpr std::size_t MaxText = UINT32_MAX;

    ContentLines() = default;
    explicit ContentLines(std::string_view text) { assign(text); }

    // Splits the text. A text longer than limit (at most MaxText) is
    // refused, never cut: false, with no lines.
    bool assign(std::string_view text, std::size_t limit = MaxText);
    // The same lines, in an equal text at another place.
    void rebase(std::string_view text) { base = text.data(); }
    void clear();

    std::size_t size() const { return starts.size(); }
    bool empty() const { return starts.empty(); }
    std::string_view operator[](std::size_t n) const
    {
        const std::size_t start = starts[n];
        const std::size_t end = n + 1 < starts.size() ? starts[n + 1] - 1 : lastEnd;
        return {base + start, end - start};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    const char* base = nullptr;
    // Sized once to the count of line feeds and then written in place.
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> starts;
    std::uint32_t lastEnd = 0;
};
