#include "Components/MCC/ContentRowStore.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <proto/exec.h>

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC::ContentRowStore {

namespace {

constexpr std::uint32_t NoNumber = UINT32_MAX;
// A number column whose escapes found no place among the lasting ones: its
// whole text is kept behind the record.
constexpr std::uint16_t TextBehind = UINT16_MAX;

struct Stored {
    const char* text;  // the pen before a kept line, or the row's own text
    const char* line;  // the kept line, or null
    std::uint32_t lineLength;
    std::uint32_t numbers[2];    // old, new
    std::uint16_t prefixes[2];
};

// The escapes of the number columns: a diff's rows share a handful.
class Prefixes {
public:
    static Prefixes& instance()
    {
        static Prefixes prefixes;
        return prefixes;
    }

    std::uint16_t idOf(std::string_view prefix)
    {
        const std::lock_guard lock(mutex);
        const auto found = ids.find(prefix);
        if (found != ids.end()) {
            return found->second;
        }
        if (texts.size() >= TextBehind) {
            return TextBehind;
        }
        const auto id = static_cast<std::uint16_t>(texts.size());
        texts.emplace_back(prefix);
        ids.emplace(texts.back(), id);
        return id;
    }

    std::string_view text(std::uint16_t id)
    {
        const std::lock_guard lock(mutex);
        return texts[id];
    }

private:
    std::mutex mutex;
    std::vector<std::string> texts;
    std::map<std::string, std::uint16_t, std::less<>> ids;
};

struct Column {
    std::uint16_t prefix = TextBehind;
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
    thread_local std::uint16_t lastId = TextBehind;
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

// What is kept behind the record: the columns that found no lasting
// escapes, then the row's own text, each with its terminating zero.
std::size_t behindSize(const Stored& stored)
{
    const char* at = reinterpret_cast<const char*>(&stored + 1);
    std::size_t size = 0;
    for (const std::uint16_t prefix : stored.prefixes) {
        if (prefix == TextBehind) {
            size += std::strlen(at + size) + 1;
        }
    }
    if (stored.line == nullptr) {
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
    const bool kept = row.line.data() != nullptr;
    const char* const text = row.text != nullptr ? row.text : "";
    const std::size_t textLength = kept ? 0 : std::strlen(text) + 1;
    void* const memory = AllocPooled(pool, static_cast<ULONG>(sizeof(Stored) + behind + textLength));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* const stored = static_cast<Stored*>(memory);
    char* tail = reinterpret_cast<char*>(stored + 1);
    for (int i = 0; i < 2; ++i) {
        stored->numbers[i] = columns[i].prefix == TextBehind ? NoNumber : columns[i].number;
        stored->prefixes[i] = columns[i].prefix;
        if (columns[i].prefix == TextBehind) {
            std::memcpy(tail, fields[i].data(), fields[i].size());
            tail[fields[i].size()] = '\0';
            tail += fields[i].size() + 1;
        }
    }
    if (kept) {
        stored->text = text;
        stored->line = row.line.data();
        stored->lineLength = static_cast<std::uint32_t>(row.line.size());
    } else {
        std::memcpy(tail, text, textLength);
        stored->text = tail;
        stored->line = nullptr;
        stored->lineLength = 0;
    }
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
    into.text = stored->text;
    into.line = stored->line != nullptr ? std::string_view(stored->line, stored->lineLength) : std::string_view();
}

}  // namespace Components::MCC::ContentRowStore
