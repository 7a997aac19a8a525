#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "Components/MCC/WordFragments.hpp"

namespace DiffTextRenderer {

// The rows of one hunk of git's word-diff porcelain output, made while its
// fragment lines still arrive, the way DiffWordTracker makes them of the
// whole hunk. A row is made as soon as the lines up to it decide it. The
// tracker may at the hunk's end turn line ends to the other side, or leave
// out candidates for old line ends, by counts over the whole hunk; end()
// tells whether it would have, in which case the rows made here are not
// the tracker's and must be let go of.
class WordHunkStream {
public:
    using WordSide = Components::MCC::WordSide;

    // A row: the side, its numbers, and the fragment lines from..to (the
    // hunk's indexes) it is composed from.
    struct Made {
        WordSide side = WordSide::Common;
        int oldNumber = 0;
        int newNumber = 0;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
    };

    // A new hunk of the header's ranges.
    void start(int oldStart, int oldCount, int newStart, int newCount);
    // The hunk's next fragment or "~" line, which lies at offset in the text.
    void add(std::uint32_t offset, std::string_view line);
    // Appends the rows the lines so far decide. The lines before the
    // earliest that a row yet to come can reach are let go of first (only
    // the hunk's numbering goes on): the rows appended before must have
    // been taken.
    void advance(std::vector<Made>& rows);
    // The hunk has ended: appends the rest of its rows. False where the
    // tracker would have made other rows of the hunk.
    bool end(std::vector<Made>& rows);

    // The hunk's line k, counted from its first line, while it is kept.
    char kind(std::size_t k) const { return kinds[k - first]; }
    std::uint32_t offset(std::size_t k) const { return offsets[k - first]; }
    std::uint32_t length(std::size_t k) const { return lengths[k - first]; }

private:
    enum class End : unsigned char { None, Old, New };

    void letGo();
    void classify(bool ended);
    void step(std::size_t q, std::vector<Made>& rows);
    void make(WordSide side, std::size_t from, std::size_t to, std::vector<Made>& rows);
    bool sharedLine(std::size_t oldFrom, std::size_t newFrom, std::size_t q) const;

    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    // The lines kept, from the hunk's line first on; the indexes below
    // count from there.
    std::size_t first = 0;
    std::vector<char> kinds;  // '-', '+', ' ' or '~'
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> lengths;
    std::vector<unsigned char> blanks;  // a fragment of blanks only (a byte each: no bit masking a line)
    std::vector<End> ends;     // of the lines classified so far
    // How far the line ends are classified, and what that needs of the
    // lines before.
    std::size_t classified = 0;
    bool removedOnly = false;
    bool anyFragment = false;
    int newEnds = 0;
    std::size_t smallestTurnable = std::numeric_limits<std::size_t>::max();  // the smallest run the counts may turn to new ends
    bool longTailEmpty = false;               // a run whose empty lines the counts may take as removed
    // The walk for old line ends, as far as it has come.
    std::size_t walked = 0;
    int candidates = 0;
    int oldEnds = 0;
    bool candidateOldHasText = false;
    std::size_t candidateOldFrom = 0;
    std::size_t candidateNewFrom = 0;
    // The walk for rows.
    int oldNumber = 0;
    int newNumber = 0;
    std::size_t oldFrom = 0;
    std::size_t newFrom = 0;
    bool oldHasText = false;
    bool newHasText = false;
};

}  // namespace DiffTextRenderer
