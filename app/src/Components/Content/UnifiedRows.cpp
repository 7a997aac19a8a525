/*
 * Gathers rows as stored blocks in a batch and gives them to the list in one insertion. A row is
 * written either straight from shared part ids (addDirect) or, where that is refused, from the
 * texts in the public row record, which insert stores. Both ways end in gather, so the batch keeps
 * the order of the calls. Without a list the batch waits for handTo, or is released by the
 * destructor.
 */
#include "Components/Content/UnifiedRows.hpp"

#include <algorithm>
#include <cstring>

#include "Components/Content/RowFields.hpp"
#include "Components/MCC/ContentRowStore.hpp"
#include "Components/MCC/FieldText.hpp"

namespace DiffTextRenderer {

namespace {

using Components::MCC::ContentListRow;
using Components::MCC::copyField;

template <std::size_t N>
void setColumn(char (&field)[N], const UnifiedRows::Column& column)
{
    if (column.numbered) {
        setNumber(field, column.prefix->text, column.number);
    } else {
        copyField(field, column.prefix->text);
    }
}

}  // namespace

UnifiedRows::UnifiedRows(MUI::List* list, std::size_t expected) : list(list)
{
    // One slot more for the null that finish appends.
    batch.reserve(expected + 1);
}

// With a list, rows still gathered are inserted here, so the list must outlive this object.
UnifiedRows::~UnifiedRows()
{
    if (list != nullptr) {
        finish();
        return;
    }
    // Rows no list took hold their blocks until let go of here.
    for (const APTR stored : batch) {
        Components::MCC::ContentRowBlocks::release(stored);
    }
}

void UnifiedRows::add(const std::string& oldNumber, const std::string& newNumber, const std::string& text)
{
    copyField(row.oldNumber, oldNumber);
    copyField(row.newNumber, newNumber);
    addText(text);
}

void UnifiedRows::addText(const std::string& text)
{
    row.text = text.c_str();
    row.line = {};
    row.kept = ContentListRow::Kept::Line;
    insert();
}

void UnifiedRows::addKept(const char* pen, std::string_view line)
{
    row.text = pen;
    row.line = line;
    row.kept = ContentListRow::Kept::Line;
    insert();
}

void UnifiedRows::addWords(const char* pen, std::string_view fragments, ContentListRow::Kept side,
                           const char* highlight)
{
    row.text = pen;
    row.line = fragments;
    row.kept = side;
    row.highlight = highlight;
    insert();
}

void UnifiedRows::expect(std::size_t more)
{
    const std::size_t room = batch.capacity() - batch.size();
    // Equal room is not enough, because the null needs a slot as well. With capacity 100 and 90
    // rows, 10 more find room for only 10, so 150 is reserved: the larger of 101 and one and a
    // half times the capacity.
    if (room <= more) {
        // The null that ends the batch too; never less than the usual step.
        batch.reserve(std::max(batch.size() + more + 1, batch.capacity() + batch.capacity() / 2));
    }
}

UnifiedRows::Part UnifiedRows::part(const char* text)
{
    return Part{text, std::strlen(text), Components::MCC::ContentRowStore::lastingText(text)};
}

// A refused direct write leaves nothing behind, so the same row can be built again from texts; the
// columns must be set before the inner addKept, which inserts at once.
void UnifiedRows::addKept(const Part& pen, std::string_view line, const Column& oldColumn, const Column& newColumn)
{
    if (!addDirect(pen, line, oldColumn, newColumn, ContentListRow::Kept::Line, 0)) {
        setColumn(row.oldNumber, oldColumn);
        setColumn(row.newNumber, newColumn);
        addKept(pen.text, line);
    }
}

void UnifiedRows::addWords(const Part& pen, std::string_view fragments, ContentListRow::Kept side,
                           const Part& highlight, const Column& oldColumn, const Column& newColumn)
{
    using Components::MCC::ContentRowStore::NoLastingText;
    // The highlight's id is checked here because addDirect doesn't test it; plain kept lines pass
    // 0 there.
    if (highlight.id == NoLastingText || !addDirect(pen, fragments, oldColumn, newColumn, side, highlight.id)) {
        setColumn(row.oldNumber, oldColumn);
        setColumn(row.newNumber, newColumn);
        addWords(pen.text, fragments, side, highlight.text);
    }
}

bool UnifiedRows::addDirect(const Part& pen, std::string_view line, const Column& oldColumn, const Column& newColumn,
                            ContentListRow::Kept form, std::uint8_t highlight)
{
    using Components::MCC::ContentRowStore::NoLastingText;
    const auto direct = [](const Column& column) {
        constexpr std::size_t MostDigits = 10;
        // A numbered column reserves ten digits, the most a 32-bit number takes, whatever the
        // number is: a prefix of 5 characters counts as 15 and must stay below NumberField.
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
        kept.kept = form;
        kept.highlight = highlight;
        ++count;
        if (const APTR stored = blocks.add(kept)) {
            gather(stored);
            return true;
        }
        // The caller falls back to insert, which counts the row itself; without this step it would
        // be counted twice.
        --count;
    }
    return false;
}

void UnifiedRows::finish()
{
    // Without a list the batch is kept, not dropped, so that handTo can still insert it.
    if (batch.empty() || list == nullptr) {
        return;
    }
    // The list's Insert takes no count here; the null marks where the entries end.
    batch.push_back(nullptr);
    {
        const Components::MCC::ContentRowBlocks::HandOver handOver;
        list->Insert(batch.data());
    }
    batch.clear();
}

void UnifiedRows::handTo(MUI::List& taker)
{
    list = &taker;
    finish();
}

void UnifiedRows::moveLines(std::uintptr_t from, std::size_t size, const char* to)
{
    for (const APTR stored : batch) {
        Components::MCC::ContentRowStore::moveLine(stored, from, size, to);
    }
}

void UnifiedRows::insert()
{
    ++count;
    if (const APTR stored = blocks.add(row)) {
        gather(stored);
        return;
    }
    if (list == nullptr) {
        lost = true;
        return;
    }
    // The gathered rows go in first, since this one is put at the bottom directly and would
    // otherwise stand above rows made before it.
    finish();
    list->InsertSingleBottom(&row);
}

}  // namespace DiffTextRenderer
