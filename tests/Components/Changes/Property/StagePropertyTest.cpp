#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../ChangesFixture.hpp"
#include "Components/Changes/ActionButton.hpp"

// Stage and Unstage on random repository states, rows marked as a person
// marks them, against git given the plain names on a twin of the state:
// - every chosen path ends with git's index entries for it;
// - every other path keeps its entries, unless the index cannot hold them
//   beside a chosen path's new entry (a file where a drawer was);
// - no error line.
// Discard of marked rows (from either group) the same way, each chosen row
// given to git by what it is: a path of HEAD to restore --source=HEAD
// --staged --worktree, one new in the index (an intent to add too) to
// restore --staged, an untracked one to clean when the answer deletes it;
// every chosen path ends as git leaves it, unless the program names it
// left in place for untracked files in the way, and every other path keeps
// its entries and files.
// The states hold links (untracked, pointed elsewhere, replacing a file),
// a submodule at a new commit, names under names (a file replaced by a
// drawer, a drawer by a file), and now and then 150 long names (past the
// command line's limit); now and then every row is marked.
//
// STAGE_PROPERTY_SEED replays a seed, STAGE_PROPERTY_CASES sets how many
// cases run. (A namespace of its own: this drawer's tests are built as one.)
namespace stage_property {

namespace fs = std::filesystem;

// path -> "mode id stage" lines, as git ls-files --stage says.
using Index = std::map<std::string, std::string>;
// path -> content of a file, "link:" and the target of a link.
using Disk = std::map<std::string, std::string>;

const std::string LeftNote = "Left in place (untracked files in the way): ";

unsigned numberFrom(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

bool nested(const std::string& a, const std::string& b)
{
    return a.starts_with(b + "/") || b.starts_with(a + "/");
}

class StageProperty : public ChangesFixture {
protected:
    void SetUp() override
    {
        ChangesFixture::SetUp();
        git.init("inner");
        git.use("inner");
        git.commitFiles({{"i.txt", "inner\n"}}, "inner base");
        git.use("repo");
        std::map<std::string, std::string> files;
        for (const std::string& path : Files) {
            files[path] = path + "\n";
        }
        files["dd/f"] = "dd\n";
        git.commitFiles(files, "base");
        fs::create_symlink("a.txt", git.repoPath("tl"));
        git.git({"add", "--", "tl"});
        git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("inner"), "sm"});
        git.commitAll("a link and a submodule");
        showPanel();
    }

    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    void note(const std::string& what) { description += what + "; "; }

    void link(const std::string& path, const std::string& target)
    {
        fs::remove_all(git.repoPath(path));
        fs::create_directories(fs::path(git.repoPath(path)).parent_path());
        fs::create_symlink(target, git.repoPath(path));
    }

    // The state, made by the same steps in the case and its twin.
    void makeState(unsigned seed)
    {
        random.seed(seed);
        description.clear();
        for (const std::string& path : Files) {
            switch (pick(6)) {
            case 0:
                git.write(path, "changed\n");
                note(path + " edited");
                break;
            case 1:
                git.remove(path);
                note(path + " deleted");
                break;
            case 2:
                link(path, "elsewhere.txt");
                note(path + " a link");
                break;
            default:
                break;
            }
        }
        if (chance(40)) {
            link("nl", "a.txt");
            note("untracked link");
        }
        if (chance(40)) {
            link("tl", "nowhere");
            note("link pointed elsewhere");
        }
        if (chance(30)) {
            git.remove("fd");
            git.write("fd/inner.txt", "inner\n");
            git.write("fd/other.txt", "other\n");
            note("fd a drawer");
        }
        if (chance(30)) {
            fs::remove_all(git.repoPath("dd"));
            git.write("dd", "a file now\n");
            note("dd a file");
        }
        if (chance(25)) {
            git.write("sm/i.txt", "committed\n");
            git.git({"-C", "sm", "commit", "-q", "-a", "-m", "inner change"});
            note("sm at a new commit");
        }
        if (chance(20)) {
            for (int i = 0; i < 150; ++i) {
                git.write("long/" + std::string(50, 'n') + std::to_string(1000 + i) + ".txt", "long\n");
            }
            note("150 long names");
        }
        // Some of it staged by git, so that Unstage has rows too.
        if (chance(60)) {
            git.git({"add", "-A"});
            note("all staged");
            if (chance(50)) {
                fs::remove(git.repoPath("a.txt"));
                git.write("a.txt", "after staging\n");
            }
        }
    }

    Index index() const
    {
        Index entries;
        const std::string text = git.git({"ls-files", "--stage", "-z"});
        for (std::size_t from = 0, end = text.find('\0'); end != std::string::npos;
             from = end + 1, end = text.find('\0', from)) {
            const std::string entry = text.substr(from, end - from);
            const auto tab = entry.find('\t');
            entries[entry.substr(tab + 1)] += entry.substr(0, tab) + " ";
        }
        return entries;
    }
    static std::string entryOf(const Index& entries, const std::string& path)
    {
        const auto found = entries.find(path);
        return found == entries.end() ? "" : found->second;
    }

    // A new state on two copies of the base, the case's (made current and
    // shown) and its twin for git given the plain names.
    // With intents, now and then an intent to add, its file kept, edited
    // or deleted after.
    std::string prepare(unsigned number, unsigned seed, bool intents = false)
    {
        const std::string name = "case" + std::to_string(number);
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        git.use("repo");
        fs::copy(git.repoPath(), git.hostPath(name), options);
        fs::copy(git.repoPath(), git.hostPath(name + "-plain"), options);
        for (const std::string& repository : {name + "-plain", name}) {
            git.use(repository);
            makeState(seed);
            if (intents && chance(35)) {
                git.write("n.txt", "new\n");
                git.git({"add", "-N", "--", "n.txt"});
                note("n.txt an intent to add");
                if (chance(30)) {
                    git.remove("n.txt");
                    note("its file deleted");
                } else if (chance(40)) {
                    git.write("n.txt", "new and edited\n");
                }
            }
        }
        makeCurrent();
        refresh();
        return name;
    }

    // One case: a new state, then Stage or Unstage of marked rows.
    void runCase(unsigned number, unsigned seed)
    {
        const std::string name = prepare(number, seed);

        const auto rows = shownRows();
        // The staged rows come first, under their heading.
        std::size_t changesHeading = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && rows[i][0].empty() && i > 0) {
                changesHeading = i;
            }
        }
        const bool stage = changesHeading + 1 < rows.size() && (changesHeading == 1 || chance(60));
        const std::size_t from = stage ? changesHeading + 1 : 1;
        const std::size_t to = stage ? rows.size() : changesHeading;
        if (from >= to) {
            return;
        }
        const bool all = chance(25);
        std::vector<LONG> marked;
        std::set<std::string> chosen;
        for (std::size_t i = from; i < to; ++i) {
            if (rows[i].size() == 2 && rows[i][0] != "U" && (all || chance(40))) {
                marked.push_back(static_cast<LONG>(i));
                chosen.insert(rows[i][1]);
            }
        }
        if (marked.empty()) {
            marked.push_back(static_cast<LONG>(from + pick(to - from)));
            chosen.insert(rows[static_cast<std::size_t>(marked.back())][1]);
        }
        std::string names;
        for (const std::string& path : chosen) {
            names += " " + path.substr(0, 60);
        }
        note(std::string(stage ? "Stage" : "Unstage") + " of" + names);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + description);

        const Index before = index();
        GitEvents::instance().clear();
        events.clear();
        ASSERT_TRUE(driver.mark(list(), marked));
        ASSERT_TRUE(driver.click(stage ? bar().stage().object() : bar().unstage().object()));
        const Index after = index();
        const std::vector<std::string> errors = GitEvents::instance().texts(EventId::LogErrorOutput);

        git.use(name + "-plain");
        std::string list;
        for (const std::string& path : chosen) {
            list += path + '\0';
        }
        const auto plainRun =
            git.gitRun(stage ? std::vector<std::string>{"add", "--pathspec-from-file=-", "--pathspec-file-nul"}
                             : std::vector<std::string>{"restore", "--staged", "--pathspec-from-file=-",
                                                        "--pathspec-file-nul"},
                       list);
        const Index plain = index();
        git.use(name);
        if (plainRun.code != 0) {
            // git refuses the plain names (a staged file and the files of
            // the drawer that replaced it, unstaged together): each chosen
            // name ends as in HEAD, or the program says why not.
            ++refused;
            std::string left;
            const std::string staged = git.git({"diff", "--cached", "--name-only", "-z"});
            for (std::size_t from = 0, end = staged.find('\0'); end != std::string::npos;
                 from = end + 1, end = staged.find('\0', from)) {
                if (chosen.count(staged.substr(from, end - from)) != 0) {
                    left += staged.substr(from, end - from) + " ";
                }
            }
            EXPECT_TRUE(!errors.empty() || left.empty())
                << "git refused the plain names, the program left staged: " << left;
            return;
        }
        EXPECT_EQ(errors, std::vector<std::string>());

        std::set<std::string> paths;
        for (const Index* entries : {&before, &after, &plain}) {
            for (const auto& [path, entry] : *entries) {
                paths.insert(path);
            }
        }
        for (const std::string& path : paths) {
            if (chosen.count(path) != 0) {
                EXPECT_EQ(entryOf(after, path), entryOf(plain, path)) << "chosen " << path;
                continue;
            }
            const bool forced = !entryOf(before, path).empty() &&
                                std::any_of(chosen.begin(), chosen.end(), [&](const std::string& other) {
                                    return nested(path, other) && !entryOf(after, other).empty();
                                });
            EXPECT_EQ(entryOf(after, path), forced ? "" : entryOf(before, path)) << "not chosen " << path;
        }
    }

    // The files on disk: path -> content, or "link:" and the target of a
    // link. Drawers are left out (git keeps none), and so is every .git.
    Disk disk() const
    {
        Disk files;
        const fs::path top = git.repoPath();
        for (auto at = fs::recursive_directory_iterator(top); at != fs::recursive_directory_iterator(); ++at) {
            if (at->path().filename() == ".git") {
                at.disable_recursion_pending();
                continue;
            }
            const std::string path = at->path().lexically_relative(top).generic_string();
            if (at->is_symlink()) {
                files[path] = "link:" + fs::read_symlink(at->path()).string();
            } else if (at->is_regular_file()) {
                std::ifstream in(at->path(), std::ios::binary);
                files[path] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }
    static std::string fileOf(const Disk& files, const std::string& path)
    {
        const auto found = files.find(path);
        return found == files.end() ? "<none>" : found->second;
    }

    // The names an info line of the program names after its note.
    static std::set<std::string> namedIn(const std::vector<std::string>& lines, const std::string& note)
    {
        std::set<std::string> names;
        for (const std::string& line : lines) {
            if (!line.starts_with(note)) {
                continue;
            }
            std::string rest = line.substr(note.size());
            for (std::size_t comma = rest.find(", ");; comma = rest.find(", ")) {
                names.insert(rest.substr(0, comma));
                if (comma == std::string::npos) {
                    break;
                }
                rest.erase(0, comma + 2);
            }
        }
        return names;
    }

    // One case: a new state, then Discard of marked rows from either
    // group. On the twin, by what each chosen row is: a path HEAD holds is
    // restored from HEAD to the index and disk, one new in the index leaves
    // it and keeps its file, an untracked one is cleaned away when the
    // answer says so; in that order, as the program goes.
    void runDiscardCase(unsigned number, unsigned seed)
    {
        const std::string name = prepare(number, seed, true);
        const auto rows = shownRows();
        std::vector<std::size_t> fileRows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && !rows[i][0].empty() && rows[i][0] != "U") {
                fileRows.push_back(i);
            }
        }
        if (fileRows.empty()) {
            return;
        }
        const bool all = chance(25);
        std::vector<LONG> marked;
        for (const std::size_t row : fileRows) {
            if (all || chance(40)) {
                marked.push_back(static_cast<LONG>(row));
            }
        }
        if (marked.empty()) {
            marked.push_back(static_cast<LONG>(fileRows[pick(fileRows.size())]));
        }
        std::set<std::string> tracked;
        std::set<std::string> untracked;
        std::string names;
        for (const LONG row : marked) {
            const auto& shown = rows[static_cast<std::size_t>(row)];
            (shown[0] == "?" ? untracked : tracked).insert(shown[1]);
            if (!shown[1].starts_with("long/")) {
                names += " " + shown[0] + ":" + shown[1];
            }
        }
        if (const auto longOnes = std::count_if(marked.begin(), marked.end(), [&](LONG row) {
                return rows[static_cast<std::size_t>(row)][1].starts_with("long/");
            })) {
            names += " and " + std::to_string(longOnes) + " long names";
        }
        // Both kinds chosen: 1 deletes the untracked too, 2 leaves them.
        const LONG answer = !tracked.empty() && !untracked.empty() && chance(30) ? 2 : 1;
        note("Discard of" + names + ", answer " + std::to_string(answer));
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + description);

        const Index before = index();
        const Disk was = disk();
        GitEvents::instance().clear();
        events.clear();
        ASSERT_TRUE(driver.mark(list(), marked));
        driver.answerPopup(Components::ActionButton::Discard);
        driver.answerRequester(answer);
        ASSERT_TRUE(driver.click(bar().action().object()));
        const Index after = index();
        const Disk is = disk();
        std::vector<std::string> errors = GitEvents::instance().texts(EventId::LogErrorOutput);
        for (const std::string& line : events.details(EventId::LogError)) {
            errors.push_back(line);
        }
        const std::set<std::string> left = namedIn(events.details(EventId::LogInfo), LeftNote);
        std::string ran;
        for (const std::string& line : commands()) {
            ran += "\n  " + line.substr(0, 300);
        }
        SCOPED_TRACE("the program ran:" + ran);

        git.use(name + "-plain");
        std::set<std::string> inHead;
        for (const std::string& path : splitNul(git.git({"ls-tree", "-r", "-z", "--name-only", "HEAD"}))) {
            inHead.insert(path);
        }
        std::vector<std::string> restore{"--literal-pathspecs", "restore", "--source=HEAD", "--staged", "--worktree",
                                         "--"};
        std::vector<std::string> unstage{"--literal-pathspecs", "restore", "--staged", "--"};
        std::vector<std::string> clean{"--literal-pathspecs", "clean", "-q", "-f", "-d", "--"};
        for (const std::string& path : tracked) {
            (inHead.count(path) != 0 ? restore : unstage).push_back(path);
        }
        if (answer == 1) {
            clean.insert(clean.end(), untracked.begin(), untracked.end());
        }
        std::string refusal;
        for (const auto* command : {&unstage, &clean, &restore}) {
            if (command->back() == "--" || !refusal.empty()) {
                continue;
            }
            const auto run = git.gitRun(*command, "");
            if (run.code != 0) {
                refusal = (*command)[1] + ": " + run.err;
            }
        }
        const Index plain = index();
        const Disk plainDisk = disk();
        git.use(name);
        if (!refusal.empty()) {
            // git refuses the plain names: nothing untracked the user kept
            // may be lost, and the program says why it did not go on.
            ++refused;
            std::cout << "Discard property: git refused (" << description << "): " << refusal << std::endl;
            for (const auto& [path, text] : was) {
                if (before.count(path) == 0 && !(answer == 1 && untracked.count(path) != 0)) {
                    EXPECT_EQ(fileOf(is, path), text) << "untracked " << path << " lost";
                }
            }
            return;
        }
        EXPECT_EQ(errors, std::vector<std::string>());

        std::set<std::string> paths;
        for (const Index* entries : {&before, &after, &plain}) {
            for (const auto& [path, entry] : *entries) {
                paths.insert(path);
            }
        }
        for (const Disk* files : {&was, &is, &plainDisk}) {
            for (const auto& [path, text] : *files) {
                paths.insert(path);
            }
        }
        // A name is chosen exactly (the program gives git each name as
        // itself, nothing under it); an untracked drawer's row covers what
        // it holds. A path named "left in place" for untracked files in
        // the way keeps its entries and files, as every path not chosen.
        const auto chosen = [&](const std::string& path) {
            if (tracked.count(path) != 0) {
                return left.count(path) == 0;
            }
            return answer == 1 && std::any_of(untracked.begin(), untracked.end(), [&](const std::string& row) {
                       return path == row || (row.ends_with('/') && path.starts_with(row));
                   });
        };
        for (const std::string& path : paths) {
            if (chosen(path)) {
                // A file that leaves the index stays on disk, also where
                // git would write a chosen path left in place over it.
                const bool inTheWay = tracked.count(path) != 0 &&
                                      std::any_of(left.begin(), left.end(),
                                                  [&](const std::string& other) { return nested(path, other); });
                EXPECT_EQ(entryOf(after, path), entryOf(plain, path)) << "chosen " << path << " in the index";
                EXPECT_EQ(fileOf(is, path), fileOf(inTheWay ? was : plainDisk, path)) << "chosen " << path << " on disk";
                if (HasFailure()) {
                    break;
                }
                continue;
            }
            // Unless the index or the disk cannot hold it beside a chosen
            // path restored (a file where a drawer was).
            const auto forced = [&](const auto& holds) {
                return std::any_of(tracked.begin(), tracked.end(), [&](const std::string& other) {
                    return left.count(other) == 0 && nested(path, other) && holds(other);
                });
            };
            const bool forcedOut = forced([&](const std::string& other) { return !entryOf(after, other).empty(); });
            const bool forcedOff = forced([&](const std::string& other) { return is.count(other) != 0; });
            EXPECT_EQ(entryOf(after, path), forcedOut ? "" : entryOf(before, path)) << "not chosen " << path;
            EXPECT_EQ(fileOf(is, path), forcedOff ? "<none>" : fileOf(was, path)) << "not chosen " << path << " on disk";
            if (HasFailure()) {
                // The first path that differs tells; the rest repeat it.
                break;
            }
        }
    }

    static std::vector<std::string> splitNul(const std::string& text)
    {
        std::vector<std::string> parts;
        for (std::size_t from = 0, end = text.find('\0'); end != std::string::npos;
             from = end + 1, end = text.find('\0', from)) {
            parts.push_back(text.substr(from, end - from));
        }
        return parts;
    }

    const std::vector<std::string> Files{"a.txt", "b c.txt", "g*.txt", "q?.txt", "[x].txt", "fd", "e.txt"};
    std::mt19937 random;
    std::string description;
    unsigned refused = 0;
};

unsigned chooseSeed()
{
    if (const unsigned given = numberFrom("STAGE_PROPERTY_SEED", 0); given != 0) {
        return given;
    }
    const int shuffled = ::testing::UnitTest::GetInstance()->random_seed();
    return shuffled != 0 ? static_cast<unsigned>(shuffled)
                         : static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() % 99999 +
                                                 1);
}

TEST_F(StageProperty, StageAndUnstageEndAsGitGivenThePlainNames)
{
    const unsigned seed = chooseSeed();
    const unsigned cases = numberFrom("STAGE_PROPERTY_CASES", 12);
    std::cout << "Stage property: seed " << seed << ", " << cases << " cases (replay: STAGE_PROPERTY_SEED=" << seed
              << ")" << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    for (unsigned number = 0; number < cases && !HasFailure(); ++number) {
        runCase(number, seed * 7919u + number);
    }
    std::cout << "Stage property: " << refused << " of the cases refused by git given the plain names" << std::endl;
}

TEST_F(StageProperty, DiscardEndsAsGitGivenThePlainNames)
{
    const unsigned seed = chooseSeed();
    const unsigned cases = numberFrom("STAGE_PROPERTY_CASES", 12);
    std::cout << "Discard property: seed " << seed << ", " << cases << " cases (replay: STAGE_PROPERTY_SEED=" << seed
              << ")" << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    for (unsigned number = 0; number < cases && !HasFailure(); ++number) {
        runDiscardCase(number, seed * 7919u + number);
    }
    std::cout << "Discard property: " << refused << " of the cases refused by git given the plain names" << std::endl;
}

}  // namespace stage_property

