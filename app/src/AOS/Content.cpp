#include "AOS/Content.hpp"

#include <cstring>
#include <utility>

#include "AOS/FileUtils.hpp"

namespace {

// The text's lines, split at line feeds; a last line feed ends the last line.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::size_t count = 0;
    for (const char* at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++count;
    }
    std::vector<std::string_view> lines;
    lines.reserve(count + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool within(std::string_view line, const char* begin, std::size_t size)
{
    return size != 0 && line.data() >= begin && line.data() <= begin + size;
}

}  // namespace

Content::Content(const std::string& text, bool asNewFile)
    : text(text)
{
    split(asNewFile);
}

Content::Content(std::string&& text, bool asNewFile)
    : text(std::move(text))
{
    split(asNewFile);
}

Content::Content(const std::string& path, ULONG byteLimit, bool asNewFile)
{
    FileUtils::readFile(text, path, byteLimit, "");
    split(asNewFile);
}

Content::Content(const Content& other)
    : text(other.text), lines(other.lines), presented(other.presented)
{
    rebase(other, other.text.data(), other.presented.data());
}

Content::Content(Content&& other) noexcept
{
    *this = std::move(other);
}

Content& Content::operator=(const Content& other)
{
    if (this != &other) {
        Content copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Content& Content::operator=(Content&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    // A short text lives inside the string and moves; a long one keeps its
    // buffer.
    const char* const otherText = other.text.data();
    const char* const otherPresented = other.presented.data();
    const std::size_t textSize = other.text.size();
    const std::size_t presentedSize = other.presented.size();
    text = std::move(other.text);
    presented = std::move(other.presented);
    lines = std::move(other.lines);
    for (std::string_view& line : lines) {
        if (within(line, otherText, textSize)) {
            line = std::string_view(text.data() + (line.data() - otherText), line.size());
        } else if (within(line, otherPresented, presentedSize)) {
            line = std::string_view(presented.data() + (line.data() - otherPresented), line.size());
        }
    }
    other.text.clear();
    other.presented.clear();
    other.lines.clear();
    return *this;
}

void Content::rebase(const Content& other, const char* otherText, const char* otherPresented)
{
    for (std::string_view& line : lines) {
        if (within(line, otherText, other.text.size())) {
            line = std::string_view(text.data() + (line.data() - otherText), line.size());
        } else if (within(line, otherPresented, other.presented.size())) {
            line = std::string_view(presented.data() + (line.data() - otherPresented), line.size());
        }
    }
}

void Content::split(bool asNewFile)
{
    lines = linesOf(text);
    if (!asNewFile) {
        return;
    }
    // The header, then each line behind its "+", all in one buffer.
    const std::string header = "@@ -0,0 +1," + std::to_string(lines.size()) + " @@";
    presented.reserve(header.size() + text.size() + lines.size());
    presented += header;
    for (const std::string_view line : lines) {
        presented += '+';
        presented += line;
    }
    std::vector<std::string_view> shown;
    shown.reserve(lines.size() + 1);
    std::size_t at = 0;
    shown.emplace_back(presented.data(), header.size());
    at += header.size();
    for (const std::string_view line : lines) {
        shown.emplace_back(presented.data() + at, line.size() + 1);
        at += line.size() + 1;
    }
    lines = std::move(shown);
}
