#include "Components/MCC/ContentRowStore.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <span>
#include <mutex>
#include <string>
#include <string_view>

#include <proto/exec.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/ContentRowBlocks.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/WordFragments.hpp"

namespace Components::MCC::ContentRowStore {

namespace {

// A text that found no place among the lasting ones: it is kept behind the
// record.
constexpr std::uint8_t TextBehind = NoLastingText;

// Behind the record, in this order and each with its terminating zero: the
// number columns whose escapes are not lasting ones, then the pen of a kept
// line when it is not a lasting one, or the row's own text.
struct Stored {
    const char* line;  // the kept line, or null for a row with its own text
    std::uint32_t lineLength : 29;
    std::uint32_t kept : 2;  // a ContentListRow::Kept
    std::uint32_t inBlock : 1;  // written by ContentRowBlocks, not the pool's own block
    std::uint32_t numbers[2];  // old, new
    std::uint8_t prefixes[2];
    std::uint8_t pen;
    std::uint8_t highlight;  // for words composed again
};
static_assert(sizeof(Stored) == 24);
static_assert(sizeof ContentListRow::oldNumber == NumberField && sizeof ContentListRow::newNumber == NumberField &&
              sizeof ContentSplitListRow::number == NumberField);

// The escapes of the number columns and the pens of kept lines: a diff's
// rows share a handful. Their texts never move or go.
class Prefixes {
public:
    static Prefixes& instance()
    {
        static Prefixes prefixes;
        return prefixes;
    }

    std::uint8_t idOf(std::string_view prefix)
    {
        const std::lock_guard lock(mutex);
        const auto found = ids.find(prefix);
        if (found != ids.end()) {
            return found->second;
        }
        if (texts.size() >= TextBehind) {
            return TextBehind;
        }
        const auto id = static_cast<std::uint8_t>(texts.size());
        texts.emplace_back(prefix);
        ids.emplace(texts.back(), id);
        return id;
    }

    const std::string& text(std::uint8_t id)
    {
        const std::lock_guard lock(mutex);
        return texts[id];
    }

private:
    std::mutex mutex;
    std::deque<std::string> texts;
    std::map<std::string, std::uint8_t, std::less<>> ids;
};

struct Column {
    std::uint8_t prefix = TextBehind;
    std::uint32_t number = NoNumber;
};

// The last text looked up in one place of a row, and its id: rows in a row
// share theirs, so most rows need no lookup.
struct Recent {
    std::string text;
    std::uint8_t id = TextBehind;
};

std::uint8_t idOf(std::string_view text, Recent& recent)
{
    if (recent.id != TextBehind && text == recent.text) {
        return recent.id;
    }
    const std::uint8_t id = Prefixes::instance().idOf(text);
    if (id != TextBehind) {
        recent.text.assign(text);
        recent.id = id;
    }
    return id;
}

// Splits a column into its escapes and the number it ends with; a number
// that would not come back the same (a leading zero, too many digits) stays
// in the escapes.
Column columnOf(std::string_view text, Recent& recent)
{
    std::size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') {
        --digits;
    }
    const std::size_t count = text.size() - digits;
    Column column;
    if (count > 0 && count <= 9 && (text[digits] != '0' || count == 1)) {
        std::from_chars(text.data() + digits, text.data() + text.size(), column.number);
        text = text.substr(0, digits);
    }
    column.prefix = idOf(text, recent);
    return column;
}

// The places of a row that look texts up: the two number columns, the pen,
// the highlight.
struct RecentTexts {
    Recent columns[2];
    Recent pen;
    Recent highlight;
};

// What is kept behind the record: the columns that found no lasting
// escapes, then the row's own text, each with its terminating zero.
std::size_t behindSize(const Stored& stored)
{
    const char* at = reinterpret_cast<const char*>(&stored + 1);
    std::size_t size = 0;
    for (const std::uint8_t prefix : stored.prefixes) {
        if (prefix == TextBehind) {
            size += std::strlen(at + size) + 1;
        }
    }
    if (stored.line == nullptr || stored.pen == TextBehind) {
        size += std::strlen(at + size) + 1;
    }
    return size;
}

}  // namespace

APTR constructIn(std::span<const std::string_view> fields, const ShownText& row, const Room& room)
{
    thread_local RecentTexts recent;
    Column columns[2];
    const std::size_t count = std::min<std::size_t>(fields.size(), 2);
    std::size_t behind = 0;
    for (std::size_t i = 0; i < count; ++i) {
        columns[i] = columnOf(fields[i], recent.columns[i]);
        if (columns[i].prefix == TextBehind) {
            behind += fields[i].size() + 1;
        }
    }
    const bool words = row.kept != Kept::Line;
    const std::uint8_t highlight = words ? idOf(row.highlight != nullptr ? row.highlight : "", recent.highlight) : 0;
    // A line too long to point at, or words whose highlight has no lasting
    // copy, are kept as the row shows them.
    const bool kept = row.line.data() != nullptr && row.line.size() <= LongestKeptLine && highlight != TextBehind;
    std::string shown;
    if (!kept && row.line.data() != nullptr) {
        shown = showText(row);
    }
    const std::string_view text = !kept && row.line.data() != nullptr ? std::string_view(shown)
                                  : row.text != nullptr                  ? std::string_view(row.text)
                                                                         : std::string_view();
    const std::uint8_t pen = kept ? idOf(text, recent.pen) : TextBehind;
    if (pen == TextBehind) {
        behind += text.size() + 1;
    }
    void* const memory = room.take(room.context, sizeof(Stored) + behind);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* const stored = static_cast<Stored*>(memory);
    char* tail = reinterpret_cast<char*>(stored + 1);
    const auto keepBehind = [&tail](std::string_view part) {
        if (!part.empty()) {
            std::memcpy(tail, part.data(), part.size());
        }
        tail[part.size()] = '\0';
        tail += part.size() + 1;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        // A column the row does not have stays empty.
        stored->numbers[i] = i >= count || columns[i].prefix == TextBehind ? NoNumber : columns[i].number;
        stored->prefixes[i] = i >= count ? 0 : columns[i].prefix;
        if (i < count && columns[i].prefix == TextBehind) {
            keepBehind(fields[i]);
        }
    }
    stored->pen = pen;
    stored->highlight = kept ? highlight : 0;
    if (pen == TextBehind) {
        keepBehind(text);
    }
    stored->line = kept ? row.line.data() : nullptr;
    stored->lineLength = kept ? static_cast<std::uint32_t>(row.line.size()) : 0;
    stored->kept = kept ? static_cast<std::uint32_t>(row.kept) : 0;
    stored->inBlock = room.inBlock ? 1 : 0;
    return memory;
}

std::uint8_t lastingText(std::string_view text)
{
    return Prefixes::instance().idOf(text);
}

APTR constructIn(const KeptLine& row, const Room& room)
{
    void* const memory = room.take(room.context, sizeof(Stored));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* const stored = static_cast<Stored*>(memory);
    stored->line = row.line.data();
    stored->lineLength = static_cast<std::uint32_t>(row.line.size());
    stored->kept = static_cast<std::uint32_t>(row.kept);
    stored->inBlock = room.inBlock ? 1 : 0;
    for (std::size_t i = 0; i < 2; ++i) {
        stored->numbers[i] = row.numbers[i];
        stored->prefixes[i] = row.prefixes[i];
    }
    stored->pen = row.pen;
    stored->highlight = row.highlight;
    return memory;
}

APTR construct(std::span<const std::string_view> fields, const ShownText& row, APTR pool)
{
    const auto fromPool = [](void* context, std::size_t size) {
        return AllocPooled(static_cast<APTR>(context), static_cast<ULONG>(size));
    };
    return constructIn(fields, row, Room{fromPool, pool, false});
}

void destruct(APTR memory, APTR pool)
{
    const auto* const stored = static_cast<const Stored*>(memory);
    if (stored->inBlock != 0) {
        ContentRowBlocks::release(memory);
        return;
    }
    FreePooled(pool, memory, static_cast<ULONG>(sizeof(Stored) + behindSize(*stored)));
}

void moveLine(APTR memory, std::uintptr_t from, std::size_t size, const char* to)
{
    auto* const stored = static_cast<Stored*>(memory);
    // Compared as numbers: the text it pointed into is gone.
    const auto at = reinterpret_cast<std::uintptr_t>(stored->line);
    if (stored->line != nullptr && at >= from && at - from + stored->lineLength <= size) {
        stored->line = to + (at - from);
    }
}

void unpack(const void* memory, std::span<char* const> fields, ShownText& into)
{
    const auto* const stored = static_cast<const Stored*>(memory);
    const char* behind = reinterpret_cast<const char*>(stored + 1);
    for (std::size_t i = 0; i < 2; ++i) {
        char buffer[NumberField + 16];
        std::string_view prefix;
        if (stored->prefixes[i] == TextBehind) {
            prefix = behind;
            behind += prefix.size() + 1;
        } else {
            prefix = Prefixes::instance().text(stored->prefixes[i]);
        }
        if (i >= fields.size()) {
            continue;
        }
        const std::size_t length = std::min(prefix.size(), sizeof buffer);
        std::memcpy(buffer, prefix.data(), length);
        char* end = buffer + length;
        if (stored->numbers[i] != NoNumber) {
            end = std::to_chars(end, buffer + sizeof buffer, stored->numbers[i]).ptr;
        }
        const std::string_view shown(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t cut = utf8CutLength(shown, NumberField - 1);
        std::memcpy(fields[i], buffer, cut);
        std::memset(fields[i] + cut, 0, NumberField - cut);
    }
    into.text = stored->pen == TextBehind ? behind : Prefixes::instance().text(stored->pen).c_str();
    into.line = stored->line != nullptr ? std::string_view(stored->line, stored->lineLength) : std::string_view();
    into.kept = static_cast<Kept>(stored->kept);
    into.highlight = into.kept == Kept::Line ? "" : Prefixes::instance().text(stored->highlight).c_str();
}

APTR construct(const ContentListRow& row, APTR pool)
{
    const std::string_view fields[] = {fieldText(row.oldNumber), fieldText(row.newNumber)};
    return construct(fields, ShownText{row.text, row.line, row.kept, row.highlight}, pool);
}

APTR constructIn(const ContentListRow& row, const Room& room)
{
    const std::string_view fields[] = {fieldText(row.oldNumber), fieldText(row.newNumber)};
    return constructIn(fields, ShownText{row.text, row.line, row.kept, row.highlight}, room);
}

APTR construct(const ContentSplitListRow& row, APTR pool)
{
    const std::string_view fields[] = {fieldText(row.number)};
    return construct(fields, ShownText{row.text, row.line, row.kept, row.highlight}, pool);
}

namespace {

template <typename Row>
void unpackRow(const void* stored, std::span<char* const> fields, Row& into)
{
    ShownText shown;
    unpack(stored, fields, shown);
    into.text = shown.text;
    into.line = shown.line;
    into.kept = shown.kept;
    into.highlight = shown.highlight;
}

}  // namespace

void unpack(const void* stored, ContentListRow& into)
{
    char* const fields[] = {into.oldNumber, into.newNumber};
    unpackRow(stored, fields, into);
}

void unpack(const void* stored, ContentSplitListRow& into)
{
    char* const fields[] = {into.number};
    unpackRow(stored, fields, into);
}

std::string showText(const ShownText& row)
{
    std::string shown = row.text != nullptr ? row.text : "";
    if (row.line.data() == nullptr) {
        return shown;
    }
    const std::string_view highlight = row.highlight != nullptr ? row.highlight : "";
    if (row.kept == Kept::Line) {
        // The line's own escapes are shown, not obeyed.
        shown += literalText(row.line);
    } else {
        const WordSide side = row.kept == Kept::OldWords   ? WordSide::Old
                              : row.kept == Kept::NewWords ? WordSide::New
                                                           : WordSide::Common;
        appendWords(shown, row.line, side, highlight);
    }
    return shown;
}

}  // namespace Components::MCC::ContentRowStore
