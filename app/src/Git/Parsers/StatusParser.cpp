#include "Git/Parsers/StatusParser.hpp"

#include <string_view>

#include "Git/Parsers/QuotedName.hpp"

namespace Git::Parsers {

namespace {

const std::string noCommitsPrefix = "## No commits yet on ";
const std::string branchPrefix = "## ";
const std::string_view renameArrow = " -> ";

std::uint32_t numberAfter(const std::string& note, const std::string& word)
{
    const auto at = note.find(word);
    if (at == std::string::npos) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::stoul(note.substr(at + word.size())));
}

// The file of one status line (after the two letters and the separator).
// Quoted names are decoded; a rename or copy keeps its new name.
std::string fileOf(std::string_view letters, std::string_view path)
{
    const bool moved = letters.find_first_of("RC") != std::string_view::npos;
    if (!moved) {
        return QuotedName::unquote(path);
    }
    std::string_view rest;
    std::string name = QuotedName::read(path, renameArrow, rest);
    if (rest.size() >= renameArrow.size() && rest.substr(0, renameArrow.size()) == renameArrow) {
        return QuotedName::unquote(rest.substr(renameArrow.size()));
    }
    return name;
}

}  // namespace

CurrentStatus StatusParser::parse(const std::string& output, std::ostream* trace)
{
    CurrentStatus status;
    if (output.empty()) {
        return status;
    }
    auto lineEnd = output.find('\n');
    const std::string branchLine = output.substr(0, lineEnd);

    const std::size_t start = branchLine.compare(0, noCommitsPrefix.size(), noCommitsPrefix) == 0
                                  ? noCommitsPrefix.size()
                                  : branchPrefix.size();
    std::string note;
    if (start <= branchLine.size()) {
        const auto dots = branchLine.find("...", start);
        if (dots != std::string::npos) {
            status.localBranch = branchLine.substr(start, dots - start);
            const auto blank = branchLine.find(' ', dots + 3);
            status.remoteBranch = branchLine.substr(dots + 3, blank == std::string::npos ? std::string::npos
                                                                                         : blank - dots - 3);
            if (blank != std::string::npos) {
                note = branchLine.substr(blank + 1);
            }
        } else {
            status.localBranch = branchLine.substr(start);
        }
    }
    status.ahead = numberAfter(note, "ahead ");
    status.behind = numberAfter(note, "behind ");
    if (trace != nullptr) {
        *trace << "localBranch=" << status.localBranch << " remoteBranch=" << status.remoteBranch
               << " ahead=" << status.ahead << " behind=" << status.behind << "\n";
    }

    const std::string_view text(output);
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    status.files.reserve(lines);
    while (lineEnd != std::string::npos && lineEnd + 1 < text.size()) {
        const std::size_t begin = lineEnd + 1;
        lineEnd = output.find('\n', begin);
        const std::string_view line =
            text.substr(begin, lineEnd == std::string::npos ? std::string_view::npos : lineEnd - begin);
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        if (line.size() <= 3) {
            continue;
        }
        const std::string_view letters = line.substr(0, 2);
        // The record reads its letters only; the name is moved in.
        status.files.emplace_back(std::string(), std::string(letters)).file = fileOf(letters, line.substr(3));
    }
    if (trace != nullptr) {
        *trace << "return files.size()=" << status.files.size() << "\n";
    }
    return status;
}

}  // namespace Git::Parsers
