#include "Components/Content/UnifiedWordRowsAhead.hpp"

#include <algorithm>
#include <cstring>

#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

namespace {

// Room for the pointers of a diff's rows before the first growth.
constexpr std::size_t WordRowsAheadFirstRoom = 4096;

}  // namespace

UnifiedWordRowsAhead::UnifiedWordRowsAhead(bool hideHeader)
    : hideHeader(hideHeader),
      pens(DiffPens::fromSettings()),
      rows(nullptr, WordRowsAheadFirstRoom),
      wordRows(hideHeader, pens, rows)
{
}

void UnifiedWordRowsAhead::LineFormFeed::arrived(const std::string& text)
{
    std::string& copy = owner.lineFormText;
    // The words are checked against the line form as it was when they
    // began to come: any later text would have come too late for them.
    if (owner.wordsStarted || text.size() < copy.size()) {
        owner.givenUp = true;
        return;
    }
    copy.append(text, copy.size());
}

void UnifiedWordRowsAhead::startWords()
{
    wordsStarted = true;
    // As DiffWordTracker finds them: a line form without lines checks
    // nothing. Each hunk's lines of a side are counted in the same walk, as
    // nextLine will give them (a tracker of its own from the hunk's
    // header): they tell at a hunk's end whether any is left without a walk
    // over the other side's lines.
    DiffLineTracker tracker;
    DiffLineTracker hunkTracker;
    bool counting = false;
    for (std::size_t next = 0; next < lineFormText.size();) {
        const std::size_t at = next;
        const std::string_view line = lineFormLine(next);
        if (tracker.next(line) == DiffLineTracker::Kind::HunkHeader) {
            lineHunks.push_back({at, 0, 0});
            hunkTracker = DiffLineTracker();
            hunkTracker.next(line);
            counting = true;
            continue;
        }
        if (!counting) {
            continue;
        }
        const DiffLineTracker::Kind kind = hunkTracker.next(line);
        if (kind == DiffLineTracker::Kind::HunkHeader || kind == DiffLineTracker::Kind::Header) {
            counting = false;
            continue;
        }
        LineFormHunk& hunkLines = lineHunks.back();
        hunkLines.oldLines += kind == DiffLineTracker::Kind::Context || kind == DiffLineTracker::Kind::Removed;
        hunkLines.newLines += kind == DiffLineTracker::Kind::Context || kind == DiffLineTracker::Kind::Added;
    }
}

// Split as ContentLines splits: the last line ends at the text's end, less
// a final line feed.
std::string_view UnifiedWordRowsAhead::lineFormLine(std::size_t& at) const
{
    const std::size_t from = at;
    const std::size_t feed = lineFormText.find('\n', from);
    const std::size_t end = feed == std::string::npos ? lineFormText.size() : feed;
    at = end + 1;
    return std::string_view(lineFormText).substr(from, end - from);
}

void UnifiedWordRowsAhead::arrived(const std::string& words)
{
    if (givenUp || finished) {
        return;
    }
    if (!wordsStarted) {
        startWords();
    }
    if (words.size() < size || words.size() > ContentLines::MaxText) {
        givenUp = true;
        return;
    }
    const auto now = reinterpret_cast<std::uintptr_t>(words.data());
    if (done > 0 && now != at) {
        // The text grew elsewhere: the rows made show its lines there.
        rows.moveLines(at, size, words.data());
    }
    at = now;
    size = words.size();
    text = words.data();
    // A big piece's rows are made a few lines at a time, so that little of
    // its hunk is held at once.
    constexpr std::size_t FewLines = 1024;
    std::size_t line = done;
    for (std::size_t taken = 1; line < size && !givenUp; ++taken) {
        const auto* const feed = static_cast<const char*>(std::memchr(text + line, '\n', size - line));
        if (feed == nullptr) {
            break;
        }
        const auto end = static_cast<std::size_t>(feed - text);
        wordLine(line, end - line);
        line = end + 1;
        if (taken % FewLines == 0 && inHunk) {
            hunk.advance(made);
            madeRows();
        }
    }
    if (givenUp) {
        return;
    }
    done = line;
    if (inHunk) {
        hunk.advance(made);
        madeRows();
    }
}

void UnifiedWordRowsAhead::wordLine(std::size_t offset, std::size_t length)
{
    const std::string_view line(text + offset, length);
    if (line.starts_with('@')) {
        endHunk();
        int oldStart = 0;
        int oldCount = 0;
        int newStart = 0;
        int newCount = 0;
        parseHunkHeader(std::string(line), newStart, newCount, oldStart, oldCount);
        hunk.start(oldStart, oldCount, newStart, newCount);
        // A row a line of each side at most, and the header's.
        rows.expect(static_cast<std::size_t>(std::max(0, oldCount)) + static_cast<std::size_t>(std::max(0, newCount)) + 1);
        inHunk = true;
        // The line form's hunk of the same header: the next one that has it.
        checked = false;
        std::size_t k = lineHunk;
        const auto headerAt = [&](std::size_t hunkAt) {
            std::size_t next = lineHunks[hunkAt].at;
            return lineFormLine(next);
        };
        while (k < lineHunks.size() && headerAt(k) != line) {
            ++k;
        }
        if (k < lineHunks.size()) {
            lineHunk = k + 1;
            checked = true;
            oldLines.lines = lineHunks[k].oldLines;
            newLines.lines = lineHunks[k].newLines;
            for (LineFormSide* side : {&oldLines, &newLines}) {
                const std::size_t lines = side->lines;
                *side = LineFormSide();
                side->lines = lines;
                side->at = lineHunks[k].at;
                side->tracker.next(lineFormLine(side->at));
                side->ended = false;
            }
        }
        wordRows.addLine(DiffWordTracker::Kind::HunkHeader, line);
        return;
    }
    if (!inHunk || line.starts_with("diff ")) {
        endHunk();
        wordRows.addLine(DiffWordTracker::Kind::Header, line);
        return;
    }
    hunk.add(static_cast<std::uint32_t>(offset), line);
}

void UnifiedWordRowsAhead::endHunk()
{
    if (!inHunk) {
        return;
    }
    inHunk = false;
    const bool same = hunk.end(made);
    madeRows();
    if (!same || (checked && (oldLines.taken < oldLines.lines || newLines.taken < newLines.lines))) {
        givenUp = true;
    }
}

bool UnifiedWordRowsAhead::nextLine(LineFormSide& side, bool oldSide, std::string_view& line) const
{
    while (!side.ended && side.at < lineFormText.size()) {
        const std::string_view candidate = lineFormLine(side.at);
        const DiffLineTracker::Kind kind = side.tracker.next(candidate);
        if (kind == DiffLineTracker::Kind::HunkHeader || kind == DiffLineTracker::Kind::Header) {
            break;
        }
        if (kind == DiffLineTracker::Kind::Context ||
            kind == (oldSide ? DiffLineTracker::Kind::Removed : DiffLineTracker::Kind::Added)) {
            line = candidate.empty() ? candidate : candidate.substr(1);
            ++side.taken;
            return true;
        }
    }
    side.ended = true;
    return false;
}

bool UnifiedWordRowsAhead::sideTextIs(bool oldSide, const WordHunkStream::Made& row, std::string_view line) const
{
    const char own = oldSide ? '-' : '+';
    for (std::size_t k = row.from; k < row.to; ++k) {
        const char kind = hunk.kind(k);
        if ((kind == ' ' || kind == own) && hunk.length(k) > 0) {
            const std::string_view part(text + hunk.offset(k) + 1, hunk.length(k) - 1);
            if (!line.starts_with(part)) {
                return false;
            }
            line.remove_prefix(part.size());
        }
    }
    return line.empty();
}

// Checks each row made against its line form's lines, as DiffWordTracker
// does, and adds it; a row the line form would stand for gives up.
void UnifiedWordRowsAhead::madeRows()
{
    using WordSide = DiffWordTracker::WordSide;
    for (const WordHunkStream::Made& row : made) {
        if (givenUp) {
            break;
        }
        if (checked) {
            std::string_view line;
            bool match = true;
            if (row.side != WordSide::New) {
                match = nextLine(oldLines, true, line) && sideTextIs(true, row, line);
            }
            if (match && row.side != WordSide::Old) {
                match = nextLine(newLines, false, line) && sideTextIs(false, row, line);
            }
            if (!match) {
                givenUp = true;
                break;
            }
        }
        shown.side = row.side;
        shown.oldNumber = row.oldNumber;
        shown.newNumber = row.newNumber;
        shown.text.clear();
        shown.fragments = {};
        if (row.from < row.to) {
            const std::size_t from = hunk.offset(row.from);
            shown.fragments = std::string_view(text + from, hunk.offset(row.to - 1) + hunk.length(row.to - 1) - from);
        }
        wordRows.addRow(shown);
    }
    made.clear();
}

bool UnifiedWordRowsAhead::finishWords()
{
    finished = true;
    if (done < size) {
        wordLine(done, size - done);
        done = size;
    }
    endHunk();
    return !givenUp;
}

bool UnifiedWordRowsAhead::handOver(const Content& content, const Content* lineForm, bool wordDiff,
                                    bool shownWithoutHeader, MUI::List& list)
{
    if (!wordDiff || finished || givenUp || !wasTaken() || shownWithoutHeader != hideHeader || content.tooLarge ||
        content.text.data() != text || content.text.size() != size || size == 0) {
        return false;
    }
    // Checked against this line form, the words' rows are those of the one
    // shown only when it is the same text.
    const std::string_view shownLineForm = lineForm != nullptr ? std::string_view(lineForm->text) : std::string_view();
    if (shownLineForm != lineFormText || !finishWords() || rows.failed()) {
        return false;
    }
    rows.handTo(list);
    return true;
}

}  // namespace DiffTextRenderer
