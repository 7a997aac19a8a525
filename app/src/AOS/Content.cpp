#include "AOS/Content.hpp"

#include <cstring>
#include <utility>

#include "AOS/FileUtils.hpp"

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

Content Content::withLineLimit(std::string&& text, std::size_t lineLimit)
{
    Content content;
    content.text = std::move(text);
    content.split(false, lineLimit);
    return content;
}

Content::Content(const std::string& path, ULONG byteLimit, bool asNewFile)
{
    FileUtils::readFile(text, path, byteLimit, "");
    split(asNewFile);
}

Content::Content(const Content& other)
    : text(other.text), lines(other.lines), tooLarge(other.tooLarge), presented(other.presented)
{
    rebase();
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
    // buffer: either way the lines are taken up again from here.
    text = std::move(other.text);
    presented = std::move(other.presented);
    lines = std::move(other.lines);
    tooLarge = other.tooLarge;
    rebase();
    other.text.clear();
    other.presented.clear();
    other.lines.clear();
    other.tooLarge = false;
    return *this;
}

void Content::rebase()
{
    lines.rebase(presented.empty() ? text : presented);
}

void Content::split(bool asNewFile, std::size_t lineLimit)
{
    tooLarge = !lines.assign(text, lineLimit);
    if (tooLarge || !asNewFile) {
        return;
    }
    // The header, then each line behind its "+".
    const std::string header = "@@ -0,0 +1," + std::to_string(lines.size()) + " @@\n";
    presented.reserve(header.size() + text.size() + 2 * lines.size());
    presented += header;
    for (const std::string_view line : lines) {
        presented += '+';
        presented += line;
        presented += '\n';
    }
    // The presentation is longer than the text, by a header and a "+" a line.
    tooLarge = !lines.assign(presented, lineLimit);
    if (tooLarge) {
        presented.clear();
    }
}
