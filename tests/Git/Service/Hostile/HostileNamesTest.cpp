/*
 * Calls GitService with file, branch and remote names full of characters that mean something to a
 * shell, a pathspec or an option parser, and checks that git acts on exactly the thing named. Each
 * test starts from a new repository in which the names and their decoys are committed and pushed.
 * changed() then asks git which files differ, and entriesBelow() is compared with the listing kept
 * from SetUp to find stray files. The last test keeps the names plain for the most part and varies
 * the user's configuration and locale instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "Git/GitService.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

namespace fs = std::filesystem;

// File names that a shell, a pathspec or git's option parser would read as
// something else; each is paired with a decoy that must stay untouched.
struct NameCase {
    std::string name;
    std::string decoy;
};

// Shown in test listings and failures as the name itself, escaped.
void PrintTo(const NameCase& nameCase, std::ostream* out)
{
    *out << testing::PrintToString(nameCase.name);
}

// A decoy is what a misread name could hit: x? as a glob also matches xy, :(exclude)a as a
// pathspec selects everything but a and so b, and :/top means top at the root of the tree, while
// as a plain path it is the file top in a directory named ":". A new pair needs a decoy of that
// kind, or a misreading may go unnoticed.
const NameCase fileCases[] = {
    {"x?", "xy"},
    {"*.c", "other.c"},
    {":(exclude)a", "b"},
    {":/top", "top"},
    {"a b", "a"},
    {"q\"t", "q"},
    {"x>y", "y"},
    {"g{}h", "gh"},
    {"$HOME", "HOME"},
    {"semi;colon", "semi"},
    {"-n", "n"},
    {"--all", "all"},
    {"star*", "starry"},
    {"back\\slash", "back"},
    {"tab\there", "tab"},
    {"new\nline", "new"},
    {"*e*n", "en"},
};

// Names of the entries below a host directory, relative to it.
std::set<std::string> entriesBelow(const std::string& directory)
{
    std::set<std::string> names;
    for (auto it = fs::recursive_directory_iterator(directory); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = fs::relative(it->path(), directory).string();
        // git's own files change with nearly every command and would spoil the comparison. The
        // test is by prefix, so a name such as repo/.gitignore is left out as well.
        if (relative.rfind("repo/.git", 0) == 0 || relative.rfind("remote.git", 0) == 0 ||
            relative.rfind(".fixture-", 0) == 0) {
            // repo/.git has a slash in its relative path and is not entered. remote.git has none,
            // so the walk does go in, but its children match the same prefix and are skipped
            // there.
            if (it->is_directory() && relative.find('/') != std::string::npos) {
                it.disable_recursion_pending();
            }
            continue;
        }
        names.insert(relative);
    }
    return names;
}

class HostileNames : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        for (const auto& c : fileCases) {
            git.write(c.name, "old\n");
            git.write(c.decoy, "old\n");
        }
        git.commitAll("all names");
        git.makeBareRemote();
        git.git({"push", "-q", "-u", "origin", "main"});
        // Taken after the last step that makes files, so that only what a test leaves behind can
        // differ.
        before = entriesBelow(git.root());
        GitEvents::instance().clear();
    }

    // Names in the index that differ from HEAD, and in the tree that differ
    // from the index (-z: no quoting).
    std::set<std::string> changed(bool staged) const
    {
        // Plain diff compares the tree with the index, --cached the index with HEAD. Neither lists
        // untracked files, which the untracked test relies on.
        std::vector<std::string> arguments{"diff", "--name-only", "-z"};
        if (staged) {
            arguments.push_back("--cached");
        }
        const std::string out = git.git(arguments);
        std::set<std::string> names;
        std::size_t begin = 0;
        // -z puts a NUL after each name, the last one included, so find() has a hit in each round.
        // For "a", NUL, "b", NUL, begin goes 0, 2, 4 and the loop ends at the size.
        while (begin < out.size()) {
            const auto end = out.find('\0', begin);
            names.insert(out.substr(begin, end - begin));
            begin = end + 1;
        }
        return names;
    }

    void modifyBoth(const NameCase& c) const
    {
        git.write(c.name, "new\n");
        git.write(c.decoy, "new\n");
    }

    GitFixture git;
    Git::GitService service;
    std::set<std::string> before;
};

// Only the tests of file names need a parameter; the fixture without one serves the TEST_F tests
// below.
class HostileFileNames : public HostileNames, public testing::WithParamInterface<NameCase> {};

// The steps build on each other: add stages the one name, restore takes it out of the index but
// keeps the edit, discard brings back the old text, and a second edit gives the stash something to
// hold. The decoy stays modified throughout, so a call that reaches too far shows in changed() or
// in its content.
TEST_P(HostileFileNames, TrackedFileNamesNameExactlyThatFile)
{
    const auto repository = git.repository();
    const auto& c = GetParam();
    modifyBoth(c);

    service.add(repository, {c.name});
    EXPECT_EQ(changed(true), std::set<std::string>{c.name});
    EXPECT_EQ(changed(false), std::set<std::string>{c.decoy});

    service.restore(repository, {c.name});
    EXPECT_TRUE(changed(true).empty());
    EXPECT_EQ(changed(false), (std::set<std::string>{c.name, c.decoy}));

    service.discard(repository, {c.name});
    EXPECT_EQ(git.read(c.name), "old\n");
    EXPECT_EQ(changed(false), std::set<std::string>{c.decoy});

    modifyBoth(c);
    service.stash(repository, {c.name}, "stash of " + c.name);
    EXPECT_EQ(git.read(c.name), "old\n");
    EXPECT_EQ(git.read(c.decoy), "new\n");
    EXPECT_EQ(service.getStashSummary(repository, "stash@{0}").files, std::vector<std::string>{c.name});
    // git keeps a stash's subject on one line.
    std::string subject = "On main: stash of " + c.name;
    // For the name with a line break the expected subject is "On main: stash of new line"; a tab
    // becomes a blank in the same way.
    std::replace(subject.begin(), subject.end(), '\n', ' ');
    std::replace(subject.begin(), subject.end(), '\t', ' ');
    EXPECT_EQ(service.getStashList(repository).at(0).message, subject);
    service.stashPop(repository);
    EXPECT_EQ(git.read(c.name), "new\n");

    EXPECT_EQ(entriesBelow(git.root()), before);
}

TEST_P(HostileFileNames, UntrackedFileNamesNameExactlyThatFile)
{
    const auto repository = git.repository();
    // The prefix gives names that HEAD does not hold. Globs still match their decoy ("new x?" and
    // "new xy"), while a dash or colon no longer stands first.
    const std::string name = "new " + GetParam().name;
    const std::string decoy = "new " + GetParam().decoy;
    git.write(name, "n\n");
    git.write(decoy, "n\n");

    service.add(repository, {name});
    EXPECT_EQ(changed(true), std::set<std::string>{name});
    // HEAD has no such file, so unstaging makes it untracked again.
    service.restore(repository, {name});
    EXPECT_TRUE(changed(true).empty());

    service.stashWithUntracked(repository, {name}, "");
    EXPECT_FALSE(git.exists(name));
    EXPECT_TRUE(git.exists(decoy));
    EXPECT_EQ(service.getStashSummary(repository, "stash@{0}").files, std::vector<std::string>{name});
    service.stashPop(repository);
    EXPECT_TRUE(git.exists(name));
    EXPECT_TRUE(changed(true).empty());
}

TEST_P(HostileFileNames, TrackedFileNamesCanBeDiffedAndPreviewed)
{
    const auto repository = git.repository();
    const auto& c = GetParam();
    const std::string committed = git.git({"rev-parse", "HEAD:" + c.name}).substr(0, 40);
    modifyBoth(c);

    auto diff = service.getDiff(repository, c.name, 0, false, false, "");
    EXPECT_FALSE(diff.invalid);
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+new"), diff.lines.end());
    // One header means one file in the diff; a name read as a glob would bring in the decoy's as
    // well.
    EXPECT_EQ(std::count_if(diff.lines.begin(), diff.lines.end(),
                            [](std::string_view line) { return line.starts_with("diff --git "); }),
              1);
    service.add(repository, {c.name});
    diff = service.getDiff(repository, c.name, 3, true, true, "HEAD");
    EXPECT_FALSE(diff.invalid);

    EXPECT_EQ(service.lsTreeHead(repository, c.name), committed);
    const std::string staged = service.lsFileStage(repository, c.name);
    EXPECT_EQ(staged.size(), 40u);
    EXPECT_NE(staged, committed);
    // Without a revision the staged content is written, with "HEAD" the committed one. Both files
    // land beside the repository, hence the "../" when reading them back.
    service.catFile(repository, c.name, git.platformPath("staged.blob"));
    EXPECT_EQ(git.read("../staged.blob"), "new\n");
    service.catFile(repository, c.name, git.platformPath("head.blob"), "HEAD");
    EXPECT_EQ(git.read("../head.blob"), "old\n");

    const std::string commit = git.commitAll("changed");
    const auto files = service.getDiffTree(repository, commit);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ((std::set<std::string>{files[0].file, files[1].file}), (std::set<std::string>{c.name, c.decoy}));
    diff = service.getDiffTree(repository, c.name, commit, false);
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+new"), diff.lines.end());
    EXPECT_EQ(std::count_if(diff.lines.begin(), diff.lines.end(),
                            [](std::string_view line) { return line.starts_with("diff --git "); }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileFileNames, testing::ValuesIn(fileCases),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             // The names themselves will not do here: googletest takes only
                             // letters, digits and underscores in a test name.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(HostileNames, BranchNames)
{
    const auto repository = git.repository();
    for (const std::string name : {"x>y", "q\"t", "g{}h", "a$b;c", "p(1)"}) {
        SCOPED_TRACE(name);
        service.createBranch(repository, name);
        EXPECT_EQ(service.getCurrentBranch(repository), name);

        service.renameBranch(repository, name + "2");
        EXPECT_EQ(service.getCurrentBranch(repository), name + "2");

        service.publishBranch(repository, "origin", name + "2");
        EXPECT_TRUE(service.isBranchRemote(repository, "origin", name + "2"));
        EXPECT_EQ(service.getCurrentRemoteBranchName(repository), "origin/" + name + "2");

        // git does not delete the branch that is checked out, so main is checked out again before
        // each deletion in this loop.
        service.switchBranch(repository, Git::Branch("main", true, false));
        service.createBranchFrom(repository, name + "3", name + "2");
        EXPECT_EQ(service.getCurrentBranch(repository), name + "3");
        service.switchBranch(repository, Git::Branch("main", true, false));
        // This branch has no commit that main lacks, so it can go without the last argument being
        // true; side in the last test is the opposite case.
        EXPECT_EQ(service.deleteBranch(repository, name + "3", false), Git::ErrorCode::None);

        // With the local branch gone, switching to the remote one has to create it anew, under its
        // name without "origin/".
        git.git({"branch", "-D", name + "2"});
        service.switchBranch(repository, Git::Branch("origin/" + name + "2", false, true));
        EXPECT_EQ(service.getCurrentBranch(repository), name + "2");
        service.switchBranch(repository, Git::Branch("main", true, false));
        EXPECT_EQ(service.deleteBranch(repository, name + "2", true), Git::ErrorCode::None);
    }
    EXPECT_EQ(entriesBelow(git.root()), before);
}

TEST_F(HostileNames, RemoteNamesAndAddresses)
{
    const auto repository = git.repository();
    const std::string address = git.root() + "/remote.git";
    git.git({"remote", "add", "r>x", address});
    EXPECT_EQ(service.getCurrentRemoteUrl(repository, "r>x").url, address);
    EXPECT_EQ(service.getRemoteUrl(repository, "r>x").url, address);
    // Nothing was fetched from this remote, so there is no local tracking branch that could give
    // the answer.
    EXPECT_TRUE(service.isBranchRemote(repository, "r>x", "main"));
    EXPECT_EQ(entriesBelow(git.root()), before);
}

// The user's configuration and locale must not change what the parsers see.
TEST_F(HostileNames, UserConfigurationAndLocaleChangeNothing)
{
    const auto repository = git.repository();
    git.git({"checkout", "-q", "-b", "side"});
    git.commitFiles({{"side.txt", "s\n"}}, "side");
    git.git({"checkout", "-q", "main"});
    git.git({"remote", "add", "second", git.root() + "/remote.git"});
    git.write("x?", "stashed\n");
    git.git({"stash", "push", "-q", "-m", "kept"});

    // Set only after the repository is prepared. Each of the display settings could alter text the
    // service reads, such as colour codes, columns, missing a/ and b/ prefixes or another order.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"color.ui", "always"},
             {"column.ui", "always"},
             {"log.showSignature", "true"},
             {"stash.showPatch", "true"},
             {"diff.noprefix", "true"},
             {"diff.external", "echo EXTERNAL"},
             {"core.quotePath", "true"},
             {"branch.sort", "refname"},
             {"init.defaultBranch", "main"}}) {
        git.setGlobalConfig(key, value);
    }
    EnvironmentScope locale;
    locale.set("LANGUAGE", "de");
    locale.set("LANG", "de_DE.UTF-8");

    const auto branches = service.getBranches(repository, Git::BranchListMode::All, false);
    ASSERT_EQ(branches.size(), 3u);
    EXPECT_EQ(branches[0].name, "main");
    EXPECT_TRUE(branches[0].current);
    EXPECT_EQ(branches[1].name, "side");
    EXPECT_EQ(branches[2].name, "origin/main");

    const auto stashes = service.getStashList(repository);
    ASSERT_EQ(stashes.size(), 1u);
    EXPECT_EQ(stashes[0].message, "On main: kept");
    const auto summary = service.getStashSummary(repository, "stash@{0}");
    EXPECT_EQ(summary.files, std::vector<std::string>{"x?"});
    // The file went from one line, "old", to another, "stashed": one line in and one out.
    EXPECT_EQ(summary.summary, "1 file changed, 1 insertion(+), 1 deletion(-)");
    const auto patch = service.getStash(repository, "stash@{0}");
    EXPECT_EQ(patch.text.find("EXTERNAL"), std::string::npos);
    EXPECT_NE(patch.text.find("diff --git a/x? b/x?"), std::string::npos);
    EXPECT_EQ(patch.text.find('\x1b'), std::string::npos);

    const auto remotes = service.getAllRemote(repository);
    // Two remotes give four entries, two in a row for each, so second starts at index 2.
    ASSERT_EQ(remotes.size(), 4u);
    EXPECT_EQ(remotes[0].name, "origin");
    EXPECT_EQ(remotes[2].name, "second");
    EXPECT_EQ(service.getDefaultRemoteName(repository), "origin");

    // side has a commit that main lacks.
    EXPECT_EQ(service.deleteBranch(repository, "side", false), Git::ErrorCode::NotFullyMerged);

    git.write("a b", "changed\n");
    service.add(repository, {"a b"});
    EXPECT_TRUE(service.commit(repository, "under a hostile configuration"));

    EXPECT_TRUE(service.init(git.platformPath("fresh"), git.platformPath("")));
    const auto commands = service.helpAll();
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(commands[0].group);
    EXPECT_EQ(commands[0].description, "");
}

}  // namespace
