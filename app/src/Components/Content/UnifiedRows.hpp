#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <exec/types.h>

#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentRowBlocks.hpp"
#include "MUI/List.hpp"

namespace DiffTextRenderer {

// The rows of the unified list, written in the list's own form as they are
// made (ContentRowBlocks) and handed to it in one insertion at the end, so
// that the list makes room for all of them at once. A row too big for a
// block goes to the list on its own, in its place. Rows may be made before
// there is a list to take them (while git's output still arrives): such
// rows are handed over later, or let go of.
class UnifiedRows {
public:
    // About as many rows as expected are gathered with no further room
    // made; list may be null until handTo.
    UnifiedRows(MUI::List* list, std::size_t expected);
    ~UnifiedRows();
    UnifiedRows(const UnifiedRows&) = delete;
    UnifiedRows& operator=(const UnifiedRows&) = delete;

    void add(const std::string& oldNumber, const std::string& newNumber, const std::string& text);
    // A row with a text of its own; the number columns are set before.
    void addText(const std::string& text);
    // A line of the content the view keeps, behind a lasting pen; the
    // number columns are set before.
    void addKept(const char* pen, std::string_view line);
    // One side of a source line of the word form, composed from its
    // fragment lines in the kept content when the list shows it; the number
    // columns are set before.
    void addWords(const char* pen, std::string_view fragments, Components::MCC::ContentListRow::Kept side,
                  const char* highlight);
    // A text of a row that rows share (a pen, a number column's escapes)
    // and its id in the list's store.
    struct Part {
        const char* text;
        std::size_t length;
        std::uint8_t id;
    };
    static Part part(const char* text);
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
    void addKept(const Part& pen, std::string_view line, const Column& oldColumn, const Column& newColumn);
    // A side of a word-form line, as addWords shows it with these number
    // columns, written the same way.
    void addWords(const Part& pen, std::string_view fragments, Components::MCC::ContentListRow::Kept side,
                  const Part& highlight, const Column& oldColumn, const Column& newColumn);
    void addEmpty() { add("", "", ""); }
    // Room for about as many more rows, where there is less: made once for
    // a big hunk, rather than grown to it by steps.
    void expect(std::size_t more);
    bool any() const { return count > 0; }
    // Marker rows do not count as shown rows.
    void uncountLast() { --count; }
    // Inserts what is gathered.
    void finish();
    // The list that takes the rows from now on; what is gathered goes to it.
    void handTo(MUI::List& list);
    // Whether a row was lost: made without a list, it found no room in a
    // block.
    bool failed() const { return lost; }
    // The kept lines of the rows gathered, made while their text lay at
    // the address from (size bytes), show the same lines of the text now
    // at to.
    void moveLines(std::uintptr_t from, std::size_t size, const char* to);

    // The record the next row is built in.
    Components::MCC::ContentListRow row;

private:
    void gather(APTR stored) { batch.push_back(stored); }
    // Writes the row from its parts where they all have ids; false where
    // it must be written from texts.
    bool addDirect(const Part& pen, std::string_view line, const Column& oldColumn, const Column& newColumn,
                   Components::MCC::ContentListRow::Kept form, std::uint8_t highlight);
    void insert();

    MUI::List* list;
    Components::MCC::ContentRowBlocks blocks;
    std::vector<APTR> batch;  // rows written and not yet inserted
    long count = 0;
    bool lost = false;
};

}  // namespace DiffTextRenderer
