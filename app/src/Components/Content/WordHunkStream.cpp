#include "Components/Content/WordHunkStream.hpp"

#include <algorithm>
#include <utility>

namespace DiffTextRenderer {

namespace {

// The most lines a hunk's room is made for at its start. Room beyond what
// is used is never touched and costs address space only, so a hunk whose
// lines must all be held (one side's rows end only after the other's) does
// not grow by copies; a hunk's counts beyond this leave the rest to growth.
constexpr std::size_t MostLinesExpected = std::size_t{1} << 22;

}  // namespace

void WordHunkStream::start(int oldStart, int oldCount, int newStart, int newCount)
{
    // The lines' room stays from hunk to hunk; the rest starts afresh.
    auto kinds = std::move(this->kinds);
    auto offsets = std::move(this->offsets);
    auto lengths = std::move(this->lengths);
    auto blanks = std::move(this->blanks);
    auto ends = std::move(this->ends);
    *this = WordHunkStream();
    // Room for the hunk's lines, from its counts: a line of a side is a
    // fragment or two and a line end.
    const auto count = [](int lines) { return static_cast<std::size_t>(std::max(0, lines)); };
    const std::size_t expected =
        std::min(count(oldCount) + count(newCount) + std::max(count(oldCount), count(newCount)) + 1, MostLinesExpected);
    const auto keep = [expected](auto& from, auto& into) {
        from.clear();
        from.reserve(expected);
        into = std::move(from);
    };
    keep(kinds, this->kinds);
    keep(offsets, this->offsets);
    keep(lengths, this->lengths);
    keep(blanks, this->blanks);
    keep(ends, this->ends);
    this->oldStart = oldStart;
    this->oldCount = oldCount;
    this->newStart = newStart;
    this->newCount = newCount;
    oldNumber = oldStart;
    newNumber = newStart;
}

void WordHunkStream::add(std::uint32_t offset, std::string_view line)
{
    // An empty line is taken as an empty common fragment.
    kinds.push_back(line.empty() ? ' ' : line[0]);
    offsets.push_back(offset);
    lengths.push_back(static_cast<std::uint32_t>(line.size()));
    blanks.push_back(line.size() > 1 && line.find_first_not_of(" \t", 1) == std::string_view::npos ? 1 : 0);
}

// As DiffWordTracker::classifyLineEnds, a run of "~" lines once the line
// after it has come (or the hunk has ended); the runs its counts may turn
// are only noted.
void WordHunkStream::classify(bool ended)
{
    const std::size_t n = kinds.size();
    std::size_t i = classified;
    while (i < n) {
        if (kinds[i] != '~') {
            removedOnly = (!anyFragment || removedOnly) && kinds[i] == '-';
            anyFragment = true;
            ends.push_back(End::None);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && kinds[j] == '~') {
            ++j;
        }
        if (j == n && !ended) {
            break;
        }
        const char before = i > 0 ? kinds[i - 1] : '\0';
        const char after = j < n ? kinds[j] : '\0';
        End side = End::New;
        if (before == '-' && after == '-') {
            side = End::Old;
        } else if (before == '-' && removedOnly) {
            side = End::Old;
            smallestTurnable = std::min(smallestTurnable, j - i);
        } else if (j - i > 1) {
            longTailEmpty = true;
        }
        ends.insert(ends.end(), j - i, side);
        if (side == End::New) {
            newEnds += static_cast<int>(j - i);
            removedOnly = anyFragment = false;
        }
        i = j;
    }
    classified = i;
}

void WordHunkStream::make(WordSide side, std::size_t from, std::size_t to, std::vector<Made>& rows)
{
    // Within the hunk's range, even where the output held more lines.
    Made row;
    row.side = side;
    row.from = static_cast<std::uint32_t>(first + from);
    row.to = static_cast<std::uint32_t>(first + to);
    if (side != WordSide::New) {
        row.oldNumber = std::min(oldNumber++, oldStart + std::max(oldCount, 1) - 1);
    }
    if (side != WordSide::Old) {
        row.newNumber = std::min(newNumber++, newStart + std::max(newCount, 1) - 1);
    }
    rows.push_back(row);
}

bool WordHunkStream::sharedLine(std::size_t oldFrom, std::size_t newFrom, std::size_t q) const
{
    const std::size_t from = std::max(oldFrom, newFrom);
    const char otherSide = oldFrom < newFrom ? '+' : '-';
    for (std::size_t k = std::min(oldFrom, newFrom); k < from; ++k) {
        if (kinds[k] != otherSide && kinds[k] != '~') {
            return false;
        }
    }
    for (std::size_t k = from; k < q; ++k) {
        if (kinds[k] != ' ' && kinds[k] != '~') {
            return false;
        }
    }
    return true;
}

// One line of both walks of DiffWordTracker (eachOldEndCandidate, then
// walkRows), every candidate taken as an old line end: the tracker leaves
// some out only where there are more than the old range has room for.
void WordHunkStream::step(std::size_t q, std::vector<Made>& rows)
{
    const std::size_t n = kinds.size();
    const char kind = kinds[q];
    bool oldEndHere = false;
    if (kind == '~') {
        if (ends[q] == End::Old) {
            ++oldEnds;
            candidateOldHasText = false;
            candidateOldFrom = q + 1;
        } else {
            const bool splitAtBlank = q > 0 && kinds[q - 1] == '-' && blanks[q - 1];
            const bool emptyLine = candidateOldFrom == q && candidateNewFrom == q;
            if ((candidateOldHasText && !splitAtBlank) || emptyLine) {
                oldEndHere = true;
                candidateOldHasText = false;
                candidateOldFrom = q + 1;
            }
            candidateNewFrom = q + 1;
        }
    } else {
        if (kind == '+' && candidateOldHasText && kinds[q - 1] == ' ' && q + 1 < n && kinds[q + 1] == ' ' &&
            blanks[q]) {
            oldEndHere = true;
            candidateOldHasText = false;
            candidateOldFrom = q + 1;
        }
        candidateOldHasText = candidateOldHasText || kind == '-' || kind == ' ';
    }
    candidates += oldEndHere ? 1 : 0;

    if (kind == '+' && oldEndHere) {
        make(WordSide::Old, oldFrom, q, rows);
        oldFrom = q + 1;
        oldHasText = false;
    }
    if (kind != '~') {
        oldHasText = oldHasText || kind != '+';
        newHasText = newHasText || kind != '-';
        return;
    }
    const bool endsOld = ends[q] == End::Old || oldEndHere;
    const bool endsNew = ends[q] == End::New;
    if (endsOld && endsNew && sharedLine(oldFrom, newFrom, q)) {
        make(WordSide::Common, std::max(oldFrom, newFrom), q, rows);
    } else {
        if (endsOld) {
            make(WordSide::Old, oldFrom, q, rows);
        }
        if (endsNew) {
            make(WordSide::New, newFrom, q, rows);
        }
    }
    if (endsOld) {
        oldFrom = q + 1;
        oldHasText = false;
    }
    if (endsNew) {
        newFrom = q + 1;
        newHasText = false;
    }
}

// A big hunk (a file changed throughout) is held only as far back as a
// row yet to come may reach: the line before the next to classify or to
// walk, and the starts of the rows under way.
void WordHunkStream::letGo()
{
    constexpr std::size_t FewLines = 4096;
    const std::size_t keep = std::min({classified > 0 ? classified - 1 : 0, walked > 0 ? walked - 1 : 0, oldFrom,
                                       newFrom, candidateOldFrom, candidateNewFrom});
    if (keep < FewLines || keep * 2 < kinds.size()) {
        return;
    }
    const auto drop = [keep](auto& lines) { lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep)); };
    drop(kinds);
    drop(offsets);
    drop(lengths);
    drop(blanks);
    drop(ends);
    first += keep;
    for (std::size_t* index : {&classified, &walked, &oldFrom, &newFrom, &candidateOldFrom, &candidateNewFrom}) {
        *index -= keep;
    }
}

void WordHunkStream::advance(std::vector<Made>& rows)
{
    letGo();
    classify(false);
    // An added blank needs the kind of the line after it.
    for (; walked < classified && (kinds[walked] != '+' || walked + 1 < kinds.size()); ++walked) {
        step(walked, rows);
    }
}

bool WordHunkStream::end(std::vector<Made>& rows)
{
    classify(true);
    for (; walked < kinds.size(); ++walked) {
        step(walked, rows);
    }
    // Text after the last line end of a side (its line end not shown).
    if (oldHasText) {
        make(WordSide::Old, oldFrom, kinds.size(), rows);
    }
    if (newHasText) {
        make(WordSide::New, newFrom, kinds.size(), rows);
    }
    // The tracker's counts over the whole hunk: the line ends stay as they
    // are classified, and no candidate is left out.
    const std::size_t n = kinds.size();
    const int missing = newCount - (n > 0 && kinds[n - 1] != '~' ? 1 : 0) - newEnds;
    const bool turned = (missing > 0 && smallestTurnable <= static_cast<std::size_t>(missing)) ||
                        (missing < 0 && longTailEmpty);
    return !turned && candidates <= std::max(0, oldCount - oldEnds);
}

}  // namespace DiffTextRenderer
