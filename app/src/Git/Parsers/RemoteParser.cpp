/*
 * Splits each line from both ends: the name is taken from the front and the type from the back,
 * and what lies between them is the address, so blanks inside it survive.
 */
#include "Git/Parsers/RemoteParser.hpp"

#include "AOS/StringUtils.hpp"

namespace Git::Parsers {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<Remote> RemoteParser::parse(const std::string& output, std::ostream* trace)
{
    std::vector<Remote> remotes;
    for (auto line : StringUtils::splitLines(output)) {
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        if (line.size() <= 3) {
            continue;
        }
        // A carriage return left here would become part of the type.
        if (line.back() == '\r') {
            line.pop_back();
        }
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && !isSeparator(line[nameEnd])) {
            ++nameEnd;
        }
        std::size_t urlBegin = nameEnd;
        while (urlBegin < line.size() && isSeparator(line[urlBegin])) {
            ++urlBegin;
        }
        std::size_t typeBegin = line.size();
        while (typeBegin > urlBegin && !isSeparator(line[typeBegin - 1])) {
            --typeBegin;
        }
        std::size_t urlEnd = typeBegin;
        while (urlEnd > urlBegin && isSeparator(line[urlEnd - 1])) {
            --urlEnd;
        }
        // With two fields only, as in "origin<TAB>url", typeBegin runs back to urlBegin and the
        // address is empty; a trailing blank leaves the type empty instead. Remotes already
        // collected are dropped too.
        if (nameEnd == 0 || urlEnd <= urlBegin || typeBegin >= line.size()) {
            return {};
        }
        remotes.emplace_back(line.substr(0, nameEnd), line.substr(urlBegin, urlEnd - urlBegin),
                             line.substr(typeBegin));
    }
    return remotes;
}

}  // namespace Git::Parsers
