#include "Components/Content/DiffWordTracker.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "AOS/SafeFormat.hpp"
#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

namespace {

// A fragment's kind: '-', '+', ' ' (an empty line is taken as an empty
// common fragment), or '~' for a line end.
char kindOf(std::string_view line)
{
    return line.empty() ? ' ' : line[0];
}

// A fragment of blanks only: where a line was joined or split at a blank,
// the blank stands in for the other side's line end.
bool isBlankFragment(std::string_view line)
{
    return line.size() > 1 && line.find_first_not_of(" \t", 1) == std::string_view::npos;
}

}  // namespace

DiffWordTracker::DiffWordTracker(const DiffPens& pens, bool composeTexts, const Content* lineForm)
    : pens(pens), composeAlways(composeTexts)
{
    if (lineForm == nullptr || lineForm->lines.empty()) {
        return;
    }
    this->lineForm = lineForm;
    DiffLineTracker lines;
    for (std::size_t k = 0; k < lineForm->lines.size(); ++k) {
        if (lines.next(lineForm->lines[k]) == DiffLineTracker::Kind::HunkHeader) {
            lineHunks.push_back(k);
        }
    }
}

void DiffWordTracker::HunkLines::clear()
{
    lines = nullptr;
    count = 0;
    given.clear();
}

void DiffWordTracker::HunkLines::add(std::string_view line)
{
    if (lines != nullptr) {
        // Lines given both ways: all are kept one by one from here on.
        for (std::size_t k = 0; k < count; ++k) {
            given.push_back((*lines)[first + k]);
        }
        lines = nullptr;
        count = 0;
    }
    given.push_back(line);
}

void DiffWordTracker::HunkLines::add(const ContentLines& text, std::size_t at)
{
    if (given.empty() && lines == nullptr) {
        lines = &text;
        first = at;
        count = 1;
    } else if (lines == &text && at == first + count) {
        ++count;
    } else {
        add(text[at]);
    }
}

template <typename Keep>
DiffWordTracker::Kind DiffWordTracker::classify(std::string_view line, Keep keep)
{
    handing = Handing::Nothing;
    if (hunkEnded) {
        hunk.clear();
        hunkEnded = false;
    }
    if (line.starts_with('@')) {
        endHunk();
        parseHunkHeader(std::string(line), newStart, newCount, oldStart, oldCount);
        hunkHeader = line;
        inHunk = true;
        return Kind::HunkHeader;
    }
    if (!inHunk || line.starts_with("diff ")) {
        endHunk();
        return Kind::Header;
    }
    keep();
    return Kind::Fragment;
}

DiffWordTracker::Kind DiffWordTracker::next(std::string_view line)
{
    return classify(line, [&] {
        if (hunk.empty()) {
            // The rows of the hunk before are handed on before its first
            // fragment comes. A wholly changed line is three fragment lines
            // or more ("-", "+", "~") for its two rows; a common line two
            // for its one.
            const auto counted = static_cast<std::size_t>(std::max(0, oldCount) + std::max(0, newCount));
            hunk.reserve(counted + counted / 2);
        }
        hunk.add(line);
    });
}

DiffWordTracker::Kind DiffWordTracker::next(const ContentLines& lines, std::size_t at)
{
    return classify(lines[at], [&] { hunk.add(lines, at); });
}

void DiffWordTracker::finish()
{
    handing = Handing::Nothing;
    if (hunkEnded) {
        hunk.clear();
        hunkEnded = false;
    }
    endHunk();
}

// Each run of "~" lines ends lines of one side. Inside removed text (removed
// fragments on both sides of the run), and after removed fragments alone
// since the last new line end (removed lines), they are old line ends;
// elsewhere new ones. Where that leaves the new side with fewer lines than its range holds, a run after
// removed fragments alone was an empty new line; with more, the empty lines
// of a run were removed ones.
void DiffWordTracker::classifyLineEnds()
{
    std::vector<EndRun>& runs = endRuns;
    runs.clear();
    const std::size_t n = hunk.size();
    // Every walk over the hunk asks for the lines' kinds; they are read once.
    kinds.resize(n);
    for (std::size_t q = 0; q < n; ++q) {
        kinds[q] = kindOf(hunk[q]);
    }
    ends.assign(n, End::None);
    int newEnds = 0;
    bool removedOnly = false;
    bool anyFragment = false;
    for (std::size_t i = 0; i < n;) {
        if (kinds[i] != '~') {
            removedOnly = (!anyFragment || removedOnly) && kinds[i] == '-';
            anyFragment = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && kinds[j] == '~') {
            ++j;
        }
        const char before = i > 0 ? kinds[i - 1] : '\0';
        const char after = j < n ? kinds[j] : '\0';
        End side = End::New;
        EndRun run {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), false, false};
        if (before == '-' && after == '-') {
            side = End::Old;
        } else if (before == '-' && removedOnly) {
            side = End::Old;
            run.turnable = true;
        } else {
            run.tailEmpty = true;
        }
        std::fill(ends.begin() + static_cast<std::ptrdiff_t>(i), ends.begin() + static_cast<std::ptrdiff_t>(j), side);
        newEnds += side == End::New ? static_cast<int>(j - i) : 0;
        // Only a run that the counts below may turn is kept.
        if (run.turnable || (run.tailEmpty && j - i > 1)) {
            runs.push_back(run);
        }
        if (side == End::New) {
            removedOnly = anyFragment = false;
        }
        i = j;
    }
    // A last line without its line end has no "~".
    int missing = newCount - (n > 0 && kinds[n - 1] != '~' ? 1 : 0) - newEnds;
    for (const EndRun& run : runs) {
        const int size = static_cast<int>(run.last - run.first);
        if (run.turnable && size <= missing) {
            std::fill(ends.begin() + static_cast<std::ptrdiff_t>(run.first),
                      ends.begin() + static_cast<std::ptrdiff_t>(run.last), End::New);
            missing -= size;
        }
    }
    for (const EndRun& run : runs) {
        for (std::size_t k = run.last; missing < 0 && run.tailEmpty && k > run.first + 1; --k) {
            ends[k - 1] = End::Old;
            ++missing;
        }
    }
}

namespace {

// How likely a candidate for an old line end is one: a line of no fragment
// at all is no line both sides share (git writes those with a common
// fragment) but mostly an empty new one; a line of common fragments alone
// is mostly one of both.
enum Likelihood : unsigned char { EmptyLine, Possible, SharedLine, Likelihoods };

}  // namespace

// The new line ends, and blanks standing in for a line end, where the old
// side can have ended a line too: where its row holds text (not where a
// removed blank shows that the new side split the line), or where neither
// row holds a fragment (an empty line of both).
template <typename Take>
int DiffWordTracker::eachOldEndCandidate(Take take) const
{
    const std::size_t n = hunk.size();
    int oldEnds = 0;
    bool oldHasText = false;
    std::size_t oldFrom = 0;
    std::size_t newFrom = 0;
    for (std::size_t q = 0; q < n; ++q) {
        const char kind = kinds[q];
        if (kind == '~') {
            if (ends[q] == End::Old) {
                ++oldEnds;
                oldHasText = false;
                oldFrom = q + 1;
                continue;
            }
            const bool splitAtBlank = q > 0 && kinds[q - 1] == '-' && isBlankFragment(hunk[q - 1]);
            const bool emptyLine = oldFrom == q && newFrom == q;
            if ((oldHasText && !splitAtBlank) || emptyLine) {
                take(q, emptyLine                         ? EmptyLine
                        : sharedLine(oldFrom, newFrom, q) ? SharedLine
                                                          : Possible);
                oldHasText = false;
                oldFrom = q + 1;
            }
            newFrom = q + 1;
            continue;
        }
        if (kind == '+' && oldHasText && kinds[q - 1] == ' ' && q + 1 < n && kinds[q + 1] == ' ' &&
            isBlankFragment(hunk[q])) {
            take(q, Possible);
            oldHasText = false;
            oldFrom = q + 1;
        }
        oldHasText = oldHasText || kind == '-' || kind == ' ';
    }
    return oldEnds;
}

// Where there are more candidates than the old range has lines for, the
// least likely ones are left out, each kind from the first on. They are
// counted in one walk and chosen in a second, so none is held.
void DiffWordTracker::chooseOldEnds()
{
    std::size_t counts[Likelihoods] = {};
    const int oldEnds = eachOldEndCandidate([&](std::size_t, Likelihood likelihood) { ++counts[likelihood]; });
    long surplus = static_cast<long>(counts[EmptyLine] + counts[Possible] + counts[SharedLine]) -
                   std::max(0, oldCount - oldEnds);
    std::size_t dropped[Likelihoods] = {};
    for (const Likelihood likelihood : {EmptyLine, Possible, SharedLine}) {
        dropped[likelihood] = static_cast<std::size_t>(std::clamp<long>(surplus, 0, static_cast<long>(counts[likelihood])));
        surplus -= static_cast<long>(dropped[likelihood]);
    }
    oldEndsAt.assign(hunk.size(), false);
    std::size_t seen[Likelihoods] = {};
    eachOldEndCandidate([&](std::size_t q, Likelihood likelihood) {
        if (seen[likelihood]++ >= dropped[likelihood]) {
            oldEndsAt[q] = true;
        }
    });
}

// Whether the rows of both sides that end at line q are one line both share:
// common fragments alone, where the longer row has before them only the
// other side's fragments and line ends.
bool DiffWordTracker::sharedLine(std::size_t oldFrom, std::size_t newFrom, std::size_t q) const
{
    const std::size_t from = std::max(oldFrom, newFrom);
    const char otherSide = oldFrom < newFrom ? '+' : '-';
    for (std::size_t k = std::min(oldFrom, newFrom); k < from; ++k) {
        const char kind = kinds[k];
        if (kind != otherSide && kind != '~') {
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

bool DiffWordTracker::sideTextIs(WordSide side, std::size_t from, std::size_t to, std::string_view text) const
{
    const char own = side == WordSide::Old ? '-' : '+';
    for (std::size_t k = from; k < to; ++k) {
        const char kind = kinds[k];
        if ((kind == ' ' || kind == own) && !hunk[k].empty()) {
            const std::string_view part = hunk[k].substr(1);
            if (!text.starts_with(part)) {
                return false;
            }
            text.remove_prefix(part.size());
        }
    }
    return text.empty();
}

DiffWordTracker::LineFormSide::LineFormSide(const Content& lineForm, std::size_t header, WordSide side)
    : lineForm(&lineForm), at(header + 1), side(side), ended(false)
{
    tracker.next(lineForm.lines[header]);
}

bool DiffWordTracker::LineFormSide::next(std::string_view& text)
{
    const ContentLines& lines = lineForm->lines;
    for (; !ended && at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        const DiffLineTracker::Kind kind = tracker.next(line);
        if (kind == DiffLineTracker::Kind::HunkHeader || kind == DiffLineTracker::Kind::Header) {
            break;
        }
        const bool own = kind == DiffLineTracker::Kind::Context ||
                         kind == (side == WordSide::Old ? DiffLineTracker::Kind::Removed : DiffLineTracker::Kind::Added);
        if (own) {
            text = line.empty() ? line : line.substr(1);
            ++at;
            return true;
        }
        // Lines of the other side, and markers: the word form knows no
        // missing line end either.
    }
    ended = true;
    return false;
}

bool DiffWordTracker::findLineFormHunk(std::size_t& header)
{
    // The line form's hunk of the same header: the next one that has it (a
    // text of several files may repeat a header).
    const ContentLines& lines = lineForm->lines;
    std::size_t at = lineHunk;
    while (at < lineHunks.size() && lines[lineHunks[at]] != hunkHeader) {
        ++at;
    }
    if (at == lineHunks.size()) {
        return false;  // git's two outputs differ (the file changed between them): the words stand
    }
    lineHunk = at + 1;
    header = lineHunks[at];
    return true;
}

template <typename Take>
void DiffWordTracker::walkLineForm(std::size_t header, Take take) const
{
    const ContentLines& lines = lineForm->lines;
    DiffLineTracker tracker;
    tracker.next(lines[header]);
    for (std::size_t k = header + 1; k < lines.size(); ++k) {
        const DiffLineTracker::Kind kind = tracker.next(lines[k]);
        if (kind == DiffLineTracker::Kind::HunkHeader || kind == DiffLineTracker::Kind::Header) {
            break;
        }
        if (kind == DiffLineTracker::Kind::Marker) {
            continue;
        }
        MadeRow row;
        row.lineFormRow = true;
        row.from = static_cast<std::uint32_t>(k);
        if (kind == DiffLineTracker::Kind::Removed) {
            row.side = WordSide::Old;
        } else if (kind == DiffLineTracker::Kind::Added) {
            row.side = WordSide::New;
        }
        if (row.side != WordSide::New) {
            row.oldNumber = tracker.oldNumberTaken();
        }
        if (row.side != WordSide::Old) {
            row.newNumber = tracker.newNumberTaken();
        }
        take(row);
    }
}

void DiffWordTracker::composeInto(Row& row, const MadeRow& made) const
{
    row.side = made.side;
    row.oldNumber = made.oldNumber;
    row.newNumber = made.newNumber;
    row.fragments = {};
    row.text.clear();
    if (made.lineFormRow) {
        const std::string_view line = lineForm->lines[made.from];
        row.text = literalText(line.empty() ? line : line.substr(1));
        return;
    }
    const std::size_t from = made.from;
    const std::size_t to = made.to;
    bool together = from < to;
    for (std::size_t k = from + 1; together && !hunk.isRun() && k < to; ++k) {
        const std::string_view before = hunk[k - 1];
        together = hunk[k].data() == before.data() + before.size() + 1 && before.data()[before.size()] == '\n';
    }
    if (together) {
        row.fragments = std::string_view(hunk[from].data(),
                                         static_cast<std::size_t>(hunk[to - 1].data() + hunk[to - 1].size() - hunk[from].data()));
    }
    if (composeAlways || !together) {
        const std::string_view background = made.side == WordSide::Old   ? std::string_view(pens.removedBackground)
                                            : made.side == WordSide::New ? std::string_view(pens.addedBackground)
                                                                         : std::string_view();
        for (std::size_t k = from; k < to; ++k) {
            Components::MCC::appendFragment(row.text, hunk[k], made.side, background);
        }
    }
}

template <typename Take>
void DiffWordTracker::eachHandedRow(Take take) const
{
    if (handing == Handing::Words) {
        walkRows([&](const MadeRow& made) {
            take(made);
            return true;
        });
    } else if (handing == Handing::LineForm) {
        walkLineForm(lineFormHeader, take);
    }
}

void DiffWordTracker::handRows(void (*take)(void*, const Row&), void* context)
{
    eachHandedRow([&](const MadeRow& made) {
        composeInto(shown, made);
        take(context, shown);
    });
}

const std::vector<DiffWordTracker::Row>& DiffWordTracker::rows() const
{
    std::size_t count = 0;
    eachHandedRow([&](const MadeRow& made) {
        if (count == composedRows.size()) {
            composedRows.emplace_back();
        }
        composeInto(composedRows[count++], made);
    });
    composedRows.resize(count);
    return composedRows;
}

// The rows of the hunk's fragments: a row of a side ends at each of its
// line ends, a line both share where both end at one line end with common
// fragments alone between.
template <typename Take>
void DiffWordTracker::walkRows(Take take) const
{
    const std::size_t n = hunk.size();
    int oldNumber = rowsOldStart;
    int newNumber = rowsNewStart;
    // Within the hunk's range, even where the output held more lines.
    const int oldLast = rowsOldStart + std::max(rowsOldCount, 1) - 1;
    const int newLast = rowsNewStart + std::max(rowsNewCount, 1) - 1;
    const auto made = [&](WordSide side, std::size_t from, std::size_t to) {
        MadeRow row;
        row.side = side;
        row.from = static_cast<std::uint32_t>(from);
        row.to = static_cast<std::uint32_t>(to);
        if (side != WordSide::New) {
            row.oldNumber = std::min(oldNumber++, oldLast);
        }
        if (side != WordSide::Old) {
            row.newNumber = std::min(newNumber++, newLast);
        }
        return take(row);
    };
    std::size_t oldFrom = 0;
    std::size_t newFrom = 0;
    bool oldHasText = false;
    bool newHasText = false;
    for (std::size_t q = 0; q < n; ++q) {
        const char kind = kinds[q];
        if (kind == '+' && oldEndsAt[q]) {
            if (!made(WordSide::Old, oldFrom, q)) {
                return;
            }
            oldFrom = q + 1;
            oldHasText = false;
        }
        if (kind != '~') {
            oldHasText = oldHasText || kind != '+';
            newHasText = newHasText || kind != '-';
            continue;
        }
        const bool endsOld = ends[q] == End::Old || oldEndsAt[q];
        const bool endsNew = ends[q] == End::New;
        if (endsOld && endsNew && sharedLine(oldFrom, newFrom, q)) {
            if (!made(WordSide::Common, std::max(oldFrom, newFrom), q)) {
                return;
            }
        } else {
            if (endsOld && !made(WordSide::Old, oldFrom, q)) {
                return;
            }
            if (endsNew && !made(WordSide::New, newFrom, q)) {
                return;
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
    // Text after the last line end of a side (its line end not shown).
    if (oldHasText && !made(WordSide::Old, oldFrom, n)) {
        return;
    }
    if (newHasText) {
        made(WordSide::New, newFrom, n);
    }
}

// Each side's text of each row must be that side's next line there, and no
// line of the line form's hunk be left over.
bool DiffWordTracker::rowsMatchLineForm(std::size_t header) const
{
    LineFormSide oldLines(*lineForm, header, WordSide::Old);
    LineFormSide newLines(*lineForm, header, WordSide::New);
    bool match = true;
    walkRows([&](const MadeRow& row) {
        std::string_view line;
        if (row.side != WordSide::New) {
            match = oldLines.next(line) && sideTextIs(WordSide::Old, row.from, row.to, line);
        }
        if (match && row.side != WordSide::Old) {
            match = newLines.next(line) && sideTextIs(WordSide::New, row.from, row.to, line);
        }
        return match;
    });
    std::string_view rest;
    return match && !oldLines.next(rest) && !newLines.next(rest);
}

void DiffWordTracker::endHunk()
{
    if (!inHunk) {
        return;
    }
    inHunk = false;
    hunkEnded = true;
    rowsOldStart = oldStart;
    rowsOldCount = oldCount;
    rowsNewStart = newStart;
    rowsNewCount = newCount;
    classifyLineEnds();
    chooseOldEnds();
    handing = Handing::Words;
    // Checked against the line form, which stands for the hunk where the
    // words do not give its lines exactly.
    std::size_t header = 0;
    if (lineForm != nullptr && findLineFormHunk(header) && !rowsMatchLineForm(header)) {
        handing = Handing::LineForm;
        lineFormHeader = header;
    }
}

}  // namespace DiffTextRenderer
