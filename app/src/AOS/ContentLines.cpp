#include "AOS/ContentLines.hpp"

#include <algorithm>
#include <cstring>

bool ContentLines::assign(std::string_view text, std::size_t limit)
{
    if (text.size() > std::min(limit, MaxText)) {
        clear();
        return false;
    }
    base = text.data();
    starts.clear();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Counted in one sweep the compiler widens; the lines are then found
    // byte by byte where they are short (a call a line would cost more
    // than the line) and by memchr where they are long.
    const auto count = static_cast<std::size_t>(std::count(begin, end, '\n'));
    constexpr std::size_t ShortLine = 64;
    if (count > 0 && text.size() / count < ShortLine) {
        // Written in place into room made once (not zero-filled first):
        // the sweep then checks no capacity a byte.
        starts.resize(count + 1);
        std::uint32_t* out = starts.data();
        *out++ = 0;
        for (const char* at = begin; at + 1 < end; ++at) {
            if (*at == '\n') {
                *out++ = static_cast<std::uint32_t>(at + 1 - begin);
            }
        }
        starts.resize(static_cast<std::size_t>(out - starts.data()));
    } else {
        starts.reserve(count + 1);
        for (const char* at = begin; at < end;) {
            starts.push_back(static_cast<std::uint32_t>(at - begin));
            const char* const feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (feed == nullptr) {
                break;
            }
            at = feed + 1;
        }
    }
    lastEnd = static_cast<std::uint32_t>(!text.empty() && text.back() == '\n' ? text.size() - 1 : text.size());
    return true;
}

void ContentLines::clear()
{
    base = nullptr;
    starts.clear();
    lastEnd = 0;
}
