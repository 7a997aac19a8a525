#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AOS/Content.hpp"
#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/MCC/WordFragments.hpp"

namespace DiffTextRenderer {

// Follows git's word-diff porcelain output, one hunk at a time. After a
// hunk header ("@") every line is a fragment (" " common, "-" removed, "+"
// added) or "~", the end of a line of one side: git writes the common text
// as the new side has it, so a "~" ends a new line unless it stands inside
// removed text, or among removed fragments alone (a removed line). An old
// line end beside common text is not in the output; the old side's rows
// end where its text can have ended a line, as many as the hunk's old range
// holds, and are numbered within it.
class DiffWordTracker {
public:
    enum class Kind { HunkHeader, Header, Fragment };

    using WordSide = Components::MCC::WordSide;

    // One row: a line of the old side (removed), of the new side (added),
    // or a line both sides share (common).
    struct Row {
        WordSide side = WordSide::Common;
        int oldNumber = 0;  // of an old or common row
        int newNumber = 0;  // of a new or common row
        // The fragment lines the row is composed from (the side's among
        // them), when they lie together in one text; no data otherwise.
        std::string_view fragments;
        // The composed row: always with composeTexts, otherwise only where
        // fragments has no data.
        std::string text;
    };

    // lineForm, when given (not empty), is git's line form of the same diff
    // and outlives the tracker.
    explicit DiffWordTracker(const DiffPens& pens, bool composeTexts = true, const Content* lineForm = nullptr);

    // Classifies the line. A hunk header or a header line first ends the
    // hunk before it, whose rows rows() then holds until the next call. The
    // line's text stays until the call after its hunk has ended.
    Kind next(std::string_view line);
    // The same for the line at `at` of lines, which outlive the hunk's rows:
    // a hunk's fragment lines, one after the other there, are kept as where
    // they lie rather than one by one.
    Kind next(const ContentLines& lines, std::size_t at);
    // The end of the output: rows() holds the last hunk's rows.
    void finish();
    // The rows of the hunk ended last, composed on the call.
    const std::vector<Row>& rows() const;

    // Follows all the lines: onRow takes each row once its hunk is checked,
    // onLine each header and hunk header line (and its kind) after the rows
    // before.
    template <typename OnRow, typename OnLine>
    void follow(const ContentLines& lines, OnRow onRow, OnLine onLine)
    {
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const Kind kind = next(lines, at);
            forEachRow(onRow);
            if (kind != Kind::Fragment) {
                onLine(kind, lines[at]);
            }
        }
        finish();
        forEachRow(onRow);
    }

private:
    enum class End : unsigned char { None, Old, New };

    // The fragment and "~" lines of a hunk: a run of the lines of a text,
    // or lines given one by one.
    class HunkLines {
    public:
        std::size_t size() const { return lines != nullptr ? count : given.size(); }
        bool empty() const { return size() == 0; }
        std::string_view operator[](std::size_t k) const { return lines != nullptr ? (*lines)[first + k] : given[k]; }
        std::string_view back() const { return (*this)[size() - 1]; }
        // Whether they are a run of a text's lines, which lie together in it
        // (a line feed between each two).
        bool isRun() const { return lines != nullptr; }
        void clear();
        void reserve(std::size_t size) { given.reserve(size); }
        void add(std::string_view line);
        void add(const ContentLines& text, std::size_t at);

    private:
        const ContentLines* lines = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        std::vector<std::string_view> given;
    };

    // Classifies the line; a fragment is kept by keep.
    template <typename Keep>
    Kind classify(std::string_view line, Keep keep);

    // What a row is made from: fragment lines of the hunk, or a line of
    // the line form where the hunk falls back to it. A hunk's rows are
    // made from its fragments once to check them and again, one at a time,
    // to hand them on; none is held.
    struct MadeRow {
        std::uint32_t from = 0;  // the hunk's fragment lines from..to, or the line form's line from
        std::uint32_t to = 0;
        int oldNumber = 0;
        int newNumber = 0;
        WordSide side = WordSide::Common;
        bool lineFormRow = false;
    };

    // One side's lines of the line form's hunk, in order.
    class LineFormSide {
    public:
        LineFormSide() = default;
        LineFormSide(const Content& lineForm, std::size_t header, WordSide side);
        // The next line's text of the side; false at the hunk's end.
        bool next(std::string_view& text);

    private:
        const Content* lineForm = nullptr;
        std::size_t at = 0;
        WordSide side = WordSide::Common;
        DiffLineTracker tracker;
        bool ended = true;
    };

    template <typename OnRow>
    void forEachRow(OnRow& onRow)
    {
        handRows([](void* take, const Row& row) { (*static_cast<OnRow*>(take))(row); }, &onRow);
    }
    // Hands each row of the hunk ended last to take, composed in a record
    // that the next row reuses.
    void handRows(void (*take)(void*, const Row&), void* context);
    void composeInto(Row& row, const MadeRow& made) const;
    // Each row of the hunk ended last, as handed on, to take.
    template <typename Take>
    void eachHandedRow(Take take) const;
    // Each row made from the hunk's fragments, in order, to take; the walk
    // stops once take returns false.
    template <typename Take>
    void walkRows(Take take) const;
    // Each row of the line form's hunk at header, in order, to take.
    template <typename Take>
    void walkLineForm(std::size_t header, Take take) const;
    // The candidates for an old line end (see chooseOldEnds), in order, to
    // take with how likely each is; the old line ends they leave out.
    template <typename Take>
    int eachOldEndCandidate(Take take) const;

    void endHunk();
    void classifyLineEnds();
    void chooseOldEnds();
    bool sharedLine(std::size_t oldFrom, std::size_t newFrom, std::size_t q) const;
    // Whether the text of a row's side as it is in the file (common
    // fragments and the side's own, without marks) is the text given.
    bool sideTextIs(WordSide side, std::size_t from, std::size_t to, std::string_view text) const;
    // The line form's hunk of the word hunk's header, when there is one.
    bool findLineFormHunk(std::size_t& header);
    // Whether the hunk's rows give exactly the lines of each side of the
    // line form's hunk at header.
    bool rowsMatchLineForm(std::size_t header) const;

    const DiffPens& pens;
    bool composeAlways = true;
    bool inHunk = false;
    bool hunkEnded = false;  // hunk holds the fragments of the hunk ended last
    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    HunkLines hunk;
    std::string_view hunkHeader;
    // What the rows of the hunk ended last come from, until the next call.
    enum class Handing : unsigned char { Nothing, Words, LineForm };
    Handing handing = Handing::Nothing;
    std::size_t lineFormHeader = 0;  // with LineForm: the line form's hunk header
    // The ranges of the hunk ended last (the next header has replaced the
    // others by the time its rows are handed on).
    int rowsOldStart = 0;
    int rowsOldCount = 0;
    int rowsNewStart = 0;
    int rowsNewCount = 0;
    // Per fragment line of the hunk: the line end it is, and whether the
    // old side ends a line there too.
    std::vector<End> ends;
    std::vector<bool> oldEndsAt;
    std::vector<char> kinds;  // each line's kind ('-', '+', ' ', '~')
    // The runs of line ends whose side classifyLineEnds may turn.
    struct EndRun {
        std::uint32_t first, last;
        bool turnable;   // the whole run may be new line ends after all
        bool tailEmpty;  // the lines after its first may be removed empty lines
    };
    std::vector<EndRun> endRuns;
    Row shown;
    mutable std::vector<Row> composedRows;
    // The line form's hunk headers, by their line's index, in order; the
    // next word hunk's header is looked for from lineHunk on.
    const Content* lineForm = nullptr;
    std::vector<std::size_t> lineHunks;
    std::size_t lineHunk = 0;
};

}  // namespace DiffTextRenderer
