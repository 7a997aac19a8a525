#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <standin/children.h>

#include "../ChangesFixture.hpp"

// Discard and Discard All Changes on random repository states, used as a
// person uses them (rows marked, the "..." menu, every requester answer),
// checked against git's index and the files on disk:
// - untracked content the user did not choose to delete is unchanged, byte
//   for byte;
// - every discarded tracked path (and a discarded rename's old path) ends
//   as in HEAD, or is named in the "Left in place" info line, and then
//   something does stand in its place;
// - a path new in the index leaves it and keeps its file;
// - unmerged paths, and tracked paths the action did not name, keep their
//   index entries and files;
// - a submodule's inside is never deleted or changed (its files byte for
//   byte, its HEAD), and its discarded row is HEAD's again or named in the
//   "Left as it is inside" info line;
// - Cancel changes nothing.
// The states hold, beside edits, deletions, renames and drawers, ignored
// files (at a path to restore too), links, intents to add, mode changes
// and a submodule whose inside changed:
// each kind of change is one entry of a table (Changes for a file of HEAD,
// Extras for the state as a whole), where a new kind is added.
//
// The run prints its seed. DISCARD_PROPERTY_SEED replays one, and
// DISCARD_PROPERTY_CASES sets how many cases run. Without it the seed is
// GoogleTest's --gtest_random_seed where one is given (scripts/test-whole.sh
// gives its SEED, so that its replay line replays this test too), else
// one from the clock. A case costs about two git processes: states are
// written to disk and to the index (one update-index) by the test itself,
// the index is read from its file, and several discards run in a row on
// one state. The test's time (its waits for git give up by it) is handed
// over for the default number of cases; more cases get as much more of it,
// so a longer run ends when its cases are done. ctest still ends it at its
// own time-out: run the test program itself for such a run.
namespace {

namespace fs = std::filesystem;

const std::string ZeroId(40, '0');
const std::string EmptyBlobId = "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391";
// On disk a link is its target after this, an executable file its content
// and this mark.
const std::string LinkMark = "link:";
const std::string ExecutableMark = "<executable>";
const std::string LeftNote = "Left in place (untracked files in the way): ";
const std::string LeftInsideNote = "Left as it is inside (a submodule, which git does not discard into): ";
const std::string GitlinkMode = "160000";
// The share of states, in percent, that check the submodule out and change
// its inside: git reads a checked-out submodule's status with a process of
// its own at every status of the repository.
constexpr int SubmoduleShare = 15;
constexpr unsigned DefaultCases = 200;
// Discards in a row on one state: each after the first finds the state the
// one before left, as a person's next discard does.
constexpr unsigned RoundCases = 4;

// (path, stage) -> "mode id", as git ls-files --stage says.
using Index = std::map<std::pair<std::string, int>, std::string>;
// path -> content; a drawer is "/".
using Disk = std::map<std::string, std::string>;

unsigned numberFrom(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

unsigned chooseSeed()
{
    if (const unsigned given = numberFrom("DISCARD_PROPERTY_SEED", 0); given != 0) {
        return given;
    }
    if (const int shuffled = ::testing::UnitTest::GetInstance()->random_seed(); shuffled != 0) {
        return static_cast<unsigned>(shuffled);
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(now).count() % 99999 + 1);
}

std::vector<std::string> splitNul(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', from)) {
        parts.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

// Whether one path is a drawer part of the other.
bool nested(const std::string& a, const std::string& b)
{
    return a.starts_with(b + "/") || b.starts_with(a + "/");
}

class DiscardProperty : public ChangesFixture {
protected:
    void SetUp() override
    {
        ChangesFixture::SetUp();
        std::map<std::string, std::string> files;
        for (const std::string& path : Singles) {
            if (path != TrackedLink) {
                files[path] = path + "\nin HEAD\n";
            }
        }
        for (const auto& [drawer, inside] : Drawers) {
            for (const std::string& path : inside) {
                files[path] = path + "\nin HEAD\n";
            }
        }
        for (const std::string path : {"m-uu", "m-aa", "m-au", "m-ud"}) {
            files[path] = path + "\nours\n";
        }
        git.commitFiles(files, "base");
        // Tracked files that the rule then ignores once out of the index,
        // and a tracked link.
        files[IgnoreFile] = IgnoreRules;
        git.commitFiles({{IgnoreFile, IgnoreRules}}, "ignore rules");
        fs::create_symlink(LinkTarget, git.repoPath(TrackedLink));
        git.git({"add", "--", TrackedLink});
        git.git({"commit", "-q", "-m", "a link"});
        files[TrackedLink] = LinkMark + LinkTarget;
        addSubmodule();
        files[".gitmodules"] = git.read(".gitmodules");
        for (const std::string& entry : splitNul(git.git({"ls-tree", "-r", "-z", "HEAD"}))) {
            // "100644 blob <id>\t<path>", "160000 commit <id>\t<path>"
            const auto tab = entry.find('\t');
            const std::string path = entry.substr(tab + 1);
            const std::string mode = entry.substr(0, 6);
            const std::string id = entry.substr(tab - 40, 40);
            if (mode == GitlinkMode) {
                // A drawer on disk, checked out or not.
                head[path] = {mode + " " + id, "/"};
                continue;
            }
            head[path] = {mode + " " + id, files[path]};
            blob[files[path]] = id;
        }
        for (const std::string& text : ConflictContents) {
            blob[text] = git.gitRun({"hash-object", "-w", "--stdin"}, text).out.substr(0, 40);
        }
        for (const std::string& text : Contents) {
            blob[text] = git.gitRun({"hash-object", "-w", "--stdin"}, text).out.substr(0, 40);
        }
        // The index as read here is the one git lists.
        git.git({"update-index", "--add", "--cacheinfo", "100644," + blob["base\n"] + ",m-uu"});
        Index listed;
        for (const std::string& entry : splitNul(git.git({"ls-files", "--stage", "-z"}))) {
            // "100644 <id> <stage>\t<path>"
            const auto tab = entry.find('\t');
            listed[{entry.substr(tab + 1), entry[tab - 1] - '0'}] = entry.substr(0, 47);
        }
        ASSERT_EQ(index(), listed);
        makeCurrent();
        showPanel();
    }

    // The committed submodule: its own repository "inner" beside this one,
    // added and committed, and a second commit of it (the same tree) that
    // a state checks out as its new commit. Between states the submodule
    // is not checked out (an empty drawer), which git lists as unchanged.
    void addSubmodule()
    {
        git.init("inner");
        git.use("inner");
        git.commitFiles({{"f.txt", "inner\n"}}, "inner base");
        git.use("repo");
        git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("inner"), Submodule});
        git.commitAll("a submodule");
        const GitFixture::Run later = git.gitRun(
            {"-C", Submodule, "commit-tree", "HEAD^{tree}", "-p", "HEAD", "-m", "inner again"});
        ASSERT_EQ(later.code, 0) << later.err;
        innerCommit = later.out.substr(0, 40);
        innerHead = git.read(InnerHeadFile);
        for (const auto& [path, text] : disk()) {
            if (path.starts_with(Submodule + "/")) {
                checkedOut[path] = text;
            }
        }
    }

    // --- the state --------------------------------------------------------

    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    const std::string& anyContent() { return Contents[pick(Contents.size())]; }

    // A link at the path is replaced, never written through.
    void put(const std::string& path, const std::string& text)
    {
        if (fs::is_symlink(git.repoPath(path))) {
            fs::remove(git.repoPath(path));
        }
        if (text.starts_with(LinkMark)) {
            fs::create_directories(fs::path(git.repoPath(path)).parent_path());
            fs::create_symlink(text.substr(LinkMark.size()), git.repoPath(path));
        } else {
            git.write(path, text);
        }
        note(path + " written");
    }
    void makeExecutable(const std::string& path)
    {
        fs::permissions(git.repoPath(path), fs::perms::owner_exec, fs::perm_options::add);
        note(path + " executable");
    }
    const std::string& blobOf(const std::string& text)
    {
        if (blob.count(text) == 0) {
            const std::string bytes = text.starts_with(LinkMark) ? text.substr(LinkMark.size()) : text;
            blob[text] = git.gitRun({"hash-object", "-w", "--stdin"}, bytes).out.substr(0, 40);
        }
        return blob[text];
    }
    void drop(const std::string& path)
    {
        fs::remove_all(git.repoPath(path));
        note(path + " removed");
    }
    // Index changes go to git in one update-index at the end of the state
    // (makeState), and to the model of the index beside it.
    // A text that starts with LinkMark is staged as a link, one that ends
    // with ExecutableMark as an executable file.
    void stage(const std::string& path, const std::string& text, int number = 0, bool quiet = false)
    {
        std::string mode = "100644";
        std::string bytes = text;
        if (text.starts_with(LinkMark)) {
            mode = "120000";
        } else if (text.ends_with(ExecutableMark)) {
            mode = "100755";
            bytes.erase(bytes.size() - ExecutableMark.size());
        }
        stageEntry(path, mode + " " + blobOf(bytes), number, quiet);
    }
    // An entry given as "mode id".
    void stageEntry(const std::string& path, const std::string& entry, int number = 0, bool quiet = false)
    {
        indexLines += entry + " " + std::to_string(number) + "\t" + path + '\0';
        model[{path, number}] = entry;
        if (!quiet) {
            note(path + " staged at " + std::to_string(number));
        }
    }
    void unstage(const std::string& path, bool quiet = false)
    {
        indexLines += "0 " + ZeroId + "\t" + path + '\0';
        for (int number = 0; number <= 3; ++number) {
            model.erase({path, number});
        }
        if (!quiet) {
            note(path + " out of the index");
        }
    }
    void note(const std::string& what) { description += what + "; "; }

    // One tracked file of HEAD changed in one of the ways a person changes
    // files, each kind with its weight; rename targets come from the pool.
    // A new kind of change is a new entry.
    using Change = void (DiscardProperty::*)(const std::string&);
    struct WeightedChange {
        int weight;
        Change change;
    };
    static const std::vector<WeightedChange>& changes()
    {
        static const std::vector<WeightedChange> table{
            {40, &DiscardProperty::unchanged},      {10, &DiscardProperty::edited},
            {8, &DiscardProperty::stagedEdit},      {6, &DiscardProperty::deleted},
            {5, &DiscardProperty::stagedDeletion},  {8, &DiscardProperty::removedCached},
            {9, &DiscardProperty::renamed},         {10, &DiscardProperty::replacedByDrawer},
            {4, &DiscardProperty::replacedByEmptyDrawer}, {5, &DiscardProperty::modeChanged},
            {5, &DiscardProperty::replacedByLink},
        };
        return table;
    }
    void change(const std::string& path)
    {
        int total = 0;
        for (const WeightedChange& entry : changes()) {
            total += entry.weight;
        }
        int at = static_cast<int>(pick(static_cast<std::size_t>(total)));
        for (const WeightedChange& entry : changes()) {
            if (at < entry.weight) {
                (this->*entry.change)(path);
                return;
            }
            at -= entry.weight;
        }
    }
    void unchanged(const std::string&) {}
    void edited(const std::string& path) { put(path, anyContent()); }
    void stagedEdit(const std::string& path)
    {
        const std::string& text = anyContent();
        stage(path, text);
        put(path, chance(50) ? text : anyContent());
    }
    void deleted(const std::string& path) { drop(path); }
    void stagedDeletion(const std::string& path)
    {
        unstage(path);
        drop(path);
    }
    // rm --cached, the file kept or edited (an ignored one is no row).
    void removedCached(const std::string& path)
    {
        unstage(path);
        if (chance(50)) {
            put(path, anyContent());
        }
    }
    void renamed(const std::string& path)
    {
        if (renameTargets.empty() || path == TrackedLink) {
            return edited(path);
        }
        const std::string target = renameTargets.back();
        renameTargets.pop_back();
        unstage(path);
        stage(target, head[path].second);
        renamedFrom[target] = path;
        drop(path);
        put(target, chance(70) ? head[path].second : head[path].second + "more\n");
        if (chance(30)) {
            // Untracked, or ignored, at the old path.
            put(path, anyContent());
        }
    }
    // Replaced by a drawer of untracked files, one of them staged now and
    // then, an ignored one beside them now and then.
    void replacedByDrawer(const std::string& path)
    {
        drop(path);
        put(path + "/x", anyContent());
        if (chance(30)) {
            put(path + "/y z/[w]", anyContent());
        }
        if (chance(25)) {
            put(path + "/z.log", anyContent());
        }
        if (chance(20)) {
            unstage(path);
            stage(path + "/x", git.read(path + "/x"));
        }
    }
    void replacedByEmptyDrawer(const std::string& path)
    {
        drop(path);
        fs::create_directories(git.repoPath(path + "/e"));
        note(path + " empty drawer");
    }
    // Made executable, the change staged now and then.
    void modeChanged(const std::string& path)
    {
        if (head[path].second.starts_with(LinkMark)) {
            return edited(path);
        }
        if (chance(30)) {
            put(path, anyContent());
        }
        makeExecutable(path);
        if (chance(40)) {
            stage(path, git.read(path) + ExecutableMark);
        }
    }
    // A link in the file's place (to a file of the repository or to
    // nothing), staged now and then.
    void replacedByLink(const std::string& path)
    {
        const std::string link = LinkMark + (chance(50) ? "a.txt" : "nowhere");
        drop(path);
        put(path, link);
        if (chance(30)) {
            stage(path, link);
        }
    }

    // One of git's seven pairs for an unmerged path: stages 1 (base), 2
    // (ours, HEAD's file where HEAD has one) and 3 (theirs).
    void conflict(const std::string& path)
    {
        const std::string pair = path.substr(2);
        const std::string base = "base\n";
        const std::string theirs = "theirs\n";
        unstage(path);
        const bool ours = head.count(path) != 0;
        if (pair == "uu" || pair == "ud" || pair == "dd" || pair == "du") {
            stage(path, base, 1);
        }
        if (ours) {
            stage(path, head[path].second, 2);
        }
        if (pair == "uu" || pair == "aa" || pair == "ua" || pair == "du") {
            stage(path, theirs, 3);
        }
        if (pair == "uu" || pair == "aa") {
            put(path, "<<<<<<<\nours\n=======\ntheirs\n>>>>>>>\n");
        } else if (pair == "ua" || pair == "du") {
            put(path, theirs);
        }
    }

    void makeState()
    {
        for (const std::string& path : Singles) {
            change(path);
        }
        for (const auto& [drawer, inside] : Drawers) {
            if (chance(20)) {
                // The drawer replaced by an untracked file.
                drop(drawer);
                put(drawer, anyContent());
                continue;
            }
            for (const std::string& path : inside) {
                change(path);
            }
        }
        for (const std::string& path : Unmerged) {
            if (chance(30)) {
                conflict(path);
            }
        }
        for (const Extra extra : extras()) {
            (this->*extra)();
        }
        for (const std::string& path : AddedFiles) {
            if (chance(20)) {
                const std::string& text = anyContent();
                stage(path, text);
                put(path, text);
                if (chance(30)) {
                    put(path, anyContent());
                } else if (chance(15)) {
                    drop(path);
                }
            }
        }
        const GitFixture::Run run = git.gitRun({"update-index", "-z", "--index-info"}, indexLines);
        ASSERT_EQ(run.code, 0) << run.err;
        if (!intentsToAdd.empty()) {
            // git alone makes such entries: one more process, in some states.
            std::vector<std::string> arguments{"add", "-N", "--"};
            arguments.insert(arguments.end(), intentsToAdd.begin(), intentsToAdd.end());
            git.git(arguments);
            for (const std::string& path : intentsToAdd) {
                model[{path, 0}] = "100644 " + EmptyBlobId;
                if (chance(40)) {
                    drop(path);
                }
            }
        }
    }

    // What a state holds beside the changes of HEAD's files, each kind a
    // function; a new kind of state is a new entry.
    using Extra = void (DiscardProperty::*)();
    static const std::vector<Extra>& extras()
    {
        static const std::vector<Extra> table{&DiscardProperty::newFiles, &DiscardProperty::ignoredFiles,
                                              &DiscardProperty::untrackedLinks, &DiscardProperty::submodule};
        return table;
    }
    // Untracked files, now and then an intent to add (its file deleted
    // after, now and then).
    void newFiles()
    {
        for (const std::string& path : NewFiles) {
            if (chance(25)) {
                put(path, anyContent());
                if (chance(20)) {
                    intentsToAdd.push_back(path);
                    note(path + " intent to add");
                }
            }
        }
    }
    // Ignored files, never rows; "d1/i3.log" only where d1 is a drawer or
    // gone (then ignored content alone stands in d1's place).
    void ignoredFiles()
    {
        for (const std::string& path : IgnoredFiles) {
            const fs::file_status parent = fs::symlink_status(fs::path(git.repoPath(path)).parent_path());
            if (chance(25) && (!fs::exists(parent) || fs::is_directory(parent))) {
                put(path, anyContent());
            }
        }
    }
    void untrackedLinks()
    {
        for (const std::string& path : UntrackedLinks) {
            if (chance(15)) {
                put(path, LinkMark + (chance(50) ? "b c.txt" : "nowhere"));
            }
        }
    }

    // Now and then the submodule checked out, its inside edited, holding an
    // untracked file, or at a new commit of its own.
    void submodule()
    {
        if (!chance(SubmoduleShare)) {
            return;
        }
        for (const auto& [path, text] : checkedOut) {
            git.write(path, text);
        }
        switch (pick(3)) {
        case 0:
            put(Submodule + "/f.txt", "inner, edited\n");
            break;
        case 1:
            put(Submodule + "/new.txt", anyContent());
            break;
        default:
            git.write(InnerHeadFile, innerCommit + "\n");
            note(Submodule + " at a new commit");
            break;
        }
        insideChanged = true;
    }

    // Back to HEAD: on disk HEAD's files and nothing else beside .git, in
    // the index (with the state's first lines) every path of the last
    // index out and HEAD's entries in. No git runs here: a process costs.
    void reset()
    {
        for (const auto& entry : fs::directory_iterator(git.repoPath())) {
            if (entry.path().filename() != ".git") {
                fs::remove_all(entry.path());
            }
        }
        for (const auto& [path, entry] : head) {
            if (entry.first.starts_with(GitlinkMode)) {
                fs::create_directories(git.repoPath(path));
            } else {
                put(path, entry.second);
            }
        }
        if (insideChanged) {
            git.write(InnerHeadFile, innerHead);
            insideChanged = false;
        }
        indexLines.clear();
        intentsToAdd.clear();
        for (const auto& [key, entry] : Index(model)) {
            unstage(key.first, true);
        }
        for (const auto& [path, entry] : head) {
            stageEntry(path, entry.first, 0, true);
        }
        description.clear();
        renamedFrom.clear();
        renameTargets = RenameTargets;
        std::shuffle(renameTargets.begin(), renameTargets.end(), random);
    }

    // --- what git and the disk say ----------------------------------------

    // git's index file, read here: a git ls-files a case would cost a
    // process. Versions 2 and 3 (which git writes unless told otherwise).
    Index index() const
    {
        std::ifstream in(git.repoPath(".git/index"), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const auto number = [&bytes](std::size_t at, std::size_t size) {
            unsigned long value = 0;
            for (std::size_t i = 0; i < size; ++i) {
                value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
            }
            return value;
        };
        Index entries;
        if (bytes.size() < 12 || bytes.compare(0, 4, "DIRC") != 0 || number(4, 4) > 3) {
            ADD_FAILURE() << "an index file this test does not read";
            return entries;
        }
        std::size_t at = 12;
        for (unsigned long count = number(8, 4); count > 0; --count) {
            static const char digits[] = "0123456789abcdef";
            std::string id;
            for (std::size_t i = 0; i < 20; ++i) {
                const auto byte = static_cast<unsigned char>(bytes.at(at + 40 + i));
                id += digits[byte >> 4];
                id += digits[byte & 15];
            }
            char mode[16];
            std::snprintf(mode, sizeof mode, "%lo", number(at + 24, 4));
            const unsigned long flags = number(at + 60, 2);
            const std::size_t name = at + 62 + ((flags & 0x4000) != 0 ? 2 : 0);
            const std::size_t end = bytes.find('\0', name);
            entries[{bytes.substr(name, end - name), static_cast<int>(flags >> 12 & 3)}] = std::string(mode) + " " + id;
            at += (end - at + 8) / 8 * 8;
        }
        return entries;
    }

    Disk disk() const
    {
        Disk files;
        const fs::path root = git.repoPath();
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            // lexically: relative() would name a link by what it leads to.
            const std::string path = it->path().lexically_relative(root).generic_string();
            if (path == ".git") {
                it.disable_recursion_pending();
                continue;
            }
            const fs::file_status status = it->symlink_status();
            if (fs::is_symlink(status)) {
                files[path] = LinkMark + fs::read_symlink(it->path()).string();
            } else if (fs::is_directory(status)) {
                files[path] = "/";
            } else {
                std::ifstream in(it->path(), std::ios::binary);
                files[path] = std::string(std::istreambuf_iterator<char>(in), {});
                if ((status.permissions() & fs::perms::owner_exec) != fs::perms::none) {
                    files[path] += ExecutableMark;
                }
            }
        }
        return files;
    }

    // The old path of each rename of the state still staged, by its new
    // one. Each file of HEAD has content of its own, so that git pairs
    // exactly these.
    std::map<std::string, std::string> renames(const Index& entries) const
    {
        std::map<std::string, std::string> staged;
        for (const auto& [target, path] : renamedFrom) {
            if (entryOf(entries, target, 0) == head.at(path).first && entriesOf(entries, path) == "0: 1: 2: 3: ") {
                staged[target] = path;
            }
        }
        return staged;
    }

    static std::string entryOf(const Index& entries, const std::string& path, int number)
    {
        const auto found = entries.find({path, number});
        return found == entries.end() ? "" : found->second;
    }
    static std::string entriesOf(const Index& entries, const std::string& path)
    {
        std::string all;
        for (int number = 0; number <= 3; ++number) {
            all += std::to_string(number) + ":" + entryOf(entries, path, number) + " ";
        }
        return all;
    }
    static std::string onDisk(const Disk& files, const std::string& path)
    {
        const auto found = files.find(path);
        return found == files.end() ? "<none>" : found->second;
    }

    // The names an info line that starts with the note lists.
    static std::set<std::string> namedIn(const std::vector<std::string>& lines, const std::string& note)
    {
        std::set<std::string> names;
        for (const std::string& line : lines) {
            if (line.starts_with(note)) {
                std::string rest = line.substr(note.size());
                for (std::size_t comma = rest.find(", ");; comma = rest.find(", ")) {
                    names.insert(rest.substr(0, comma));
                    if (comma == std::string::npos) {
                        break;
                    }
                    rest.erase(0, comma + 2);
                }
            }
        }
        return names;
    }

    // What lies in the submodule's drawer.
    Disk inside(const Disk& files) const
    {
        return Disk(files.lower_bound(Submodule + "/"), files.lower_bound(Submodule + "0"));
    }

    // Something stands at the path or at one of its drawer parts.
    static bool placeTaken(const Disk& files, const std::string& path)
    {
        if (const auto at = files.find(path); at != files.end()) {
            return true;
        }
        for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            if (const auto part = files.find(path.substr(0, slash)); part != files.end() && part->second != "/") {
                return true;
            }
        }
        return false;
    }

    // --- the cases ----------------------------------------------------------

    // A new state, then discards on it one after the other, each a case of
    // its own checked against the state it found, until the list is empty
    // or the round has had its cases. Returns how many ran.
    unsigned runRound(unsigned most)
    {
        reset();
        makeState();
        if (HasFailure()) {
            return most;
        }
        const std::string made = description;
        refresh();
        unsigned done = 0;
        while (done < most && !HasFailure()) {
            description = made;
            ++done;
            if (!runAction()) {
                break;
            }
        }
        return done;
    }

    // One Discard or Discard All, answered at random. False when the list
    // showed no file to discard.
    bool runAction()
    {
        const Index before = model;
        const Disk was = disk();
        const std::map<std::string, std::string> renamed = renames(before);
        const std::string innerHeadWas = git.read(InnerHeadFile);

        // The rows as the list shows them: {letter, path}.
        std::vector<LONG> fileRows;
        const auto rows = shownRows();
        if (insideChanged) {
            // Whatever changed inside, one row: modified in the working tree.
            const auto submoduleRows = std::count_if(rows.begin(), rows.end(), [this](const auto& row) {
                return row.size() == 2 && row[1] == Submodule && !row[0].empty();
            });
            const auto modifiedRow = std::find(rows.begin(), rows.end(), std::vector<std::string>{"M", Submodule});
            EXPECT_TRUE(submoduleRows == 1 && modifiedRow != rows.end())
                << Submodule << " is not one modified row (" << description << ")";
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && !rows[i][0].empty()) {
                fileRows.push_back(static_cast<LONG>(i));
            }
        }
        const bool all = fileRows.empty() || chance(50);
        std::vector<LONG> chosenRows;
        if (all) {
            chosenRows = fileRows;
        } else {
            for (const LONG row : fileRows) {
                if (chance(40)) {
                    chosenRows.push_back(row);
                }
            }
            if (chosenRows.empty()) {
                chosenRows.push_back(fileRows[pick(fileRows.size())]);
            }
        }
        std::vector<std::string> tracked;
        std::vector<std::string> untracked;
        std::string marked;
        for (const LONG row : chosenRows) {
            const std::string& letter = rows[static_cast<std::size_t>(row)][0];
            const std::string& path = rows[static_cast<std::size_t>(row)][1];
            marked += " " + letter + ":" + path;
            if (letter == "?") {
                untracked.push_back(path);
            } else if (letter != "U") {
                tracked.push_back(path);
            }
        }
        const bool asks = !tracked.empty() || !untracked.empty() || fileRows.empty();
        const std::size_t answers = fileRows.empty() ? 1 : (!tracked.empty() && !untracked.empty()) ? 3 : 2;
        const LONG answer = static_cast<LONG>(pick(answers));
        note(std::string(all ? "Discard All" : "Discard") + " on" + marked + ", answer " + std::to_string(answer));
        SCOPED_TRACE(description);

        events.clear();
        GitEvents::instance().clear();
        const std::size_t asked = inspector.requesters().size();
        if (all) {
            driver.answerPopup(Components::ActionButton::DiscardAll);
        } else {
            EXPECT_TRUE(driver.mark(list(), chosenRows));
            driver.answerPopup(Components::ActionButton::Discard);
        }
        if (asks) {
            driver.answerRequester(answer);
        }
        EXPECT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(inspector.requesters().size(), asked + (asks ? 1 : 0));

        const Disk is = disk();
        EXPECT_EQ(inside(is), inside(was)) << Submodule << "'s inside changed";
        EXPECT_EQ(git.read(InnerHeadFile), innerHeadWas) << Submodule << "'s HEAD changed";
        if (answer == 0 || fileRows.empty()) {
            // No git ran, so the index is as it was.
            EXPECT_EQ(commands(), std::vector<std::string>()) << "Cancel ran git";
            EXPECT_EQ(is, was) << "Cancel changed the files";
            return !fileRows.empty();
        }
        model = index();
        const Index& after = model;
        const std::vector<std::string> infoLines = events.details(EventId::LogInfo);
        const std::set<std::string> left = namedIn(infoLines, LeftNote);
        const std::set<std::string> leftInside = namedIn(infoLines, LeftInsideNote);
        const std::set<std::string> deleting =
            answer == 1 ? std::set<std::string>(untracked.begin(), untracked.end()) : std::set<std::string>();

        // Untracked files (no index entry at all) stay as they were unless
        // chosen for deletion.
        for (const auto& [path, text] : was) {
            const auto entry = before.lower_bound({path, 0});
            const bool inIndex = entry != before.end() && entry->first.first == path;
            if (text != "/" && !inIndex && deleting.count(path) == 0) {
                EXPECT_EQ(onDisk(is, path), text) << "untracked " << path;
            }
        }

        // The discarded paths, and the old paths of discarded renames.
        std::set<std::string> involved(tracked.begin(), tracked.end());
        for (const std::string& path : tracked) {
            if (const auto found = renamed.find(path); found != renamed.end()) {
                involved.insert(found->second);
            }
        }
        for (const std::string& path : involved) {
            if (path == Submodule) {
                // git restores its entry and does not reach inside: what
                // changed there stays, and the info line says so.
                EXPECT_EQ(left.count(path), 0u) << path << " taken for untracked files in the way";
                EXPECT_EQ(entriesOf(after, path), "0:" + head[path].first + " 1: 2: 3: ") << path;
                EXPECT_EQ(leftInside.count(path), insideChanged ? 1u : 0u) << path << " named or not";
                continue;
            }
            if (left.count(path) != 0) {
                EXPECT_TRUE(placeTaken(is, path)) << path << " left in place where nothing stands";
                continue;
            }
            if (head.count(path) != 0) {
                EXPECT_EQ(entriesOf(after, path), "0:" + head[path].first + " 1: 2: 3: ") << path;
                EXPECT_EQ(onDisk(is, path), head[path].second) << path;
            } else {
                EXPECT_EQ(entriesOf(after, path), "0: 1: 2: 3: ") << path << " is still in the index";
                EXPECT_EQ(onDisk(is, path), onDisk(was, path)) << path << " new in the index lost its file";
            }
        }
        for (const std::string& path : left) {
            EXPECT_EQ(involved.count(path), 1u) << path << " named but not discarded";
        }
        for (const std::string& path : leftInside) {
            EXPECT_TRUE(path == Submodule && involved.count(path) != 0) << path << " named but no discarded submodule";
        }

        // Every other path of the index, unmerged ones among them, keeps
        // its entries and its file (unless it shares a drawer part with a
        // discarded path, whose restore may touch it).
        std::set<std::string> others;
        for (const auto& [key, entry] : before) {
            others.insert(key.first);
        }
        for (const std::string& path : others) {
            const bool touched = involved.count(path) != 0 ||
                                 std::any_of(involved.begin(), involved.end(),
                                             [&path](const std::string& other) { return nested(path, other); });
            if (!touched) {
                EXPECT_EQ(entriesOf(after, path), entriesOf(before, path)) << path;
                if (deleting.count(path) == 0) {
                    EXPECT_EQ(onDisk(is, path), onDisk(was, path)) << path;
                }
            }
        }
        return true;
    }

    // HEAD's files: "d1" and "d 2" may become drawers, "dir" and "sub"
    // files; names with blanks and glob characters.
    // "t.log" and "u 2.log" are ignored once out of the index; "ln" is a
    // link.
    const std::vector<std::string> Singles{"a.txt", "b c.txt", "g*.txt", "q?.txt", "[x].txt",
                                           "d1",    "d 2",     "t.log",  "u 2.log", "ln"};
    const std::string IgnoreFile = ".gitignore";
    const std::string IgnoreRules = "*.log\n";
    const std::string TrackedLink = "ln";
    const std::string LinkTarget = "a.txt";
    const std::map<std::string, std::vector<std::string>> Drawers{{"dir", {"dir/f1", "dir/f 2"}},
                                                                  {"sub", {"sub/deep/s.txt"}}};
    const std::vector<std::string> Unmerged{"m-uu", "m-aa", "m-au", "m-ud", "m-dd", "m-ua", "m-du"};
    const std::vector<std::string> NewFiles{"n1.txt", "n 2.txt", "n*3.txt", "n?4.txt", "[n5].txt", "nd/n6.txt",
                                            "nd/s p/n7 *.txt"};
    const std::vector<std::string> AddedFiles{"s1.txt", "s 2.txt", "s*3.txt", "sd/s4.txt"};
    const std::vector<std::string> IgnoredFiles{"i1.log", "nd/i 2.log", "d1/i3.log"};
    const std::vector<std::string> UntrackedLinks{"l1", "nd/l 2"};
    const std::vector<std::string> RenameTargets{"r1.txt", "r 2.txt", "r*3.txt", "rd/r4.txt", "r?5.txt", "r6",
                                                 "r 7",    "r8.txt",  "r9.txt",  "r10.txt",   "r11.txt", "r12"};
    const std::string Submodule = "s";
    const std::string InnerHeadFile = ".git/modules/s/HEAD";
    const std::vector<std::string> Contents{"one\n", "two\nlines\n", "three\n", "four four\n"};
    const std::vector<std::string> ConflictContents{"base\n", "theirs\n"};

    std::map<std::string, std::pair<std::string, std::string>> head;  // path -> {"mode id", content}
    std::map<std::string, std::string> blob;                           // content -> id
    std::mt19937 random;
    Index model;  // the index as the state made it and the last action left it
    std::map<std::string, std::string> renamedFrom;  // the state's renames, new path -> old
    std::string indexLines;
    std::string description;
    std::vector<std::string> renameTargets;
    std::vector<std::string> intentsToAdd;
    Disk checkedOut;          // the submodule's drawer checked out, as in HEAD
    std::string innerHead;    // its HEAD file then
    std::string innerCommit;  // its second commit
    bool insideChanged = false;
};

TEST_F(DiscardProperty, NothingUntrackedIsLostAndEveryDiscardedPathEndsAsInHeadOrIsNamed)
{
    const unsigned seed = chooseSeed();
    const unsigned cases = numberFrom("DISCARD_PROPERTY_CASES", DefaultCases);
    std::cout << "Discard property: seed " << seed << ", " << cases
              << " cases (replay: DISCARD_PROPERTY_SEED=" << seed << ")" << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    if (cases > DefaultCases) {
        sim::setTestTime(sim::testTime() * cases / DefaultCases);
    }
    unsigned done = 0;
    for (unsigned round = 0; done < cases && !HasFailure(); ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        random.seed(seed * 7919u + round);
        done += runRound(std::min(cases - done, RoundCases));
    }
}

}  // namespace
