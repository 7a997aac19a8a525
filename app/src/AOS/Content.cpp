#include "AOS/Content.hpp"

#include <utility>

#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"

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

Content::Content(std::string text, std::vector<std::string> lines)
    : text(std::move(text)), lines(std::move(lines))
{
}

Content::Content(const std::string& path, ULONG byteLimit, bool asNewFile)
{
    FileUtils::readFile(text, path, byteLimit, "");
    split(asNewFile);
}

void Content::split(bool asNewFile)
{
    lines = StringUtils::splitLines(text);
    if (!asNewFile)
        return;
    for (auto& line : lines)
        line.insert(0, "+");
    lines.insert(lines.begin(), "@@ -0,0 +1," + std::to_string(lines.size()) + " @@");
}
