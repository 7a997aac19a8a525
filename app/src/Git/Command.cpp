#include "Git/Command.hpp"

#include <set>

#include "AOS/Dos/ShellQuote.hpp"

namespace Git::Command {

namespace {

// git for a command that makes commits from the program's texts: the
// program writes UTF-8, so the commit says so whatever encoding the
// repository keeps its own commits in (git would label them with that); and
// what git prints of commit subjects comes in UTF-8 too.
const std::string committingGit = "git -c i18n.commitEncoding=UTF-8 -c i18n.logOutputEncoding=UTF-8 ";

}  // namespace

const std::string messageOption = "--message \"{}\"";
const std::string version = "git version";
const std::string helpAll = "git --no-pager help -a";
const std::string help = "git help {}";
// The editor ({}: "core.editor=" and its command) for that one command line.
const std::string editGlobalConfig = "git -c {} config --global --edit";
const std::string getGlobalConfigValue = "git config --global --get {}";
const std::string setGlobalConfigValue = "git config --global {} \"{}\"";
const std::string unsetGlobalConfigValue = "git config --global --unset {}";
const std::string editConfig = "git -c {} config --edit";
const std::string getConfigValue = "git config --local --get {}";
const std::string setConfigValue = "git config --local {} \"{}\"";
const std::string unsetConfigValue = "git config --local --unset {}";
const std::string init = "git init \"{}\"";
const std::string clone = "git clone {} \"{}\"";
const std::string remote = "git remote";
const std::string remoteVerbose = "git remote --verbose";
const std::string upstreamRemotes = "git for-each-ref --format=%(HEAD)%(upstream:remotename) refs/heads";
const std::string getRemoteUrlConfig = "git config --get remote.{}.url";
const std::string remoteGetUrl = "git remote get-url {}";
const std::string upstreamBranch = "git rev-parse --abbrev-ref --symbolic-full-name @{upstream}";
const std::string showCurrentBranch = "git branch --show-current";
const std::string branchList = "git branch {}";
const std::string status = "git status --short --branch --untracked-files --verbose";
const std::string diff = "git --no-pager diff {} -- \"{}\"";
const std::string diffStaged = "git --no-pager diff {} --staged -- \"{}\"";
// A staged rename or copy named by both its names: its source, then its new
// name.
const std::string diffStagedPair = "git --no-pager diff {} --staged -- \"{}\" \"{}\"";
// Commit texts come in UTF-8 whatever encoding a repository keeps them in.
const std::string log = "git --no-pager log --encoding=UTF-8 --pretty=%H%n%an%n%ad%n%s {} -{} --skip={}";
const std::string logMessage = "git --no-pager log --encoding=UTF-8 --format=%B -n 1 {}";
const std::string diffTreeNameStatus = "git --no-pager diff-tree --root --no-commit-id --name-status -r {}";
const std::string diffTreePatch = "git --no-pager diff-tree {} --root --no-commit-id -p {} -- \"{}\"";
const std::string lsFileStage = "git ls-files --stage -- \"{}\"";
// The index's names among the files (or under them), whole and NUL-ended.
const std::string lsFilesNames = "git ls-files -z -- {}";
const std::string lsTreeHead = "git ls-tree HEAD -- \"{}\"";
// The names HEAD holds among the files, whole and NUL-ended; -t lists a
// drawer that is named with a file inside it too.
const std::string lsTreeHeadNames = "git ls-tree -t -z --name-only HEAD -- {}";
// Every name HEAD holds, drawers too: ls-tree reads no names from a file.
const std::string lsTreeHeadAllNames = "git ls-tree -r -t -z --name-only HEAD";
const std::string catFile = "git cat-file -p \"{}\" > \"{}\"";
const std::string fetch = "git fetch";
const std::string pull = "git pull";
const std::string push = "git push";
const std::string stash = committingGit + "stash {}";
const std::string stashFiles = committingGit + "stash {} -- {}";
const std::string stashWithUntracked = committingGit + "stash {} --include-untracked";
const std::string stashFilesWithUntracked = committingGit + "stash {} --include-untracked -- {}";
const std::string stashApply = "git stash apply";
const std::string stashApplyId = "git stash apply {}";
const std::string stashPop = "git stash pop";
const std::string stashPopId = "git stash pop {}";
const std::string stashDrop = "git stash drop {}";
const std::string stashClear = "git stash clear";
// The commit of each stash first, so that an action on a listed stash can
// tell whether the id still names it.
const std::string stashList = "git stash list --format=%H%x09%gd%x09%gs";
// --ignore-missing: a repository without stashes counts 0 instead of failing.
const std::string stashesCount = "git rev-list --walk-reflogs --count --ignore-missing refs/stash";
const std::string stashShowNames = "git --no-pager stash show --include-untracked --name-only -- {}";
// Whole names, NUL-ended, a rename as an empty name followed by the old and
// the new one; git's closing count line after them.
const std::string stashShow = "git stash show --include-untracked --numstat -z --shortstat {}";
const std::string stashShowPatch = "git --no-pager stash show --patch --include-untracked {}";
const std::string add = "git add -- {}";
const std::string restore = "git restore --staged -- {}";
const std::string restoreUnborn = "git reset -q -- {}";
const std::string stagedRenames = "git status --porcelain -z --untracked-files=no";
const std::string discard = "git checkout HEAD -- {}";
const std::string addAll = "git add -A";
const std::string restoreAll = "git reset -q HEAD -- .";
const std::string commitMessage = committingGit + "commit -m \"{}\"";
const std::string commitFile = committingGit + "commit -F \"{}\"";
const std::string undoLastCommit = "git reset --soft HEAD~1";
// "HEAD is now at" and "Previous HEAD position was" name a commit's subject.
const std::string checkoutCommit = "git -c i18n.logOutputEncoding=UTF-8 checkout {}";
const std::string createBranch = "git checkout -b {}";
const std::string createBranchFrom = "git checkout -b {} {}";
const std::string renameBranch = "git branch --move {}";
const std::string deleteBranch = "git branch --delete {} {}";
const std::string publishBranch = "git push --set-upstream {} {}";
const std::string switchBranch = "git -c i18n.logOutputEncoding=UTF-8 switch {} {}";
const std::string lsRemoteHeads = "git ls-remote --heads {} {}";
const std::string commitsCountBetween = "git rev-list --count {}..{}";
const std::string commitsCount = "git rev-list --count {}";
const std::string revListParents = "git rev-list --parents -n 1 {}";
const std::string revParseHead = "git rev-parse {} HEAD";
const std::string showTopLevel = "git rev-parse --show-toplevel";
const std::string gitDirectory = "git rev-parse --git-dir";
const std::string show = "git show \"{}\" > \"{}\"";

const std::string wordDiffOption = "--word-diff=porcelain --word-diff-regex=.";

namespace {

const std::string placeHolder = "{}";
const std::string quotedPlaceHolder = "\"{}\"";

// Characters that the shell reads specially in a plain word, or that a
// reader of the output log would take for such.
bool isSpecial(unsigned char c)
{
    if (c < 0x20 || c == 0x7f) {
        return true;
    }
    switch (c) {
    case ' ': case '"': case '*': case '<': case '>': case ';': case '|': case '&':
    case '$': case '`': case '\'': case '\\': case '(': case ')':
        return true;
    default:
        return false;
    }
}

}  // namespace

bool needsQuoting(const std::string& value)
{
    for (const char c : value) {
        if (isSpecial(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

std::string bareArgument(const std::string& value)
{
    return needsQuoting(value) ? AOS::Dos::quoteArgument(value) : value;
}

Argument text(const std::string& value)
{
    return Argument{value, true};
}

Argument own(const std::string& value)
{
    return Argument{value, false};
}

Argument files(const std::vector<std::string>& names)
{
    std::string joined;
    bool first = true;
    for (const auto& name : names) {
        if (!first) {
            joined += ' ';
        }
        first = false;
        // An empty name stays an (empty) argument of its own.
        joined += name.empty() ? std::string("\"\"") : bareArgument(name);
    }
    return Argument{joined, false};
}

std::string fill(const std::string& templateText, std::initializer_list<Argument> arguments)
{
    std::string line = templateText;
    std::size_t from = 0;
    for (const auto& argument : arguments) {
        const auto at = line.find(placeHolder, from);
        if (at == std::string::npos) {
            break;
        }
        const bool quoted = at > 0 && at + placeHolder.size() < line.size() && line[at - 1] == '"' &&
                            line[at + placeHolder.size()] == '"';
        std::string replacement;
        std::size_t begin = at;
        std::size_t length = placeHolder.size();
        if (quoted) {
            begin = at - 1;
            length = quotedPlaceHolder.size();
            replacement = argument.callerText ? AOS::Dos::quoteArgument(argument.value)
                                              : "\"" + argument.value + "\"";
        } else {
            replacement = argument.callerText ? bareArgument(argument.value) : argument.value;
        }
        line.replace(begin, length, replacement);
        from = begin + replacement.size();
    }
    return line;
}

namespace {

// The name as a pattern of git's default pathspec magic (no glob magic:
// "*" and "[/]" there also match "/") that matches just that name.
std::string patternEscaped(const std::string& name)
{
    std::string escaped;
    for (const char c : name) {
        if (c == '*' || c == '?' || c == '[' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// Whether another of the names lies under the name (the names sorted).
bool coversAnother(const std::set<std::string>& names, const std::string& name)
{
    const std::string drawer = name + "/";
    const auto next = names.lower_bound(drawer);
    return next != names.end() && next->compare(0, drawer.size(), drawer) == 0;
}

// How many of the other names are drawers of the name.
std::size_t coveringCount(const std::set<std::string>& names, const std::string& name)
{
    std::size_t count = 0;
    for (auto slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        count += names.count(name.substr(0, slash));
    }
    return count;
}

}  // namespace

std::vector<std::string> exactPathspecs(const std::vector<std::string>& names,
                                        const std::set<std::string>& nothingUnder)
{
    const std::set<std::string> sorted(names.begin(), names.end());
    std::vector<std::string> pathspecs;
    for (const auto& name : names) {
        if (name.empty()) {
            pathspecs.push_back(name);
            continue;
        }
        pathspecs.push_back(":(literal)" + name);
        // git applies an exclusion to every name of the line: one that
        // would cover another name given is left out (see coverGroups).
        // "NAME[/]*" rather than "NAME/**": git add refuses an exclusion
        // whose drawers pass through a link or into a submodule, and a
        // link or submodule has nothing of its own under it to leave out.
        if (nothingUnder.count(name) == 0 && !coversAnother(sorted, name)) {
            pathspecs.push_back(":(exclude)" + patternEscaped(name) + "[/]*");
        }
    }
    return pathspecs;
}

std::vector<std::vector<std::string>> coverGroups(const std::vector<std::string>& names)
{
    const std::set<std::string> sorted(names.begin(), names.end());
    std::vector<std::vector<std::string>> groups;
    for (const auto& name : names) {
        const std::size_t level = coveringCount(sorted, name);
        if (groups.size() <= level) {
            groups.resize(level + 1);
        }
        groups[level].push_back(name);
    }
    // A level holds names only where a deeper one does.
    std::erase_if(groups, [](const std::vector<std::string>& group) { return group.empty(); });
    return groups;
}

std::string fillExact(const std::string& templateText, std::initializer_list<Argument> arguments,
                      const std::vector<std::string>& names)
{
    const std::string separator = " -- ";
    const auto at = templateText.rfind(separator);
    const std::string head = at == std::string::npos ? templateText + separator
                                                     : templateText.substr(0, at + separator.size());
    return fill(head, arguments) + files(exactPathspecs(names)).value;
}

}  // namespace Git::Command
