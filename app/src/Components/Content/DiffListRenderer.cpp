// The list renderers of DiffTextRenderer: display modes 3 "Unified" and
// 4 "Split".

#include "AOS/SafeFormat.hpp"
#include "Components/Content/DiffTextRenderer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/DiffWordTracker.hpp"
#include "Components/Content/RowFields.hpp"
#include "Components/Content/UnifiedLineRows.hpp"
#include "Components/Content/UnifiedRows.hpp"
#include "Components/Content/RowsAhead.hpp"
#include "Components/Content/UnifiedWordRows.hpp"
#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentRowBlocks.hpp"
#include "Components/MCC/ContentRowStore.hpp"
#include "Components/MCC/ContentSplitListRow.hpp"
#include "Components/MCC/FieldText.hpp"

namespace DiffTextRenderer {

namespace {

using Components::MCC::ContentListRow;
using Components::MCC::ContentSplitListRow;
using Components::MCC::copyField;

constexpr const char* HunkHeaderPen = "\033""2\033b\033u\033-";
constexpr const char* HeaderPen = "\033""8\033-";
constexpr const char* HunkNumber = "\033V  ";
constexpr const char* RightAligned = "\033r";

// Empties the lists and keeps them quiet while rows are added, so that each
// redraws once at the end; they leave quiet mode in the order given.
class QuietFill {
public:
    explicit QuietFill(std::initializer_list<MUI::List*> lists) : lists(lists)
    {
        for (MUI::List* list : this->lists) {
            list->setQuiet(true);
            list->Clear();
        }
    }
    ~QuietFill()
    {
        for (MUI::List* list : lists) {
            list->setQuiet(false);
        }
    }
    QuietFill(const QuietFill&) = delete;
    QuietFill& operator=(const QuietFill&) = delete;

private:
    std::vector<MUI::List*> lists;
};

// The word form's source lines are composed again from the content's
// fragment lines when a row is shown, so the list holds no copy of them;
// where the fragments do not lie together, the rows take the composed text.
void unifiedWords(const Content& content, bool hideHeader, const DiffPens& pens, UnifiedRows& rows,
                  const Content* lineForm)
{
    DiffWordTracker tracker(pens, false, lineForm);
    UnifiedWordRows wordRows(hideHeader, pens, rows);
    tracker.follow(
        content.lines, [&](const DiffWordTracker::Row& row) { wordRows.addRow(row); },
        [&](DiffWordTracker::Kind kind, std::string_view line) { wordRows.addLine(kind, line); });
}

// What a row of one side shows: a text of its own, or a line (or a source
// line's word fragments) of the kept content behind a lasting pen.
struct SplitCell {
    // Implicit: a plain text is a cell of its own.
    SplitCell(std::string text) : text(std::move(text)) {}
    SplitCell(const char* text) : text(text) {}
    static SplitCell keptLine(const char* pen, std::string_view line)
    {
        return kept(pen, line, ContentListRow::Kept::Line, "");
    }
    static SplitCell kept(const char* pen, std::string_view line, ContentListRow::Kept form, const char* highlight)
    {
        SplitCell cell("");
        cell.pen = pen;
        cell.line = line;
        cell.form = form;
        cell.highlight = highlight;
        return cell;
    }

    std::string text;
    const char* pen = "";
    std::string_view line;
    ContentListRow::Kept form = ContentListRow::Kept::Line;
    const char* highlight = "";
};

// One side of the split view.
class SplitRows {
public:
    explicit SplitRows(MUI::List& list) : list(list) {}

    void add(const std::string& number, const SplitCell& cell)
    {
        copyField(row.number, number);
        put(cell);
    }
    // A row whose number column is the prefix and the number.
    void add(std::string_view prefix, int number, const SplitCell& cell)
    {
        setNumber(row.number, prefix, number);
        put(cell);
    }
    void addEmpty() { add("", ""); }

private:
    void put(const SplitCell& cell)
    {
        const bool kept = cell.line.data() != nullptr;
        row.text = kept ? cell.pen : cell.text.c_str();
        row.line = cell.line;
        row.kept = cell.form;
        row.highlight = cell.highlight;
        list.InsertSingleBottom(&row);
    }

    MUI::List& list;
    ContentSplitListRow row;
};

// The two sides with what the line form needs to keep them aligned.
class SplitPair {
public:
    SplitPair(MUI::List& leftList, MUI::List& rightList)
        : leftList(leftList), rightList(rightList), left(leftList), right(rightList)
    {
    }

    // A row on each side; the sides are balanced first.
    void addPair(const std::string& leftNumber, const SplitCell& leftText, const std::string& rightNumber,
                 const SplitCell& rightText)
    {
        balance();
        left.add(leftNumber, leftText);
        right.add(rightNumber, rightText);
        ++count;
    }
    void addEmptyPair() { addPair("", "", "", ""); }
    // The same with number columns of a prefix and a number each.
    void addPair(std::string_view leftPrefix, int leftNumber, const SplitCell& leftText, std::string_view rightPrefix,
                 int rightNumber, const SplitCell& rightText)
    {
        balance();
        left.add(leftPrefix, leftNumber, leftText);
        right.add(rightPrefix, rightNumber, rightText);
        ++count;
    }
    void addLeft(std::string_view prefix, int number, const SplitCell& text)
    {
        left.add(prefix, number, text);
        --rowBalance;
        ++count;
    }
    void addRight(std::string_view prefix, int number, const SplitCell& text)
    {
        right.add(prefix, number, text);
        ++rowBalance;
        ++count;
    }
    // A row on one side only; counted unless it is a marker row.
    void addLeft(const std::string& number, const SplitCell& text, bool counted)
    {
        left.add(number, text);
        --rowBalance;
        count += counted ? 1 : 0;
    }
    void addRight(const std::string& number, const SplitCell& text, bool counted)
    {
        right.add(number, text);
        ++rowBalance;
        count += counted ? 1 : 0;
    }
    bool any() const { return count > 0; }
    void balance() { balanceSplitLists(rowBalance, leftList, rightList); }

private:
    MUI::List& leftList;
    MUI::List& rightList;
    SplitRows left;
    SplitRows right;
    int rowBalance = 0;
    long count = 0;
};

enum class LastChange { None, Removed, Added };

void splitLines(const Content& content, bool hideHeader, const DiffPens& pens, SplitPair& sides)
{
    DiffLineTracker tracker;
    LastChange last = LastChange::None;
    const char* const addedPen = lastingPen(pens.added + "\033-");
    const char* const removedPen = lastingPen(pens.removed + "\033-");
    const char* const markerPen = "\033""2\033b";
    for (const std::string_view line : content.lines) {
        switch (tracker.next(line)) {
        case DiffLineTracker::Kind::HunkHeader:
            if (sides.any()) {
                sides.addEmptyPair();
            }
            sides.addPair(HunkNumber, SplitCell::keptLine(HunkHeaderPen, line), "", "");
            last = LastChange::None;
            break;
        case DiffLineTracker::Kind::Header:
            if (hideHeader) {
                break;
            }
            if (line.starts_with("diff --git") && sides.any()) {
                sides.addEmptyPair();
            }
            sides.addPair("", SplitCell::keptLine(HeaderPen, line), "", "");
            break;
        case DiffLineTracker::Kind::Added:
            sides.addRight(RightAligned + pens.added + "\033-" + lineNumber(tracker.newNumberTaken()),
                           SplitCell::keptLine(addedPen, line), true);
            last = LastChange::Added;
            break;
        case DiffLineTracker::Kind::Removed:
            sides.addLeft(RightAligned + pens.removed + "\033-" + lineNumber(tracker.oldNumberTaken()),
                          SplitCell::keptLine(removedPen, line), true);
            last = LastChange::Removed;
            break;
        case DiffLineTracker::Kind::Marker:
            // The marker stands beside the line it belongs to.
            if (last == LastChange::Removed) {
                sides.addLeft("", SplitCell::keptLine(markerPen, line), false);
            } else if (last == LastChange::Added) {
                sides.addRight("", SplitCell::keptLine(markerPen, line), false);
            }
            break;
        case DiffLineTracker::Kind::Context:
            sides.addPair(RightAligned + lineNumber(tracker.oldNumberTaken()), SplitCell::keptLine("", line),
                          RightAligned + lineNumber(tracker.newNumberTaken()), SplitCell::keptLine("", line));
            break;
        }
    }
}

void splitWords(const Content& content, bool hideHeader, const DiffPens& pens, SplitPair& sides,
                const Content* lineForm)
{
    DiffWordTracker tracker(pens, false, lineForm);
    const std::string oldPen = RightAligned + pens.removed;
    const std::string newPen = RightAligned + pens.added;
    const char* const removedPen = lastingPen(pens.removed + "-");
    const char* const addedPen = lastingPen(pens.added + "+");
    const char* const removedHighlight = lastingPen(pens.removedBackground);
    const char* const addedHighlight = lastingPen(pens.addedBackground);
    using WordSide = DiffWordTracker::WordSide;
    // Composed again from the kept fragments when shown, where they lie
    // together. A removed or added row stands on its side alone; a common
    // row on both, the sides balanced first.
    auto addRow = [&](const DiffWordTracker::Row& row) {
        const bool kept = row.fragments.data() != nullptr;
        switch (row.side) {
        case WordSide::Old:
            sides.addLeft(oldPen, row.oldNumber,
                          kept ? SplitCell::kept(removedPen, row.fragments, keptSide(row.side), removedHighlight)
                               : SplitCell(pens.removed + "-" + row.text));
            break;
        case WordSide::New:
            sides.addRight(newPen, row.newNumber,
                           kept ? SplitCell::kept(addedPen, row.fragments, keptSide(row.side), addedHighlight)
                                : SplitCell(pens.added + "+" + row.text));
            break;
        case WordSide::Common: {
            const SplitCell common = kept ? SplitCell::kept("\033- ", row.fragments,
                                                            ContentListRow::Kept::CommonWords, "")
                                          : SplitCell("\033- " + row.text);
            sides.addPair(RightAligned, row.oldNumber, common, RightAligned, row.newNumber, common);
            break;
        }
        }
    };
    tracker.follow(content.lines, addRow, [&](DiffWordTracker::Kind kind, std::string_view line) {
        if (kind == DiffWordTracker::Kind::HunkHeader) {
            if (!hideHeader) {
                sides.addEmptyPair();
            }
            sides.addPair(HunkNumber, SplitCell::keptLine(HunkHeaderPen, line), HunkNumber, "");
        } else if (!hideHeader && line.starts_with("diff --git")) {
            sides.addEmptyPair();
        } else if (!hideHeader) {
            sides.addPair("", SplitCell::keptLine(HeaderPen, line), "", "");
        }
    });
}

}  // namespace

void renderUnified(const Content& content, bool hideHeader, bool wordDiff, MUI::List list, const Content* lineForm,
                   RowsAhead* ahead)
{
    const QuietFill quiet{&list};
    if (ahead != nullptr && ahead->handOver(content, lineForm, wordDiff, hideHeader, list)) {
        return;
    }
    const DiffPens pens = DiffPens::fromSettings();
    // A row a line, and an empty one between hunks.
    UnifiedRows rows(&list, content.lines.size() + content.lines.size() / 8);
    if (wordDiff) {
        unifiedWords(content, hideHeader, pens, rows, lineForm);
    } else {
        UnifiedLineRows lineRows(hideHeader, pens, rows);
        for (const std::string_view line : content.lines) {
            lineRows.add(line);
        }
    }
    rows.finish();
}

void renderSplit(const Content& content, bool hideHeader, bool wordDiff, MUI::List left, MUI::List right,
                 const Content* lineForm)
{
    const DiffPens pens = DiffPens::fromSettings();
    const QuietFill quiet{&left, &right};
    SplitPair sides(left, right);
    if (wordDiff) {
        splitWords(content, hideHeader, pens, sides, lineForm);
    } else {
        splitLines(content, hideHeader, pens, sides);
    }
    sides.balance();
}

void balanceSplitLists(int& balance, MUI::List left, MUI::List right)
{
    ContentSplitListRow empty;
    for (; balance > 0; --balance) {
        left.InsertSingleBottom(&empty);
    }
    for (; balance < 0; ++balance) {
        right.InsertSingleBottom(&empty);
    }
}

}  // namespace DiffTextRenderer
