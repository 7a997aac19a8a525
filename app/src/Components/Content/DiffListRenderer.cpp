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
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/DiffWordTracker.hpp"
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
constexpr const char* MarkerPen = "\033""2\033b\033-";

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

// A pen that outlives every list: rows that show a kept line point to it
// instead of holding a copy. The pens of a program's life are few (they
// change only with the colour settings), so they are kept for good.
const char* lastingPen(const std::string& pen)
{
    static std::mutex mutex;
    static std::set<std::string, std::less<>> pens;
    const std::lock_guard lock(mutex);
    return pens.insert(pen).first->c_str();
}

// Puts the prefix and the line number into a number column: straight into
// it when both fit, as they do but for a prefix of unusual length (each row
// of a big diff comes here).
template <std::size_t N>
void setNumber(char (&field)[N], std::string_view prefix, int number)
{
    constexpr std::size_t MostDigits = 10;
    if (prefix.size() + MostDigits < N) {
        std::memcpy(field, prefix.data(), prefix.size());
        *std::to_chars(field + prefix.size(), field + N - 1, static_cast<std::uint32_t>(number)).ptr = '\0';
        return;
    }
    char buffer[N + 16];
    const std::size_t length = std::min(prefix.size(), N - 1);
    std::memcpy(buffer, prefix.data(), length);
    const auto end = std::to_chars(buffer + length, buffer + sizeof buffer, static_cast<std::uint32_t>(number)).ptr;
    copyField(field, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// The rows of the unified list, written in the list's own form as they are
// made (ContentRowBlocks) and handed to it in one insertion at the end, so
// that the list makes room for all of them at once. A row too big for a
// block goes to the list on its own, in its place.
class UnifiedRows {
public:
    // About as many rows as expected are gathered with no further room made.
    UnifiedRows(MUI::List& list, std::size_t expected) : list(list) { batch.reserve(expected + 1); }
    ~UnifiedRows() { finish(); }
    UnifiedRows(const UnifiedRows&) = delete;
    UnifiedRows& operator=(const UnifiedRows&) = delete;

    void add(const std::string& oldNumber, const std::string& newNumber, const std::string& text)
    {
        copyField(row.oldNumber, oldNumber);
        copyField(row.newNumber, newNumber);
        addText(text);
    }
    // A row with a text of its own; the number columns are set before.
    void addText(const std::string& text)
    {
        row.text = text.c_str();
        row.line = {};
        row.kept = ContentListRow::Kept::Line;
        insert();
    }
    // A line of the content the view keeps, behind a lasting pen; the
    // number columns are set before.
    void addKept(const char* pen, std::string_view line)
    {
        row.text = pen;
        row.line = line;
        row.kept = ContentListRow::Kept::Line;
        insert();
    }
    // One side of a source line of the word form, composed from its
    // fragment lines in the kept content when the list shows it; the number
    // columns are set before.
    void addWords(const char* pen, std::string_view fragments, ContentListRow::Kept side, const char* highlight)
    {
        row.text = pen;
        row.line = fragments;
        row.kept = side;
        row.highlight = highlight;
        insert();
    }
    // A text of a row that rows share (a pen, a number column's escapes)
    // and its id in the list's store.
    struct Part {
        const char* text;
        std::size_t length;
        std::uint8_t id;
    };
    static Part part(const char* text)
    {
        return Part{text, std::strlen(text), Components::MCC::ContentRowStore::lastingText(text)};
    }
    // A number column given apart: its escapes and, when it has one, the
    // number after them.
    struct Column {
        const Part* prefix;
        int number = 0;
        bool numbered = false;
    };
    // A kept line, as addKept shows it with these number columns: written
    // in the list's form from its parts when they all have ids, with no
    // text made for the columns.
    void addKept(const Part& pen, std::string_view line, const Column& oldColumn, const Column& newColumn)
    {
        using Components::MCC::ContentRowStore::NoLastingText;
        const auto direct = [](const Column& column) {
            constexpr std::size_t MostDigits = 10;
            return column.prefix->id != NoLastingText &&
                   column.prefix->length + (column.numbered ? MostDigits : 0) <
                       Components::MCC::ContentRowStore::NumberField;
        };
        if (pen.id != NoLastingText && line.data() != nullptr &&
            line.size() <= Components::MCC::ContentRowStore::LongestKeptLine && direct(oldColumn) &&
            direct(newColumn)) {
            Components::MCC::ContentRowStore::KeptLine kept;
            const Column* const columns[] = {&oldColumn, &newColumn};
            for (std::size_t i = 0; i < 2; ++i) {
                kept.prefixes[i] = columns[i]->prefix->id;
                kept.numbers[i] = columns[i]->numbered ? static_cast<std::uint32_t>(columns[i]->number)
                                                       : Components::MCC::ContentRowStore::NoNumber;
            }
            kept.pen = pen.id;
            kept.line = line;
            ++count;
            if (const APTR stored = blocks.add(kept)) {
                gather(stored);
                return;
            }
            --count;
        }
        setColumn(row.oldNumber, oldColumn);
        setColumn(row.newNumber, newColumn);
        addKept(pen.text, line);
    }
    void addEmpty() { add("", "", ""); }
    bool any() const { return count > 0; }
    // Marker rows do not count as shown rows.
    void uncountLast() { --count; }
    // Inserts what is gathered.
    void finish()
    {
        if (batch.empty()) {
            return;
        }
        batch.push_back(nullptr);
        {
            const Components::MCC::ContentRowBlocks::HandOver handOver;
            list.Insert(batch.data());
        }
        batch.clear();
    }

    // The record the next row is built in.
    ContentListRow row;

private:
    template <std::size_t N>
    static void setColumn(char (&field)[N], const Column& column)
    {
        if (column.numbered) {
            setNumber(field, column.prefix->text, column.number);
        } else {
            copyField(field, column.prefix->text);
        }
    }

    void gather(APTR stored) { batch.push_back(stored); }

    void insert()
    {
        ++count;
        if (const APTR stored = blocks.add(row)) {
            gather(stored);
            return;
        }
        finish();
        list.InsertSingleBottom(&row);
    }

    MUI::List& list;
    Components::MCC::ContentRowBlocks blocks;
    std::vector<APTR> batch;  // rows written and not yet inserted
    long count = 0;
};

// The unified line form's rows show the content's lines themselves: the
// view keeps the content while the list holds them.
void unifiedLines(const Content& content, bool hideHeader, const DiffPens& pens, UnifiedRows& rows)
{
    using Part = UnifiedRows::Part;
    using Column = UnifiedRows::Column;
    const std::string addedNumber = std::string(RightAligned) + pens.added + "\033-";
    const std::string removedNumber = std::string(RightAligned) + pens.removed + "\033-";
    // The texts rows share, looked up once for the whole diff.
    const Part addedPrefix = UnifiedRows::part(addedNumber.c_str());
    const Part removedPrefix = UnifiedRows::part(removedNumber.c_str());
    const Part rightAligned = UnifiedRows::part(RightAligned);
    const Part hunkColumn = UnifiedRows::part("--");
    const Part markerColumn = UnifiedRows::part("\\");
    const Part none = UnifiedRows::part("");
    const Part addedPen = UnifiedRows::part(lastingPen(pens.added + "\033-"));
    const Part removedPen = UnifiedRows::part(lastingPen(pens.removed + "\033-"));
    const Part hunkHeaderPen = UnifiedRows::part(HunkHeaderPen);
    const Part headerPen = UnifiedRows::part(HeaderPen);
    const Part markerPen = UnifiedRows::part(MarkerPen);
    const Column empty{&none};
    DiffLineTracker tracker;
    for (const std::string_view line : content.lines) {
        switch (tracker.next(line)) {
        case DiffLineTracker::Kind::HunkHeader:
            if (rows.any()) {
                rows.addEmpty();
            }
            rows.addKept(hunkHeaderPen, line, Column{&hunkColumn}, Column{&hunkColumn});
            break;
        case DiffLineTracker::Kind::Header:
            if (hideHeader) {
                break;
            }
            if (line.starts_with("diff --git") && rows.any()) {
                rows.addEmpty();
            }
            rows.addKept(headerPen, line, empty, empty);
            break;
        case DiffLineTracker::Kind::Added:
            rows.addKept(addedPen, line, empty, Column{&addedPrefix, tracker.newNumberTaken(), true});
            break;
        case DiffLineTracker::Kind::Removed:
            rows.addKept(removedPen, line, Column{&removedPrefix, tracker.oldNumberTaken(), true}, empty);
            break;
        case DiffLineTracker::Kind::Marker:
            rows.addKept(markerPen, line, empty, Column{&markerColumn});
            rows.uncountLast();
            break;
        case DiffLineTracker::Kind::Context:
            rows.addKept(none, line, Column{&rightAligned, tracker.oldNumberTaken(), true},
                         Column{&rightAligned, tracker.newNumberTaken(), true});
            break;
        }
    }
}

ContentListRow::Kept keptSide(Components::MCC::WordSide side)
{
    switch (side) {
    case Components::MCC::WordSide::Old:
        return ContentListRow::Kept::OldWords;
    case Components::MCC::WordSide::New:
        return ContentListRow::Kept::NewWords;
    case Components::MCC::WordSide::Common:
        break;
    }
    return ContentListRow::Kept::CommonWords;
}

// The word form's source lines are composed again from the content's
// fragment lines when a row is shown, so the list holds no copy of them;
// where the fragments do not lie together, the rows take the composed text.
void unifiedWords(const Content& content, bool hideHeader, const DiffPens& pens, UnifiedRows& rows,
                  const Content* lineForm)
{
    DiffWordTracker tracker(pens, false, lineForm);
    const std::string oldPen = std::string(RightAligned) + OldNumberPen;
    const std::string newPen = std::string(RightAligned) + NewNumberPen;
    const char* const removedPen = lastingPen(pens.removed + "-");
    const char* const addedPen = lastingPen(pens.added + "+");
    const char* const removedHighlight = lastingPen(pens.removedBackground);
    const char* const addedHighlight = lastingPen(pens.addedBackground);
    using WordSide = DiffWordTracker::WordSide;
    ContentListRow& record = rows.row;
    auto addRow = [&](const DiffWordTracker::Row& row) {
        const bool kept = row.fragments.data() != nullptr;
        switch (row.side) {
        case WordSide::Old:
            setNumber(record.oldNumber, oldPen, row.oldNumber);
            record.newNumber[0] = '\0';
            if (kept) {
                rows.addWords(removedPen, row.fragments, keptSide(row.side), removedHighlight);
            } else {
                rows.addText(pens.removed + "-" + row.text);
            }
            break;
        case WordSide::New:
            record.oldNumber[0] = '\0';
            setNumber(record.newNumber, newPen, row.newNumber);
            if (kept) {
                rows.addWords(addedPen, row.fragments, keptSide(row.side), addedHighlight);
            } else {
                rows.addText(pens.added + "+" + row.text);
            }
            break;
        case WordSide::Common:
            setNumber(record.oldNumber, RightAligned, row.oldNumber);
            setNumber(record.newNumber, RightAligned, row.newNumber);
            if (kept) {
                rows.addWords(" ", row.fragments, ContentListRow::Kept::CommonWords, "");
            } else {
                rows.addText(" " + row.text);
            }
            break;
        }
    };
    tracker.follow(content.lines, addRow, [&](DiffWordTracker::Kind kind, std::string_view line) {
        if (kind == DiffWordTracker::Kind::HunkHeader) {
            rows.add(HunkNumber, HunkNumber, HunkHeaderPen + literalText(line));
        } else if (!hideHeader) {
            rows.add("--", "--", HunkHeaderPen + literalText(line));
        }
    });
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

void renderUnified(const Content& content, bool hideHeader, bool wordDiff, MUI::List list, const Content* lineForm)
{
    const DiffPens pens = DiffPens::fromSettings();
    const QuietFill quiet{&list};
    // A row a line, and an empty one between hunks.
    UnifiedRows rows(list, content.lines.size() + content.lines.size() / 8);
    if (wordDiff) {
        unifiedWords(content, hideHeader, pens, rows, lineForm);
    } else {
        unifiedLines(content, hideHeader, pens, rows);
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
