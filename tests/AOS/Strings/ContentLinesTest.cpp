#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "AOS/ContentLines.hpp"

namespace {

// The lines as a plain split at each line feed, a last one left open.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return lines;
}

// Short lines and long ones are split alike, with or without a last line
// feed and with empty lines anywhere.
TEST(ContentLines, SplitsShortAndLongLinesAlike)
{
    const std::string longLine(200, 'x');
    const std::vector<std::string> texts{
        "",
        "a",
        "a\n",
        "a\nb",
        "\n",
        "\n\n",
        "x\n\ny\n",
        "-a\n+A\n-b\n+B\n",
        longLine,
        longLine + "\n" + longLine + "\n\n",
        longLine + "\na\nb\n" + longLine,
        "a\n" + longLine + "\n\n",
    };
    for (const std::string& text : texts) {
        const ContentLines lines(text);
        std::vector<std::string> got;
        for (const std::string_view line : lines) {
            got.emplace_back(line);
        }
        EXPECT_EQ(got, linesOf(text)) << "text of " << text.size() << " bytes";
    }
}

}  // namespace
