#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <libraries/mui.h>

#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentRowBlocks.hpp"
#include "Components/MCC/ContentSplitListRow.hpp"
#include "Components/MCC/DispatchAction.hpp"

namespace Components::MCC {

// The diff lists' own copy of a row, in the list's pool, as small
// as a big diff needs: a number column is kept as its escapes (one lasting
// copy of each, shared by all rows) and its number, a kept line as where it
// lies in the view's text, and only a row's own text is copied, whole,
// behind the record. Unpacked, a stored row shows the same columns as the
// row it was made from.
namespace ContentRowStore {

using Kept = ContentListRow::Kept;

// The width of a number column.
constexpr std::size_t NumberField = 32;

// What a row shows beside its number columns, as ContentListRow has it.
struct ShownText {
    const char* text = "";
    std::string_view line;
    Kept kept = Kept::Line;
    const char* highlight = "";
};

// The copy in the pool of a row with one or two number columns (their
// texts, each at most NumberField - 1 bytes), or null when the pool has no
// room.
APTR construct(std::span<const std::string_view> numbers, const ShownText& shown, APTR pool);
APTR construct(const ContentListRow& row, APTR pool);
// Where a row is written: take gives room for size bytes (8-byte aligned)
// or null; inBlock marks memory of ContentRowBlocks, which a destruct gives
// back there.
struct Room {
    void* (*take)(void* context, std::size_t size);
    void* context;
    bool inBlock;
};
// The row in the store's form, written where room says, or null when it
// has none.
APTR constructIn(std::span<const std::string_view> numbers, const ShownText& shown, const Room& room);
APTR constructIn(const ContentListRow& row, const Room& room);

// The id of a lasting text (a number column's escapes, a pen), shared by
// all rows, for rows written with their parts apart; NoLastingText when
// the store holds no more.
constexpr std::uint8_t NoLastingText = UINT8_MAX;
std::uint8_t lastingText(std::string_view text);
// A number column that shows its escapes alone.
constexpr std::uint32_t NoNumber = UINT32_MAX;
// A kept line's row with its parts apart: each number column as the id of
// its escapes and its number, the pen's id and the line (at most
// LongestKeptLine bytes). Its columns together (escapes and number) are
// at most NumberField - 1 bytes.
struct KeptLine {
    std::uint8_t prefixes[2] = {};
    std::uint32_t numbers[2] = {NoNumber, NoNumber};
    std::uint8_t pen = 0;
    std::string_view line;
    // A side of a word-form line: its fragment lines, and the highlight of
    // the side's own fragments.
    Kept kept = Kept::Line;
    std::uint8_t highlight = 0;
};
constexpr std::size_t LongestKeptLine = (std::size_t{1} << 29) - 1;
// The row stored as one that shows the same columns, written where room
// says, or null when it has none.
APTR constructIn(const KeptLine& row, const Room& room);
APTR construct(const ContentSplitListRow& row, APTR pool);
void destruct(APTR stored, APTR pool);
// A stored row whose kept line lay in a text at the address from (size
// bytes) shows the same line of that text now at to; any other row stays.
void moveLine(APTR stored, std::uintptr_t from, std::size_t size, const char* to);
// The stored row again: its number columns into the fields given (each
// NumberField bytes), the rest into into.
void unpack(const void* stored, std::span<char* const> numbers, ShownText& into);
void unpack(const void* stored, ContentListRow& into);
void unpack(const void* stored, ContentSplitListRow& into);
// The text column a row shows: its own text, or its pen and its kept line
// as it is shown.
std::string showText(const ShownText& shown);

// The dispatcher of a diff list class whose rows are Row records: the list
// keeps them in the store's form and shows them through display (null for
// the title row); the rest is every list's.
template <typename Row>
IPTR dispatch(const char* signature, struct IClass* cl, Object* obj, Msg msg,
              void (*display)(const void* stored, char** columns))
{
    const auto* const words = reinterpret_cast<const IPTR*>(msg);
    switch (msg->MethodID) {
    case MUIM_List_Construct:
        // Rows a ContentRowBlocks wrote are in the list's form already.
        if (words[1] != 0 && ContentRowBlocks::handingOver()) {
            return reinterpret_cast<IPTR>(ContentRowBlocks::adopt(reinterpret_cast<APTR>(words[1])));
        }
        return words[1] == 0 ? 0
                             : reinterpret_cast<IPTR>(construct(*reinterpret_cast<const Row*>(words[1]),
                                                                reinterpret_cast<APTR>(words[2])));
    case MUIM_List_Destruct:
        if (words[1] != 0) {
            destruct(reinterpret_cast<APTR>(words[1]), reinterpret_cast<APTR>(words[2]));
        }
        return 0;
    case MUIM_List_Display:
        display(reinterpret_cast<const void*>(words[1]), reinterpret_cast<char**>(words[2]));
        return 0;
    default:
        return dispatchShared(signature, cl, obj, msg);
    }
}

}  // namespace ContentRowStore

}  // namespace Components::MCC
