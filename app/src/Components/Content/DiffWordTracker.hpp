#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "AOS/Content.hpp"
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
    // hunk before it, whose rows rows() then holds until the next call.
    Kind next(std::string_view line);
    // The end of the output: rows() holds the last hunk's rows.
    void finish();
    const std::vector<Row>& rows() const { return finished; }

    // Follows all the lines: onRow takes each row as it is finished, onLine
    // each header and hunk header line (and its kind) after the rows before.
    template <typename Lines, typename OnRow, typename OnLine>
    void follow(const Lines& lines, OnRow onRow, OnLine onLine)
    {
        for (const std::string_view line : lines) {
            const Kind kind = next(line);
            for (const Row& row : finished) {
                onRow(row);
            }
            if (kind != Kind::Fragment) {
                onLine(kind, line);
            }
        }
        finish();
        for (const Row& row : finished) {
            onRow(row);
        }
    }

private:
    enum class End : unsigned char { None, Old, New };

    void endHunk();
    void classifyLineEnds(std::vector<End>& ends) const;
    std::vector<bool> chooseOldEnds(const std::vector<End>& ends) const;
    bool sharedLine(std::size_t oldFrom, std::size_t newFrom, std::size_t q) const;
    void addRow(WordSide side, std::size_t from, std::size_t to, int& oldNumber, int& newNumber);
    // The text of a row's side as it is in the file: common fragments and
    // the side's own, without marks.
    std::string plainText(WordSide side, std::size_t from, std::size_t to) const;
    // Replaces the hunk's rows from `firstRow` on by the line form's rows
    // of the same hunk where the sides' texts differ from its lines.
    void checkAgainstLineForm(std::size_t firstRow);

    const DiffPens& pens;
    bool composeAlways = true;
    bool inHunk = false;
    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    std::vector<std::string_view> hunk;  // the fragment and "~" lines
    std::string_view hunkHeader;
    std::vector<Row> finished;
    // The line form's hunk headers, by their line's index, in order; the
    // next word hunk's header is looked for from lineHunk on.
    const Content* lineForm = nullptr;
    std::vector<std::size_t> lineHunks;
    std::size_t lineHunk = 0;
    // The texts of the hunk's rows, each side's in order (with a line form).
    std::vector<std::string> oldTexts;
    std::vector<std::string> newTexts;
};

}  // namespace DiffTextRenderer
