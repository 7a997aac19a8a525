#include "Components/MCC/ContentRowStore.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <proto/exec.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/WordFragments.hpp"

namespace Components::MCC::ContentRowStore {

namespace {

constexpr std::uint32_t NoNumber = UINT32_MAX;
// A text that found no place among the lasting ones: it is kept behind the
// record.
constexpr std::uint8_t TextBehind = UINT8_MAX;

// Behind the record, in this order and each with its terminating zero: the
// number columns whose escapes are not lasting ones, then the pen of a kept
// line when it is not a lasting one, or the row's own text.
struct Stored {
    const char* line;  // the kept line, or null for a row with its own text
    std::uint32_t lineLength : 30;
    std::uint32_t kept : 2;  // a ContentListRow::Kept
    std::uint32_t numbers[2];  // old, new
    std::uint8_t prefixes[2];
    std::uint8_t pen;
    std::uint8_t highlight;  // for words composed again
};
constexpr std::size_t LongestKeptLine = (std::size_t{1} << 30) - 1;
static_assert(sizeof(Stored) == 24);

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

// Splits a column into its escapes and the number it ends with; a number
// that would not come back the same (a leading zero, too many digits) stays
// in the escapes. The last split is remembered: rows in a row share theirs.
Column columnOf(std::string_view text)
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
    thread_local std::string lastPrefix;
    thread_local std::uint8_t lastId = TextBehind;
    if (lastId != TextBehind && text == lastPrefix) {
        column.prefix = lastId;
        return column;
    }
    column.prefix = Prefixes::instance().idOf(text);
    if (column.prefix != TextBehind) {
        lastPrefix.assign(text);
        lastId = column.prefix;
    }
    return column;
}

// A kept line's pen, remembered as the number escapes are.
std::uint8_t penOf(std::string_view pen)
{
    thread_local std::string lastPen;
    thread_local std::uint8_t lastId = TextBehind;
    if (lastId != TextBehind && pen == lastPen) {
        return lastId;
    }
    const std::uint8_t id = Prefixes::instance().idOf(pen);
    if (id != TextBehind) {
        lastPen.assign(pen);
        lastId = id;
    }
    return id;
}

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

APTR construct(const ContentListRow& row, APTR pool)
{
    const std::string_view fields[2] = {fieldText(row.oldNumber), fieldText(row.newNumber)};
    Column columns[2];
    std::size_t behind = 0;
    for (int i = 0; i < 2; ++i) {
        columns[i] = columnOf(fields[i]);
        if (columns[i].prefix == TextBehind) {
            behind += fields[i].size() + 1;
        }
    }
    const bool words = row.kept != ContentListRow::Kept::Line;
    const std::uint8_t highlight = words ? penOf(row.highlight != nullptr ? row.highlight : "") : 0;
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
    const std::uint8_t pen = kept ? penOf(text) : TextBehind;
    if (pen == TextBehind) {
        behind += text.size() + 1;
    }
    void* const memory = AllocPooled(pool, static_cast<ULONG>(sizeof(Stored) + behind));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* const stored = static_cast<Stored*>(memory);
    char* tail = reinterpret_cast<char*>(stored + 1);
    const auto keepBehind = [&tail](std::string_view kept) {
        std::memcpy(tail, kept.data(), kept.size());
        tail[kept.size()] = '\0';
        tail += kept.size() + 1;
    };
    for (int i = 0; i < 2; ++i) {
        stored->numbers[i] = columns[i].prefix == TextBehind ? NoNumber : columns[i].number;
        stored->prefixes[i] = columns[i].prefix;
        if (columns[i].prefix == TextBehind) {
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
    return memory;
}

void destruct(APTR memory, APTR pool)
{
    const auto* const stored = static_cast<const Stored*>(memory);
    FreePooled(pool, memory, static_cast<ULONG>(sizeof(Stored) + behindSize(*stored)));
}

void unpack(const void* memory, ContentListRow& into)
{
    const auto* const stored = static_cast<const Stored*>(memory);
    const char* behind = reinterpret_cast<const char*>(stored + 1);
    char* const fields[2] = {into.oldNumber, into.newNumber};
    for (int i = 0; i < 2; ++i) {
        char buffer[sizeof into.oldNumber + 16];
        std::string_view prefix;
        if (stored->prefixes[i] == TextBehind) {
            prefix = behind;
            behind += prefix.size() + 1;
        } else {
            prefix = Prefixes::instance().text(stored->prefixes[i]);
        }
        const std::size_t length = std::min(prefix.size(), sizeof buffer);
        std::memcpy(buffer, prefix.data(), length);
        char* end = buffer + length;
        if (stored->numbers[i] != NoNumber) {
            end = std::to_chars(end, buffer + sizeof buffer, stored->numbers[i]).ptr;
        }
        const std::string_view shown(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t cut = utf8CutLength(shown, sizeof into.oldNumber - 1);
        std::memcpy(fields[i], buffer, cut);
        std::memset(fields[i] + cut, 0, sizeof into.oldNumber - cut);
    }
    into.text = stored->pen == TextBehind ? behind : Prefixes::instance().text(stored->pen).c_str();
    into.line = stored->line != nullptr ? std::string_view(stored->line, stored->lineLength) : std::string_view();
    into.kept = static_cast<ContentListRow::Kept>(stored->kept);
    into.highlight = into.kept == ContentListRow::Kept::Line ? "" : Prefixes::instance().text(stored->highlight).c_str();
}

std::string showText(const ContentListRow& row)
{
    std::string shown = row.text != nullptr ? row.text : "";
    if (row.line.data() == nullptr) {
        return shown;
    }
    const std::string_view highlight = row.highlight != nullptr ? row.highlight : "";
    switch (row.kept) {
    case ContentListRow::Kept::Line:
        // The line's own escapes are shown, not obeyed.
        shown += literalText(row.line);
        break;
    case ContentListRow::Kept::OldWords:
        appendWords(shown, row.line, WordSide::Old, highlight);
        break;
    case ContentListRow::Kept::NewWords:
        appendWords(shown, row.line, WordSide::New, highlight);
        break;
    case ContentListRow::Kept::CommonWords:
        appendWords(shown, row.line, WordSide::Common, highlight);
        break;
    }
    return shown;
}

}  // namespace Components::MCC::ContentRowStore
