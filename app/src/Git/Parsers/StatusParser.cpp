#include "Git/Parsers/StatusParser.hpp"

#include <cstring>
#include <string_view>
#include <utility>

#include "Git/Parsers/QuotedName.hpp"

namespace Git::Parsers {

namespace {

constexpr std::string_view noCommitsPrefix = "## No commits yet on ";
constexpr std::string_view branchPrefix = "## ";
constexpr std::string_view renameArrow = " -> ";
// The two letters and the blank before a file's name.
constexpr std::size_t nameColumn = 3;

std::uint32_t numberAfter(std::string_view note, std::string_view word)
{
    const auto at = note.find(word);
    if (at == std::string_view::npos) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::stoul(std::string(note.substr(at + word.size()))));
}

void readBranchLine(std::string_view line, CurrentStatus& status)
{
    const std::size_t start = line.starts_with(noCommitsPrefix) ? noCommitsPrefix.size() : branchPrefix.size();
    std::string_view note;
    if (start <= line.size()) {
        const auto dots = line.find("...", start);
        if (dots != std::string_view::npos) {
            status.localBranch = line.substr(start, dots - start);
            const auto blank = line.find(' ', dots + 3);
            status.remoteBranch = line.substr(dots + 3, blank == std::string_view::npos ? std::string_view::npos
                                                                                         : blank - dots - 3);
            if (blank != std::string_view::npos) {
                note = line.substr(blank + 1);
            }
        } else {
            status.localBranch = line.substr(start);
        }
    }
    status.ahead = numberAfter(note, "ahead ");
    status.behind = numberAfter(note, "behind ");
}

// The name as git wrote it in one status line (after the two letters and
// the separator), still quoted where git quoted it: a rename or copy keeps
// its new name.
std::string_view nameField(std::string_view letters, std::string_view path)
{
    if (letters.find_first_of("RC") == std::string_view::npos) {
        return path;
    }
    std::string_view rest;
    QuotedName::read(path, renameArrow, rest);
    if (rest.starts_with(renameArrow)) {
        return rest.substr(renameArrow.size());
    }
    return path.substr(0, path.size() - rest.size());
}

}  // namespace

CurrentStatus StatusParser::parse(std::string output, std::ostream* trace)
{
    CurrentStatus status;
    if (output.empty()) {
        return status;
    }
    const std::string_view text(output);
    auto lineEnd = text.find('\n');
    readBranchLine(text.substr(0, lineEnd), status);
    if (trace != nullptr) {
        *trace << "localBranch=" << status.localBranch << " remoteBranch=" << status.remoteBranch
               << " ahead=" << status.ahead << " behind=" << status.behind << "\n";
    }

    // Each file line is rewritten in place into its record of the files'
    // text: the two letters, the decoded name, a NUL. A record is never
    // longer than its line, so the records grow from the start of the text
    // and each one ends before the next line begins: nothing is read after
    // it was written over.
    char* const records = output.data();
    std::size_t written = 0;
    while (lineEnd != std::string_view::npos && lineEnd + 1 < text.size()) {
        const std::size_t begin = lineEnd + 1;
        lineEnd = text.find('\n', begin);
        const std::string_view line =
            text.substr(begin, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - begin);
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        if (line.size() <= nameColumn) {
            continue;
        }
        const char index = line[0];
        const char workTree = line[1];
        const std::string_view name = nameField(line.substr(0, 2), line.substr(nameColumn));
        records[written] = index;
        records[written + 1] = workTree;
        written += 2;
        // A name ends at a NUL it holds (only a quoted "\000" could make
        // one): the NUL ends its record.
        written += ::strnlen(records + written, QuotedName::unquoteTo(name, records + written));
        records[written++] = '\0';
    }
    output.resize(written);
    status.files = StatusFileList(std::move(output));
    if (trace != nullptr) {
        *trace << "return files.size()=" << status.files.size() << "\n";
    }
    return status;
}

}  // namespace Git::Parsers
