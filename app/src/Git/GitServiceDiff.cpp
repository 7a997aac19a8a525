#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AOS/SafeFormat.hpp"
#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/DiffTreeParser.hpp"
#include "Git/Parsers/ListingField.hpp"
#include "Git/Parsers/PatchSection.hpp"
#include "Git/Parsers/StagedRenamesParser.hpp"

namespace Git {

namespace {

Diff diffOf(const std::string& file, AOS::Dos::ExecutionResult&& result, bool wordDiff)
{
    if (!GitService::isClean(result)) {
        return Diff(file, Content(), wordDiff);
    }
    return Diff(file, Content(std::move(result.output.text), false), wordDiff);
}

// Whether a diff in word form has hunks, which its line form goes with.
bool wantsLineForm(const Diff& diff)
{
    return diff.wordDiff && !diff.invalid && !diff.headerOnly && !diff.binary && !diff.tooLarge;
}

// The line form of a word diff: git's text, or nothing when git failed.
Content lineFormOf(AOS::Dos::ExecutionResult&& result)
{
    return GitService::isClean(result) ? Content(std::move(result.output.text), false) : Content();
}

// A request in the repository that shows nothing until the caller
// publishes its attempt. The diff is that of the named paths alone: git runs
// the exact line, the output log shows the line.
GitRequest held(const Repository& repository, const std::string& line, const std::string& exactLine)
{
    return GitService::requestIn(repository, line).exactly(exactLine).published(Publishing::Held);
}

// Asks git for the id of its empty tree in the repository's own hash.
const std::string emptyTreeLine = "git hash-object -t tree --stdin";

// The first line of git's answer, or nothing.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Whether git's diff is that of a new file: its second line says so.
bool isNewFileDiff(const std::string& text)
{
    static const std::string newFileMode = "new file mode ";
    const std::size_t end = text.find('\n');
    return text.starts_with("diff --git ") && end != std::string::npos &&
           text.compare(end + 1, newFileMode.size(), newFileMode) == 0;
}

// The options of a diff of one file: the revision, rename or copy detection
// when asked, the word diff, the lines of context.
std::string diffOptions(const std::string& revision, const std::string& detection, bool wordDiff,
                        long unsigned int linesOfContext)
{
    std::vector<std::string> options{Command::bareArgument(revision)};
    if (!detection.empty()) {
        options.push_back(detection);
    }
    if (wordDiff) {
        options.push_back(Command::wordDiffOption);
    }
    if (linesOfContext != 0) {
        options.push_back("--unified=" + std::to_string(linesOfContext));
    }
    return join(options);
}

}  // namespace

Diff GitService::getDiff(const Repository& repository, const std::string& file, long unsigned int linesOfContext,
                         bool wordDiff, bool staged, const std::string& option) const
{
    return diffFeeding(repository, file, linesOfContext, wordDiff, staged, option, nullptr);
}

Diff GitService::getDiffFeeding(const Repository& repository, const std::string& file,
                                long unsigned int linesOfContext, bool wordDiff, bool staged,
                                const std::string& option, DiffSink& sink) const
{
    return diffFeeding(repository, file, linesOfContext, wordDiff, staged, option, &sink);
}

Diff GitService::diffFeeding(const Repository& repository, const std::string& file, long unsigned int linesOfContext,
                             bool wordDiff, bool staged, const std::string& option, DiffSink* sink) const
{
    traceSignature(
        "virtual Git::Diff Git::GitService::getDiff(const Repository&, const string&, long unsigned int, bool, bool, "
        "const string&) const");
    if (refuseOption("revision", option)) {
        return Diff(file, Content(), wordDiff);
    }
    const auto requestFor = [&](const std::string& revision, bool words) {
        return held(repository, diffLine(file, linesOfContext, words, staged, revision),
                    diffLine(file, linesOfContext, words, staged, revision, true));
    };
    // Run and published at once.
    const auto runFor = [&](const std::string& revision, bool words) {
        return run(requestFor(revision, words).published(Publishing::Whole).quietly());
    };
    // git's word output leaves out an old line break beside text both sides
    // share, so the line form of the same diff comes with it (a word diff
    // costs git far more than the line form). git makes it beside the word
    // diff; it is shown only where it is used.
    StartedAttempt firstStarted = start(requestFor(option, wordDiff));
    std::optional<StartedAttempt> lineFormStarted;
    if (wordDiff) {
        lineFormStarted.emplace(start(requestFor(option, false)));
    }
    // A sink that takes a word diff's line form is given it whole first
    // (git writes it sooner; read whole, its text holds no spare room), then
    // the words as they come; the line form's attempt is published where it
    // would have been.
    std::optional<Attempt> lineFormEarly;
    AOS::Dos::OutputSink* const lineFormFeed = wordDiff && sink != nullptr ? sink->lineFormFeed() : nullptr;
    if (lineFormFeed != nullptr) {
        lineFormEarly = lineFormStarted->finish();
        lineFormFeed->arrived(lineFormEarly->result.output.text);
    }
    const auto withLineForm = [&](Diff&& diff, const std::string& revision) {
        if (wantsLineForm(diff)) {
            if (lineFormStarted && revision == option) {
                Attempt lines = lineFormEarly ? std::move(*lineFormEarly) : lineFormStarted->finish();
                publishAttempt(lines, true);
                diff.lineForm = lineFormOf(std::move(lines.result));
            } else {
                diff.lineForm = lineFormOf(runFor(revision, false));
            }
        }
        return std::move(diff);
    };
    // The line form's text is fed as it comes; a word diff's is of no use
    // before its line form is there.
    Attempt first = firstStarted.finish(!wordDiff || lineFormEarly ? sink : nullptr);
    // Before the first commit HEAD names nothing: the diff is then taken
    // against the empty tree, so that every file shows as added, and git's
    // expected refusal of HEAD is not shown.
    if (!isClean(first.result) && option == "HEAD" && currentCommit(repository, false).empty()) {
        const auto tree = run(repository, emptyTreeLine, true);
        std::string id = tree.output.text;
        id = StringUtils::trim(id);
        if (isClean(tree) && !id.empty()) {
            return withLineForm(diffOf(file, runFor(id, wordDiff), wordDiff), id);
        }
    }
    // Limited to its new name, a staged rename or copy is a new file: named
    // together with its source, git shows the rename and only what changed.
    if (staged && isClean(first.result) && isNewFileDiff(first.result.output.text)) {
        if (const auto source = stagedSourceOf(repository, file)) {
            const auto pairRequest = [&](bool words) {
                return held(repository, stagedPairLine(file, *source, linesOfContext, words, option),
                            stagedPairLine(file, *source, linesOfContext, words, option, true));
            };
            Attempt pair = start(pairRequest(wordDiff)).finish();
            // The pair's own section: a copy's source may have changes of its
            // own. Should git not pair them after all, the new file's own
            // diff stands.
            std::optional<std::string> section;
            if (isClean(pair.result)) {
                section = Parsers::patchSection(pair.result.output.text, file);
            }
            if (section && section->starts_with("diff --git ") && !isNewFileDiff(*section)) {
                publishAttempt(pair, true);
                pair.result.output.text = std::move(*section);
                Diff diff = diffOf(file, std::move(pair.result), wordDiff);
                // The same check as any word diff, against the pair's own
                // section of the line form.
                if (wantsLineForm(diff)) {
                    auto lines = run(pairRequest(false).published(Publishing::Whole).quietly());
                    if (isClean(lines)) {
                        lines.output.text = Parsers::patchSection(lines.output.text, file).value_or(std::string());
                    }
                    diff.lineForm = lineFormOf(std::move(lines));
                }
                return diff;
            }
        }
    }
    publishAttempt(first, true);
    if (sink != nullptr && (!wordDiff || lineFormEarly) && isClean(first.result)) {
        // The diff is made of the text fed last, moved as it is (the line
        // form that goes with a word diff is its sink's to compare).
        sink->markTaken();
    }
    return withLineForm(diffOf(file, std::move(first.result), wordDiff), option);
}

std::vector<DiffTreeFileStatus> GitService::getDiffTree(const Repository& repository,
                                                        const std::string& commit) const
{
    traceSignature(
        "virtual std::vector<Git::DiffTreeFileStatus> Git::GitService::getDiffTree(const Repository&, const "
        "string&) const");
    if (refuseOption("revision", commit)) {
        return {};
    }
    const auto result = run(repository, Command::fill(Command::diffTreeNameStatus, {Command::text(commit)}), true);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    return parseTraced([&](std::ostream* trace) {
        return Parsers::DiffTreeParser::parse(result.output.text, trace);
    });
}

Diff GitService::getDiffTree(const Repository& repository, const std::string& file, const std::string& commitHash,
                             bool wordDiff) const
{
    traceSignature(
        "virtual Git::Diff Git::GitService::getDiffTree(const Repository&, const string&, const string&, bool) "
        "const");
    if (refuseOption("revision", commitHash)) {
        return Diff(file, Content(), wordDiff);
    }
    // The line form, which a word diff goes with, runs beside it.
    StartedAttempt started = start(
        held(repository, diffTreeLine(file, commitHash, wordDiff), diffTreeLine(file, commitHash, wordDiff, true)));
    std::optional<StartedAttempt> lineFormStarted;
    if (wordDiff) {
        lineFormStarted.emplace(
            start(held(repository, diffTreeLine(file, commitHash, false), diffTreeLine(file, commitHash, false, true))));
    }
    Attempt words = started.finish();
    publishAttempt(words, true);
    Diff diff = diffOf(file, std::move(words.result), wordDiff);
    if (wantsLineForm(diff)) {
        Attempt lines = lineFormStarted->finish();
        publishAttempt(lines, true);
        diff.lineForm = lineFormOf(std::move(lines.result));
    }
    return diff;
}

std::string GitService::diffLine(const std::string& file, long unsigned int linesOfContext, bool wordDiff,
                                 bool staged, const std::string& revision, bool exact)
{
    const std::string& line = staged ? Command::diffStaged : Command::diff;
    const Command::Argument options = Command::own(diffOptions(revision, "", wordDiff, linesOfContext));
    return exact ? Command::fillExact(line, {options}, {file}) : Command::fill(line, {options, Command::text(file)});
}

std::string GitService::stagedPairLine(const std::string& file, const Parsers::StagedRename& source,
                                       long unsigned int linesOfContext, bool wordDiff, const std::string& revision,
                                       bool exact)
{
    // A copy's source may be unchanged: only the harder search finds it.
    const std::string detection = source.index == 'C' ? "-C -C" : "-M";
    const Command::Argument options = Command::own(diffOptions(revision, detection, wordDiff, linesOfContext));
    if (exact) {
        return Command::fillExact(Command::diffStagedPair, {options}, {source.oldName, file});
    }
    return Command::fill(Command::diffStagedPair, {options, Command::text(source.oldName), Command::text(file)});
}

std::optional<Parsers::StagedRename> GitService::stagedSourceOf(const Repository& repository,
                                                               const std::string& file) const
{
    const auto result = run(repository, Command::stagedRenames, true);
    if (!isClean(result)) {
        return std::nullopt;
    }
    for (Parsers::StagedRename& rename : Parsers::StagedRenamesParser::parse(result.output.text)) {
        if ((rename.index == 'R' || rename.index == 'C') && rename.newName == file) {
            return std::move(rename);
        }
    }
    return std::nullopt;
}

std::string GitService::diffTreeLine(const std::string& file, const std::string& commitHash, bool wordDiff,
                                     bool exact)
{
    const Command::Argument words = Command::own(wordDiff ? Command::wordDiffOption : std::string());
    if (exact) {
        return Command::fillExact(Command::diffTreePatch, {words, Command::text(commitHash)}, {file});
    }
    return Command::fill(Command::diffTreePatch, {words, Command::text(commitHash), Command::text(file)});
}

std::string GitService::lsFileStage(const Repository& repository, const std::string& file) const
{
    traceSignature("virtual std::string Git::GitService::lsFileStage(const Repository&, const string&) const");
    const auto result = run(repository, Command::fill(Command::lsFileStage, {Command::text(file)}), true);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    const std::string id =
        Parsers::ListingField::at(firstLine(result.output.text), Parsers::ListingField::StageObjectId);
    trace("fileId=[", id + "]");
    return id;
}

std::string GitService::lsTreeHead(const Repository& repository, const std::string& file) const
{
    traceSignature("virtual std::string Git::GitService::lsTreeHead(const Repository&, const string&) const");
    const auto result = run(repository, Command::fill(Command::lsTreeHead, {Command::text(file)}), false);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    const std::string id =
        Parsers::ListingField::at(firstLine(result.output.text), Parsers::ListingField::TreeObjectId);
    trace("fileId=[", id + "]");
    return id;
}

std::optional<std::set<std::string>> GitService::pathsInHead(const Repository& repository,
                                                         const std::vector<std::string>& files) const
{
    traceSignature("virtual std::optional<std::set<std::string> > Git::GitService::pathsInHead(const "
                   "Repository&, const std::vector<std::__cxx11::basic_string<char> >&) const");
    if (files.empty()) {
        return std::set<std::string>();
    }
    // git matches the names as patterns too; only a listed name that is one
    // of them counts.
    // Past the command line's limit HEAD's names are listed whole: ls-tree
    // has no option to read them from a file.
    const bool fits =
        lineToRun(Command::fill(Command::lsTreeHeadNames, {Command::files(files)})).size() <= commandLineLimit;
    const auto result = run(fits ? requestIn(repository, Command::lsTreeHeadNames).withFiles(files).quietly()
                                 : requestIn(repository, Command::lsTreeHeadAllNames).quietly());
    if (!isClean(result)) {
        return std::nullopt;
    }
    const std::set<std::string> asked(files.begin(), files.end());
    std::set<std::string> held;
    const std::string& text = result.output.text;
    for (std::size_t from = 0, end = text.find('\0'); end != std::string::npos; from = end + 1, end = text.find('\0', from)) {
        std::string name = text.substr(from, end - from);
        if (asked.count(name) != 0) {
            held.insert(std::move(name));
        }
    }
    return held;
}

void GitService::catFile(const Repository& repository, const std::string& file, const std::string& outputFile) const
{
    traceSignature("virtual void Git::GitService::catFile(const Repository&, const string&, const string&) const");
    const std::string id = lsFileStage(repository, file);
    if (id.empty()) {
        return;
    }
    run(repository, Command::fill(Command::catFile, {Command::text(id), Command::text(outputFile)}), true);
}

void GitService::catFile(const Repository& repository, const std::string& file, const std::string& outputFile,
                         const std::string& commitHash) const
{
    traceSignature(
        "virtual void Git::GitService::catFile(const Repository&, const string&, const string&, const string&) "
        "const");
    if (refuseOption("revision", commitHash)) {
        return;
    }
    run(repository,
        Command::fill(Command::catFile, {Command::text(commitHash + ":" + file), Command::text(outputFile)}), true);
}

void GitService::show(const Repository& repository, const std::string& gitObject, const std::string& outputFile) const
{
    traceSignature("virtual void Git::GitService::show(const Repository&, const string&, const string&) const");
    if (refuseOption("object", gitObject)) {
        return;
    }
    run(repository, Command::fill(Command::show, {Command::text(gitObject), Command::text(outputFile)}), false);
}

}  // namespace Git
