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
    std::size_t count = 0;
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++count;
    }
    starts.reserve(count + 1);
    for (const char* at = begin; at < end;) {
        starts.push_back(static_cast<std::uint32_t>(at - begin));
        const char* const feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (feed == nullptr) {
            break;
        }
        at = feed + 1;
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
