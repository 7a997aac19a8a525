#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../ChangesFixture.hpp"

// Stage and Unstage on random repository states, rows marked as a person
// marks them, against git given the plain names on a twin of the state:
// - every chosen path ends with git's index entries for it;
// - every other path keeps its entries, unless the index cannot hold them
//   beside a chosen path's new entry (a file where a drawer was);
// - no error line.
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

    // One case: a new state on a copy of the base, then Stage or Unstage
    // of marked rows.
    void runCase(unsigned number, unsigned seed)
    {
        const std::string name = "case" + std::to_string(number);
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        git.use("repo");
        fs::copy(git.repoPath(), git.hostPath(name), options);
        fs::copy(git.repoPath(), git.hostPath(name + "-plain"), options);
        for (const std::string& repository : {name + "-plain", name}) {
            git.use(repository);
            makeState(seed);
        }
        makeCurrent();
        refresh();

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

    const std::vector<std::string> Files{"a.txt", "b c.txt", "g*.txt", "q?.txt", "[x].txt", "fd", "e.txt"};
    std::mt19937 random;
    std::string description;
    unsigned refused = 0;
};

TEST_F(StageProperty, StageAndUnstageEndAsGitGivenThePlainNames)
{
    unsigned seed = numberFrom("STAGE_PROPERTY_SEED", 0);
    if (seed == 0) {
        const int shuffled = ::testing::UnitTest::GetInstance()->random_seed();
        seed = shuffled != 0 ? static_cast<unsigned>(shuffled)
                             : static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() %
                                                     99999 + 1);
    }
    const unsigned cases = numberFrom("STAGE_PROPERTY_CASES", 12);
    std::cout << "Stage property: seed " << seed << ", " << cases << " cases (replay: STAGE_PROPERTY_SEED=" << seed
              << ")" << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    for (unsigned number = 0; number < cases && !HasFailure(); ++number) {
        runCase(number, seed * 7919u + number);
    }
    std::cout << "Stage property: " << refused << " of the cases refused by git given the plain names" << std::endl;
}

}  // namespace stage_property
