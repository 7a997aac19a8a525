/*
 * Makes list rows from a text that grows between calls, and passes them on through handOver only
 * if the finished content is that same text. Each arrived call takes the lines completed since the
 * last one, starting at done. handTo adds what is left after the last line feed before the rows go
 * to the list.
 */
#include "Components/Content/UnifiedRowsAhead.hpp"

#include <cstring>
#include <string_view>

namespace DiffTextRenderer {

namespace {

// Room for the pointers of a diff's rows before the first growth.
constexpr std::size_t RowsAheadFirstRoom = 4096;

}  // namespace

UnifiedRowsAhead::UnifiedRowsAhead(bool hideHeader)
    : hideHeader(hideHeader),
      pens(DiffPens::fromSettings()),
      rows(nullptr, RowsAheadFirstRoom),
      lineRows(hideHeader, pens, rows)
{
}

void UnifiedRowsAhead::arrived(const std::string& text)
{
    if (rows.failed() || text.size() < size) {
        return;
    }
    const auto now = reinterpret_cast<std::uintptr_t>(text.data());
    // Has to come before at and size are overwritten, as it needs the old place and length. With
    // done at 0 no row has been made yet.
    if (done > 0 && now != at) {
        // The text grew elsewhere: the rows made show its lines there.
        rows.moveLines(at, size, text.data());
    }
    at = now;
    size = text.size();
    lastText = text.data();
    const char* line = text.data() + done;
    const char* const end = text.data() + text.size();
    while (line < end) {
        const auto* const feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (feed == nullptr) {
            break;
        }
        lineRows.add(std::string_view(line, static_cast<std::size_t>(feed - line)));
        line = feed + 1;
    }
    // After "ab\ncd" done is 3, so "cd" is searched again from its start once more text has come.
    done = static_cast<std::size_t>(line - text.data());
}

bool UnifiedRowsAhead::madeOf(const Content& content, bool shownWithoutHeader) const
{
    return wasTaken() && !rows.failed() && shownWithoutHeader == hideHeader && !content.tooLarge &&
           content.text.data() == lastText && content.text.size() == size && size > 0;
}

bool UnifiedRowsAhead::handOver(const Content& content, const Content*, bool wordDiff, bool shownWithoutHeader,
                                MUI::List& list)
{
    if (wordDiff || !madeOf(content, shownWithoutHeader)) {
        return false;
    }
    handTo(list);
    return true;
}

void UnifiedRowsAhead::handTo(MUI::List& list)
{
    if (done < size) {
        lineRows.add(std::string_view(lastText + done, size - done));
        done = size;
    }
    rows.handTo(list);
}

}  // namespace DiffTextRenderer
