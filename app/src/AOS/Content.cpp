#include "AOS/Content.hpp"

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

Content::Content(const std::string& path, ULONG byteLimit, bool asNewFile)
{
    FileUtils::readFile(text, path, byteLimit, "");
    split(asNewFile);
}

void Content::split(bool asNewFile)
{
    lines.clear();
    if (asNewFile)
        lines.emplace_back();  // the hunk header, once the lines are counted

    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const auto line = std::string_view(text).substr(start, end - start);
        lines.emplace_back(asNewFile ? "+" + std::string(line) : std::string(line));
        start = end + 1;
    }

    if (asNewFile)
        lines.front() = "@@ -0,0 +1," + std::to_string(lines.size() - 1) + " @@";
}
