/*
 * Runs real git in repositories made for each test and checks what the git service returns: diffs
 * in line and word form, lists of changed files, object ids and file versions written out. Three
 * tests stand alone; the others share the Diffs fixture, whose two commits supply the history they
 * work on. Many checks read the log in GitEvents, a single instance shared by all tests, to see
 * which commands ran and in what order. A test that counts events or compares the whole log must
 * therefore clear it just before the call in question. The expected command lines are compared to
 * the letter, blanks included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/DiffTreeParser.hpp"
#include "Git/Parsers/ListingField.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using Git::Parsers::DiffTreeParser;

// Eight lines go in and seven entries come out, as the bare "M" gives none. The score after R or C
// is dropped, so "R100" becomes "R", and of the two paths only the new one is kept. Quoted names
// are unescaped: \303\251 becomes the two bytes of "é". After a tab, blanks around a name belong
// to it; in the line without a tab the trailing blank goes.
TEST(DiffTreeParser, Lines)
{
    const std::string output =
        "M\tplain.txt\n"
        "A\t\"q\\\"t \\303\\251\"\n"
        "D\t lead and trail \n"
        "R100\told name\tnew name\n"
        "C075\t\"o\\tld\"\t\"co\\\\py\"\n"
        "M\tx\n"   // a one-letter name
        "M\n"      // too short: skipped
        "Mfree text \n";
    const auto files = DiffTreeParser::parse(output, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"plain.txt", "M"}, {"q\"t \xc3\xa9", "A"}, {" lead and trail ", "D"},
        {"new name", "R"},  {"co\\py", "C"},        {"x", "M"},
        {"free text", "M"},
    };
    // Must stop the test on a mismatch, since the loop indexes files up to the expected size.
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(files[i].file, expected[i].first) << i;
        EXPECT_EQ(files[i].statusText, expected[i].second) << i;
    }
}

// The second commit changes a.txt, deletes gone.txt and adds new.txt, while "b c.txt" stays as it
// was, so one history offers the statuses M, D and A and an untouched path.
class Diffs : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        first = git.commitFiles({{"a.txt", lines(1, 20)}, {"b c.txt", "blank name\n"}, {"gone.txt", "g\n"}},
                                "first");
        git.remove("gone.txt");
        git.write("a.txt", replace(lines(1, 20), "10\n", "ten\n"));
        git.write("new.txt", "n\n");
        second = git.commitAll("second");
        // The commands that built the history must not count among those a test examines.
        GitEvents::instance().clear();
    }

    // Both ends are included: lines(1, 3) gives "1\n2\n3\n". A start above the end gives an empty
    // text.
    static std::string lines(int from, int to)
    {
        std::string text;
        for (int i = from; i <= to; ++i) {
            text += std::to_string(i) + "\n";
        }
        return text;
    }
    static std::string replace(std::string text, const std::string& what, const std::string& with)
    {
        text.replace(text.find(what), what.size(), with);
        return text;
    }
    // Needs at least one logged command, because back() on an empty vector is undefined. For a
    // word diff with hunks this is the line form's command, which is logged after the word diff's.
    std::string lastCommand() const { return GitEvents::instance().texts(EventId::LogCommand).back(); }

    GitFixture git;
    Git::GitService service;
    // Ids of the two commits, used as revisions and inside expected command lines.
    std::string first;
    std::string second;
};

// A context of 0 leaves out --unified altogether instead of asking for zero lines. An empty option
// still keeps its place, which is why two blanks follow "diff" in those lines.
TEST_F(Diffs, CommandLineOptions)
{
    // The change stays unstaged, so the staged cases have no hunks.
    git.write("a.txt", replace(lines(1, 20), "5\n", "five\n"));
    struct Case {
        unsigned long context;
        bool word;
        bool staged;
        const char* option;
        const char* line;
    };
    const Case cases[] = {
        {0, false, false, "", "git --no-pager diff  -- \"a.txt\""},
        {3, false, false, "HEAD", "git --no-pager diff HEAD --unified=3 -- \"a.txt\""},
        {1, true, false, "", "git --no-pager diff  --word-diff=porcelain --word-diff-regex=. --unified=1 -- \"a.txt\""},
        {0, false, true, "", "git --no-pager diff  --staged -- \"a.txt\""},
        {2, true, true, "HEAD", "git --no-pager diff HEAD --word-diff=porcelain --word-diff-regex=. --unified=2 --staged -- \"a.txt\""},
    };
    for (const auto& c : cases) {
        GitEvents::instance().clear();
        const auto diff = service.getDiff(git.repository(), "a.txt", c.context, c.word, c.staged, c.option);
        const auto commands = GitEvents::instance().texts(EventId::LogCommand);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front(), c.line);
        // A word diff with hunks (not the staged one: nothing is staged)
        // brings its line form along: the same line without the word option.
        const bool hunks = c.word && !c.staged;
        EXPECT_EQ(commands.size(), hunks ? 2u : 1u);
        if (hunks) {
            // The text removed includes the blank before the option. In the case with an empty
            // option, "diff  --word-diff=porcelain --word-diff-regex=. --unified=1" thus becomes
            // "diff  --unified=1", with both blanks kept as getDiff writes them.
            EXPECT_EQ(commands.back(), replace(c.line, " --word-diff=porcelain --word-diff-regex=.", ""));
            EXPECT_NE(std::find(diff.lineForm.lines.begin(), diff.lineForm.lines.end(), "+five"),
                      diff.lineForm.lines.end());
        }
        EXPECT_EQ(diff.lineForm.text.empty(), !hunks);
    }
}

// A word diff's line form is made by git at the same time as the word
// diff. A git first on PATH holds each word diff until the line form's git
// has started (at most a few seconds) and notes whether it came.
// A row's diff is that path's alone: the staged deletion of the file "f"
// shows without the new files of the drawer "f/" staged beside it, in line
// and word form, and each of those shows its own.
TEST_F(Diffs, ARowsDiffIsThatPathsAlone)
{
    // The file is empty so that its deletion has a header but no hunk, which headerOnly below
    // depends on.
    git.commitFiles({{"f", ""}}, "empty file");
    // Takes "f" out of the index and the working tree; while the file is there, no directory of
    // that name can be made for "f/inner".
    git.git({"rm", "-q", "f"});
    git.write("f/inner", "inner new\n");
    git.git({"add", "--", "f/inner"});
    const auto repository = git.repository();
    for (const bool words : {false, true}) {
        SCOPED_TRACE(words);
        const Git::Diff deleted = service.getDiff(repository, "f", 3, words, true, "HEAD");
        EXPECT_FALSE(deleted.invalid);
        EXPECT_TRUE(deleted.headerOnly);
        EXPECT_EQ(deleted.text.find("inner"), std::string::npos) << deleted.text;
        // rfind with position 0 can match only at the start, so comparing it with 0 tests for a
        // prefix.
        EXPECT_EQ(deleted.text.rfind("diff --git a/f b/f\ndeleted file mode 100644\n", 0), 0u) << deleted.text;
        // The last command is the word diff itself even in word form: a diff without hunks brings
        // no line form along, so nothing is logged after it.
        EXPECT_EQ(lastCommand(), "git --no-pager diff HEAD " + std::string(words ? Git::Command::wordDiffOption + " " : "") +
                                     "--unified=3 --staged -- \"f\"");
        const Git::Diff added = service.getDiff(repository, "f/inner", 3, words, true, "HEAD");
        EXPECT_EQ(added.text.rfind("diff --git a/f/inner b/f/inner\nnew file mode 100644\n", 0), 0u) << added.text;
    }
    // And so in the history: the commit's diff of "f" is that of "f".
    const std::string commit = git.commitAll("drawer");
    // This commit holds both the deletion of "f" and the new "f/inner", so a path taken as a
    // directory prefix would bring the inner file in.
    const Git::Diff committed = service.getDiffTree(repository, "f", commit, false);
    EXPECT_EQ(committed.text.find("inner"), std::string::npos) << committed.text;
    EXPECT_FALSE(committed.invalid);
}

TEST_F(Diffs, AWordDiffsLineFormRunsBesideIt)
{
    git.write("a.txt", replace(lines(1, 20), "5\n", "five\n"));
    TemporaryDirectory stubs;
    // PATH has to be set, since a std::string cannot be built from a null pointer.
    const std::string path = std::getenv("PATH");
    const std::string started = stubs.file("line-form-started");
    const std::string seen = stubs.file("seen");
    // The word diff's branch waits for the marker file for up to 100 rounds of 0.05 seconds, about
    // five seconds, and any other diff creates it. Run one after the other, the word diff would
    // time out and note "after". The word branch must come first, as its command also contains "
    // diff " and the shell takes the first pattern that matches. The last line puts the old PATH
    // back for exec, or the script would find itself again.
    stubs.write("git", "#!/bin/sh\n"
                       "case \" $* \" in\n"
                       "*' --word-diff=porcelain '*)\n"
                       "  n=0; while [ ! -e '" + started + "' ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n+1)); done\n"
                       "  if [ -e '" + started + "' ]; then echo beside >> '" + seen + "'; else echo after >> '" + seen +
                       "'; fi ;;\n"
                       "*' diff '*|*' diff-tree '*) touch '" + started + "' ;;\n"
                       "esac\n"
                       "PATH='" + path + "' exec git \"$@\"\n");
    // Without the execute bit the search along PATH would pass over the script and run the real
    // git.
    std::filesystem::permissions(stubs.file("git"), std::filesystem::perms::owner_all);
    EnvironmentScope environment;
    environment.set("PATH", stubs.path() + ":" + path);

    const auto diff = service.getDiff(git.repository(), "a.txt", 3, true, false, "HEAD");
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+five"), diff.lines.end());
    EXPECT_NE(std::find(diff.lineForm.lines.begin(), diff.lineForm.lines.end(), "+five"), diff.lineForm.lines.end());
    EXPECT_EQ(stubs.read("seen"), "beside\n");
    // A marker left over from the first diff would make the second one note "beside" without
    // having waited for anything.
    std::filesystem::remove(started);
    const auto tree = service.getDiffTree(git.repository(), "a.txt", second, true);
    EXPECT_NE(std::find(tree.lineForm.lines.begin(), tree.lineForm.lines.end(), "+ten"), tree.lineForm.lines.end());
    // Two lines, because the script appends its note: one from getDiff and one from getDiffTree.
    EXPECT_EQ(stubs.read("seen"), "beside\nbeside\n");
}

TEST_F(Diffs, UnstagedAndStagedInLineAndWordMode)
{
    git.write("a.txt", replace(lines(1, 20), "5\n", "five\n"));
    auto diff = service.getDiff(git.repository(), "a.txt", 1, false, false, "");
    EXPECT_FALSE(diff.invalid);
    EXPECT_FALSE(diff.headerOnly);
    EXPECT_EQ(diff.file, "a.txt");
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "@@ -4,3 +4,3 @@"), diff.lines.end());
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+five"), diff.lines.end());
    // Nothing is staged yet, so the same change must not appear on the staged side.
    EXPECT_TRUE(service.getDiff(git.repository(), "a.txt", 0, false, true, "").lines.empty());

    // Staging moves the change from one side to the other: from here the staged diff shows it and
    // the unstaged one is empty.
    git.git({"add", "a.txt"});
    diff = service.getDiff(git.repository(), "a.txt", 0, true, true, "");
    EXPECT_TRUE(diff.wordDiff);
    EXPECT_FALSE(diff.invalid);
    // Porcelain form: removed and added runs on lines of their own, "~"
    // for the line breaks.
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "-5"), diff.lines.end());
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+five"), diff.lines.end());
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "~"), diff.lines.end());
    EXPECT_TRUE(service.getDiff(git.repository(), "a.txt", 0, false, false, "").lines.empty());
    // Against a revision.
    EXPECT_FALSE(service.getDiff(git.repository(), "a.txt", 0, false, false, first).lines.empty());
}

// Reads the length of each character from its first byte and then checks that the following bytes
// have the form 10xxxxxx. For "ú", C3 BA, C3 shifted right by 5 is 6, so the length is 2, and BA
// masked with C0 is 80. Either half alone fails: C3 runs past the end and BA is no first byte. An
// empty text passes.
bool isUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Both checks have to precede the inner loop: a length of 0 would never move i forward,
        // and a character cut off at the end would make text[i + k] read beyond the text.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The character-wise word diff works on characters, not bytes: a change
// inside "número" or "très" gives whole characters in every fragment, as
// git's own word diff in a UTF-8 locale does.
TEST_F(Diffs, WordDiffKeepsCharactersWhole)
{
    git.commitFiles({{"fr.txt", "el n\xc3\xbamero uno\nc'est tr\xc3\xa8s bien\n"}}, "accents");
    // Each new letter shares its first byte with the old one: C3 BA becomes C3 B9, and C3 A8
    // becomes C3 A9. A diff by bytes would report only the second byte, which is not valid text by
    // itself.
    git.write("fr.txt", "el n\xc3\xb9mero uno\nc'est tr\xc3\xa9s bien\n");
    const auto diff = service.getDiff(git.repository(), "fr.txt", 0, true, false, "");
    ASSERT_FALSE(diff.lines.empty());
    for (const auto& line : diff.lines) {
        EXPECT_TRUE(isUtf8(std::string(line))) << testing::PrintToString(line);
    }
    for (const char* fragment : {"-\xc3\xba", "+\xc3\xb9", "-\xc3\xa8", "+\xc3\xa9"}) {
        EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), fragment), diff.lines.end()) << fragment;
    }

    // Declared outside the block so that the result is still there for the comparison once the
    // locale setting has gone out of scope.
    GitFixture::Run own;
    {
        EnvironmentScope locale;
        // LC_ALL outranks LANG and the other LC_ variables. In a UTF-8 locale the "." of the word
        // regex matches a whole character.
        locale.set("LC_ALL", "C.UTF-8");
        // No --unified here, to match the context of 0 passed to getDiff; the two outputs are
        // compared byte for byte.
        own = git.gitRun({"diff", "--word-diff=porcelain", "--word-diff-regex=.", "--", "fr.txt"});
    }
    EXPECT_EQ(diff.text, own.out);
}

TEST_F(Diffs, AwkwardFileNames)
{
    // These names would mean something else to git or a shell: a quote, wildcards, pathspec magic,
    // an option, a command substitution. Files from earlier rounds keep their unstaged change, so
    // ":(exclude)a" read as magic would bring them all in, and the count of headers would exceed
    // one.
    for (const std::string name : {"b c.txt", "q\"t.txt", "x?", "*.c", ":(exclude)a", "-n", "$(id)"}) {
        git.write(name, "before\n");
        git.git({"add", "--", name});
        git.write(name, "after\n");
        const auto diff = service.getDiff(git.repository(), name, 0, false, false, "");
        EXPECT_FALSE(diff.invalid) << name;
        EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+after"), diff.lines.end()) << name;
        // Exactly that one file.
        EXPECT_EQ(std::count_if(diff.lines.begin(), diff.lines.end(),
                                [](std::string_view line) { return line.starts_with("diff --git "); }),
                  1)
            << name;
    }
}

TEST_F(Diffs, FailedDiffIsEmptyAndRevisionOptionIsRefused)
{
    auto diff = service.getDiff(git.repository(), "a.txt", 0, false, false, "no-such-revision");
    EXPECT_TRUE(diff.lines.empty());
    EXPECT_TRUE(diff.invalid);

    GitEvents::instance().clear();
    // A revision that looks like an option would have git write its output to the file "leak". The
    // one logged event is an error and no command, so the request is turned down before git
    // starts.
    diff = service.getDiff(git.repository(), "a.txt", 0, false, false, "--output=leak");
    EXPECT_TRUE(diff.lines.empty());
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogErrorOutput});
    EXPECT_FALSE(git.exists("leak"));
}

TEST(DiffsWithoutCommits, HeadFallsBackToTheEmptyTree)
{
    // The empty tree has a different id under each hash, so the fallback must work in both kinds
    // of repository.
    for (const char* format : {"sha1", "sha256"}) {
        SCOPED_TRACE(format);
        GitFixture git;
        git.init();
        // The sha256 round creates a second repository and moves the fixture to it; the one from
        // init() is then left aside.
        if (std::string(format) == "sha256") {
            git.git({"init", "-q", "--object-format=sha256", git.hostPath("sha")});
            git.use("sha");
        }
        git.write("a.txt", "staged\n");
        git.git({"add", "a.txt"});
        git.write("a.txt", "staged\nchanged\n");
        const Git::GitService service;
        GitEvents::instance().clear();

        // Compares the index with the empty tree: the staged line shows as added, and "changed",
        // which exists only in the working tree, must not appear.
        const auto staged = service.getDiff(git.repository(), "a.txt", 3, false, true, "HEAD");
        EXPECT_FALSE(staged.invalid);
        EXPECT_NE(staged.text.find("+staged\n"), std::string::npos) << staged.text;
        EXPECT_EQ(staged.text.find("changed"), std::string::npos);

        // Compares the working tree with the empty tree, so the line that was never staged is
        // added too.
        const auto unstaged = service.getDiff(git.repository(), "a.txt", 3, false, false, "HEAD");
        EXPECT_FALSE(unstaged.invalid);
        EXPECT_NE(unstaged.text.find("+changed\n"), std::string::npos) << unstaged.text;

        // git's expected refusal of HEAD is not shown, only the diffs that
        // worked (against the empty tree).
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogErrorOutput).empty());
        EXPECT_TRUE(GitEvents::instance().texts(EventId::LogFatal).empty());
        for (const auto& line : GitEvents::instance().texts(EventId::LogCommand)) {
            EXPECT_EQ(line.find("diff HEAD"), std::string::npos) << line;
        }
        EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).back().rfind("git --no-pager diff ", 0), 0u);

        // Another revision is not replaced.
        EXPECT_TRUE(service.getDiff(git.repository(), "a.txt", 3, false, false, "main").invalid);
    }
}

// The line form's text is fed as git writes it; the sink is marked taken
// only where the diff returned is that very text: not for a word diff, a
// failed one or one that the empty tree stands in for.
TEST_F(Diffs, TheLineFormIsFedAsItComes)
{
    // Each call brings the text so far and not just the new piece, so last is overwritten, never
    // appended to. The address kept in at is only compared, never read through.
    class Fed : public Git::DiffSink {
    public:
        void arrived(const std::string& text) override
        {
            last = text;
            at = text.data();
            ++count;
        }
        std::string last;
        const char* at = nullptr;
        int count = 0;
    };
    // At this size the text lies on the heap, beyond any small-string buffer, so moving the string
    // keeps its address. A short text would change address even when moved.
    git.write("a.txt", lines(1, 5000));
    Fed fed;
    const auto diff = service.getDiffFeeding(git.repository(), "a.txt", 3, false, false, "HEAD", fed);
    EXPECT_TRUE(fed.wasTaken());
    EXPECT_GT(fed.count, 0);
    EXPECT_EQ(fed.last, diff.text);
    // Equal addresses show that the returned diff holds the very buffer the sink was fed from;
    // EXPECT_EQ on const char* compares the pointers and not the characters.
    EXPECT_EQ(fed.at, diff.text.data());
    EXPECT_FALSE(diff.invalid);
    EXPECT_EQ(diff.text, service.getDiff(git.repository(), "a.txt", 3, false, false, "HEAD").text);

    // This sink offers no feed for a line form, so a word diff passes it by: it gets no call at
    // all, yet the diff itself is valid.
    Fed words;
    EXPECT_FALSE(service.getDiffFeeding(git.repository(), "a.txt", 3, true, false, "HEAD", words).invalid);
    EXPECT_FALSE(words.wasTaken());
    EXPECT_EQ(words.count, 0);

    Fed failed;
    EXPECT_TRUE(service.getDiffFeeding(git.repository(), "a.txt", 3, false, false, "no-such", failed).invalid);
    EXPECT_FALSE(failed.wasTaken());

    // Without a commit HEAD cannot be resolved and the empty tree steps in. The caller gets the
    // full diff but must take it from the return value, as the sink is not marked taken.
    GitFixture empty;
    empty.init();
    empty.write("n.txt", "new\n");
    empty.git({"add", "n.txt"});
    Fed fallback;
    const auto added = service.getDiffFeeding(empty.repository(), "n.txt", 3, false, true, "HEAD", fallback);
    EXPECT_NE(added.text.find("+new\n"), std::string::npos);
    EXPECT_FALSE(fallback.wasTaken());
}

// A sink that takes a word diff's line form is fed it to its end, then the
// words as git writes them; it is marked taken only where the diff returned
// is the words fed, and the commands run and shown are those of getDiff.
TEST_F(Diffs, TheWordFormIsFedAsItComes)
{
    struct Feeds {
        std::vector<std::string> texts;
        std::vector<const char*> at;
    };
    class Fed : public Git::DiffSink {
    public:
        // Both sinks write into the caller's vector, which must outlive them: arrivals of words
        // are marked 'w' and those of the line form 'l', so one sequence shows how they
        // interleave.
        explicit Fed(std::vector<char>& order) : order(order), lines(order, 'l') {}
        void arrived(const std::string& text) override
        {
            order.push_back('w');
            words.texts.push_back(text);
            words.at.push_back(text.data());
        }
        // Handing back a sink here is what asks for the line form. It points to a member, so it is
        // valid as long as this object is.
        AOS::Dos::OutputSink* lineFormFeed() override { return &lines; }

        class Lines : public AOS::Dos::OutputSink {
        public:
            Lines(std::vector<char>& order, char mark) : order(order), mark(mark) {}
            void arrived(const std::string& text) override
            {
                order.push_back(mark);
                feeds.texts.push_back(text);
            }
            std::vector<char>& order;
            char mark;
            Feeds feeds;
        };
        std::vector<char>& order;
        Feeds words;
        Lines lines;
    };
    git.write("a.txt", lines(1, 5000));
    GitEvents::instance().clear();
    // The unfed run is the yardstick: its commands and texts are what the fed run must reproduce.
    const auto plain = service.getDiff(git.repository(), "a.txt", 3, true, false, "HEAD");
    const auto commands = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_EQ(commands.size(), 2u);

    std::vector<char> order;
    Fed fed(order);
    GitEvents::instance().clear();
    const auto diff = service.getDiffFeeding(git.repository(), "a.txt", 3, true, false, "HEAD", fed);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand), commands);
    EXPECT_TRUE(fed.wasTaken());
    EXPECT_EQ(diff.text, plain.text);
    EXPECT_EQ(diff.lineForm.text, plain.lineForm.text);
    // Neither list may be empty: back() below would be undefined, and a sequence with only one
    // kind of mark would pass the order check without proving anything.
    ASSERT_FALSE(fed.words.texts.empty());
    ASSERT_FALSE(fed.lines.feeds.texts.empty());
    EXPECT_EQ(fed.words.texts.back(), diff.text);
    EXPECT_EQ(fed.words.at.back(), diff.text.data());
    EXPECT_EQ(fed.lines.feeds.texts.back(), diff.lineForm.text);
    // The whole line form before the first words.
    EXPECT_TRUE(std::is_partitioned(order.begin(), order.end(), [](char c) { return c == 'l'; }));

    std::vector<char> failedOrder;
    Fed failed(failedOrder);
    EXPECT_TRUE(service.getDiffFeeding(git.repository(), "a.txt", 3, true, false, "no-such", failed).invalid);
    EXPECT_FALSE(failed.wasTaken());

    GitFixture empty;
    empty.init();
    empty.write("n.txt", "new\n");
    empty.git({"add", "n.txt"});
    std::vector<char> fallbackOrder;
    Fed fallback(fallbackOrder);
    const auto added = service.getDiffFeeding(empty.repository(), "n.txt", 3, true, true, "HEAD", fallback);
    EXPECT_NE(added.text.find("+new"), std::string::npos);
    EXPECT_FALSE(fallback.wasTaken());
}

TEST_F(Diffs, HeadInARepositoryWithCommitsRunsOneCommand)
{
    git.write("a.txt", "changed\n");
    GitEvents::instance().clear();
    // A single logged command means that the existence of HEAD is not looked up by a command of
    // its own first.
    service.getDiff(git.repository(), "a.txt", 3, false, false, "HEAD");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              std::vector<std::string>{"git --no-pager diff HEAD --unified=3 -- \"a.txt\""});
}

// A staged rename or copy names both its paths, so that git shows the
// rename and only what changed (as git diff --cached -M); a staged new file
// that is neither keeps its own diff.
TEST_F(Diffs, AStagedRenameOrCopyNamesBothPaths)
{
    git.git({"mv", "a.txt", "moved a.txt"});
    // The old file has 52 bytes and "21\n" adds 3, so git finds 52 of 55 bytes in common, the 94%
    // expected below.
    git.write("moved a.txt", git.read("moved a.txt") + "21\n");
    git.git({"mv", "b c.txt", "b d.txt"});
    // A copy is found from a source with changes of its own.
    git.write("copy.txt", git.read("new.txt"));
    git.write("new.txt", "n\nn2\n");
    // With this setting git status reports copy.txt as C; by default it looks for renames only and
    // would call it A.
    git.git({"config", "status.renames", "copies"});
    git.write("fresh.txt", "f\n");
    git.git({"add", "-A"});
    // Confirms that git sees the staged state as intended before the service is asked, so a
    // failure here points to the setup and not to the diffs.
    ASSERT_EQ(git.git({"status", "--porcelain"}), "R  \"b c.txt\" -> \"b d.txt\"\nC  new.txt -> copy.txt\n"
                                                  "A  fresh.txt\nR  a.txt -> \"moved a.txt\"\nM  new.txt\n");

    struct Case {
        const char* file;
        bool word;
        std::vector<std::string> lines;  // the whole diff, or its first lines
        std::string command;
        std::string lineFormCommand = {};  // run after it, for a word diff
    };
    // In the pairs the old path comes before the new one. A rename adds -M and a copy -C -C, while
    // the plain new file gets neither option and is named alone.
    const Case cases[] = {
        {"moved a.txt",
         false,
         {"diff --git a/a.txt b/moved a.txt", "similarity index 94%", "rename from a.txt", "rename to moved a.txt"},
         "git --no-pager diff HEAD -M --unified=3 --staged -- \"a.txt\" \"moved a.txt\""},
        {"moved a.txt",
         true,
         {"diff --git a/a.txt b/moved a.txt", "similarity index 94%"},
         "git --no-pager diff HEAD -M --word-diff=porcelain --word-diff-regex=. --unified=3 --staged -- \"a.txt\" "
         "\"moved a.txt\"",
         // The word form is checked against the pair's line form.
         "git --no-pager diff HEAD -M --unified=3 --staged -- \"a.txt\" \"moved a.txt\""},
        {"b d.txt",
         false,
         {"diff --git a/b c.txt b/b d.txt", "similarity index 100%", "rename from b c.txt", "rename to b d.txt"},
         "git --no-pager diff HEAD -M --unified=3 --staged -- \"b c.txt\" \"b d.txt\""},
        {"copy.txt",
         false,
         {"diff --git a/new.txt b/copy.txt", "similarity index 100%", "copy from new.txt", "copy to copy.txt"},
         "git --no-pager diff HEAD -C -C --unified=3 --staged -- \"new.txt\" \"copy.txt\""},
        {"fresh.txt",
         false,
         {"diff --git a/fresh.txt b/fresh.txt", "new file mode 100644"},
         "git --no-pager diff HEAD --unified=3 --staged -- \"fresh.txt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto diff = service.getDiff(git.repository(), c.file, 3, c.word, true, "HEAD");
        ASSERT_FALSE(diff.invalid) << diff.text;
        // Stops before the loop could index past the end of a shorter diff.
        ASSERT_GE(diff.lines.size(), c.lines.size()) << diff.text;
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(diff.lines[n], c.lines[n]) << diff.text;
        }
        std::vector<std::string> expected{c.command};
        if (!c.lineFormCommand.empty()) {
            expected.push_back(c.lineFormCommand);
        }
        const auto commands = GitEvents::instance().texts(EventId::LogCommand);
        ASSERT_GE(commands.size(), expected.size());
        // The log is not cleared between cases, so only its tail is compared: one command for a
        // line diff, two for a word diff.
        EXPECT_EQ(std::vector(commands.end() - static_cast<std::ptrdiff_t>(expected.size()), commands.end()),
                  expected);
    }
    // The rename shows only what changed; the pure rename and the copy (whose
    // source's own change stays out) have no hunk.
    const auto renamed = service.getDiff(git.repository(), "moved a.txt", 3, false, true, "HEAD");
    EXPECT_NE(renamed.text.find("\n@@ -18,3 +18,4 @@ ten\n 18\n 19\n 20\n+21\n"), std::string::npos) << renamed.text;
    // A hunk starting at "-0,0" would mean that the file is shown as wholly new.
    EXPECT_EQ(renamed.text.find("@@ -0,0"), std::string::npos) << renamed.text;
    for (const char* file : {"b d.txt", "copy.txt"}) {
        const auto moved = service.getDiff(git.repository(), file, 3, false, true, "HEAD");
        EXPECT_TRUE(moved.headerOnly) << moved.text;
        // The four lines are the diff header, the similarity and the two paths. For the copy, a
        // further line would come from the change to new.txt.
        EXPECT_EQ(moved.lines.size(), 4u) << moved.text;
    }

    // The working tree's side of a renamed file is its own diff.
    git.write("moved a.txt", git.read("moved a.txt") + "22\n");
    const auto unstaged = service.getDiff(git.repository(), "moved a.txt", 3, false, false, "");
    EXPECT_EQ(lastCommand(), "git --no-pager diff  --unified=3 -- \"moved a.txt\"");
    EXPECT_NE(unstaged.text.find("\n+22\n"), std::string::npos) << unstaged.text;
}

TEST_F(Diffs, DiffTreeOfRootNormalAndMergeCommits)
{
    auto files = service.getDiffTree(git.repository(), first);
    // The root commit has no parent; --root makes git list its files as additions instead of
    // nothing.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].file, "a.txt");
    EXPECT_EQ(files[0].statusText, "A");
    EXPECT_EQ(files[1].file, "b c.txt");
    EXPECT_EQ(files[2].file, "gone.txt");

    files = service.getDiffTree(git.repository(), second);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& file : files) {
        got.emplace_back(file.file, file.statusText);
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"a.txt", "M"}, {"gone.txt", "D"}, {"new.txt", "A"}}));
    EXPECT_EQ(lastCommand(), "git --no-pager diff-tree --root --no-commit-id --name-status -r " + second);

    git.git({"checkout", "-q", "-b", "side", first});
    git.commitFiles({{"side.txt", "s\n"}}, "side");
    git.git({"checkout", "-q", "main"});
    git.git({"merge", "-q", "--no-ff", "-m", "merge", "side"});
    // Without an option for merges diff-tree prints nothing for one. An unknown commit gives an
    // empty list too, so the list alone does not tell the two apart.
    EXPECT_TRUE(service.getDiffTree(git.repository(), "HEAD").empty());
    EXPECT_TRUE(service.getDiffTree(git.repository(), "no-such-commit").empty());
}

TEST_F(Diffs, DiffTreeNamesStayWhole)
{
    // Git puts the second and third names in quotes with escapes, which the parser has to undo.
    // The blanks of the first are part of the name and must survive. The result follows git's byte
    // order: blank, "q", then C3.
    git.commitFiles({{" lead and trail ", "x\n"}, {"q\"t\ttab", "y\n"}, {"\xc3\xa9t\xc3\xa9", "z\n"}}, "names");
    std::vector<std::string> names;
    for (const auto& file : service.getDiffTree(git.repository(), "HEAD")) {
        names.push_back(file.file);
    }
    EXPECT_EQ(names, (std::vector<std::string>{" lead and trail ", "q\"t\ttab", "\xc3\xa9t\xc3\xa9"}));
}

TEST_F(Diffs, DiffTreePatch)
{
    auto diff = service.getDiffTree(git.repository(), "a.txt", second, false);
    EXPECT_FALSE(diff.invalid);
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+ten"), diff.lines.end());
    // The two blanks after diff-tree mark the place of the word diff option, empty for a line
    // diff.
    EXPECT_EQ(lastCommand(), "git --no-pager diff-tree  --root --no-commit-id -p " + second + " -- \"a.txt\"");

    diff = service.getDiffTree(git.repository(), "b c.txt", first, true);
    EXPECT_TRUE(diff.wordDiff);
    EXPECT_FALSE(diff.invalid);
    EXPECT_NE(std::find(diff.lines.begin(), diff.lines.end(), "+blank name"), diff.lines.end());
    const auto commands = GitEvents::instance().texts(EventId::LogCommand);
    ASSERT_GE(commands.size(), 2u);
    // The word diff is the last but one, since its line form is logged after it.
    EXPECT_EQ(commands[commands.size() - 2],
              "git --no-pager diff-tree --word-diff=porcelain --word-diff-regex=. --root --no-commit-id -p " + first +
                  " -- \"b c.txt\"");
    // Its line form comes along.
    EXPECT_EQ(lastCommand(), "git --no-pager diff-tree  --root --no-commit-id -p " + first + " -- \"b c.txt\"");
    EXPECT_NE(std::find(diff.lineForm.lines.begin(), diff.lineForm.lines.end(), "+blank name"),
              diff.lineForm.lines.end());
}

TEST_F(Diffs, ObjectIdsOfStagedAndCommittedVersions)
{
    const auto committed = git.git({"rev-parse", "HEAD:b c.txt"});
    // rev-parse ends its output with a line break, while the service returns the bare id.
    EXPECT_EQ(service.lsTreeHead(git.repository(), "b c.txt") + "\n", committed);
    git.write("b c.txt", "staged\n");
    git.git({"add", "b c.txt"});
    const auto staged = git.git({"rev-parse", ":b c.txt"});
    EXPECT_EQ(service.lsFileStage(git.repository(), "b c.txt") + "\n", staged);
    EXPECT_EQ(service.lsFileStage(git.repository(), "untracked.txt"), "");
    EXPECT_EQ(service.lsTreeHead(git.repository(), "untracked.txt"), "");
    // A pattern-like name names only that file.
    git.write("x?", "q\n");
    git.write("xy", "y\n");
    git.git({"add", "xy"});
    EXPECT_EQ(service.lsFileStage(git.repository(), "x?"), "");
}

// Which paths HEAD holds, by their whole names: a pattern-like name, a
// drawer, a file in it; not an untracked file, nor a name that is only a
// pattern matching one. On a branch without commits git cannot tell.
TEST_F(Diffs, PathsInHeadAreNamedExactly)
{
    git.commitFiles({{"g*.txt", "g\n"}, {"d/f", "f\n"}, {"xy", "y\n"}}, "more");
    git.write("u.txt", "untracked\n");
    // "d/" is not reported although "d" is: the answer goes by the exact spelling asked for.
    const auto held = service.pathsInHead(git.repository(), {"g*.txt", "d", "d/f", "u.txt", "x?", "d/"});
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(*held, (std::set<std::string>{"g*.txt", "d", "d/f"}));

    git.git({"checkout", "-q", "--orphan", "unborn"});
    // An empty optional means that git could not answer, which differs from an empty set, where
    // none of the paths are in HEAD.
    EXPECT_FALSE(service.pathsInHead(git.repository(), {"d/f"}).has_value());
}

// The listings' fields on captured lines: the path after the tab may hold
// blanks, a line without a tab or the field gives nothing.
TEST(ListingField, ReadsTheFieldBeforeTheTab)
{
    using Git::Parsers::ListingField;
    const std::string id = "8baef1b4abc478178b004d62031cf7fe6db6f903";
    // The id is the second field in a stage listing and the third in a tree listing, where the
    // object's type comes before it.
    EXPECT_EQ(ListingField::at("100644 " + id + " 0\tb c.txt", ListingField::StageObjectId), id);
    EXPECT_EQ(ListingField::at("100644 blob " + id + "\tb c.txt", ListingField::TreeObjectId), id);
    // Only two fields stand before the tab, so the id after it belongs to the path and must not be
    // taken.
    EXPECT_EQ(ListingField::at("100644 blob\t" + id + " x", ListingField::TreeObjectId), "");
    EXPECT_EQ(ListingField::at("100644 blob " + id, ListingField::TreeObjectId), "");
    EXPECT_EQ(ListingField::at("", ListingField::StageObjectId), "");
}

TEST_F(Diffs, FileVersionsWrittenToFiles)
{
    // Commit, index and working tree now hold three different contents, so each file written shows
    // which version was read.
    git.write("b c.txt", "staged\n");
    git.git({"add", "b c.txt"});
    git.write("b c.txt", "working\n");

    // Without a revision the staged version is written, not the one in the working tree.
    service.catFile(git.repository(), "b c.txt", git.platformPath("staged out.blob"));
    EXPECT_EQ(git.read("../staged out.blob"), "staged\n");
    service.catFile(git.repository(), "b c.txt", git.platformPath("first.blob"), first);
    EXPECT_EQ(git.read("../first.blob"), "blank name\n");
    service.show(git.repository(), second + ":a.txt", git.platformPath("show.blob"));
    EXPECT_EQ(git.read("../show.blob"), replace(lines(1, 20), "10\n", "ten\n"));

    // Nothing staged: only the lookup runs.
    GitEvents::instance().clear();
    service.catFile(git.repository(), "untracked.txt", git.platformPath("none.blob"));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              std::vector<std::string>{"git ls-files --stage -- \"untracked.txt\""});
    // The lookup finds no id, so not even an empty file is left at the target.
    EXPECT_FALSE(git.exists("../none.blob"));

    GitEvents::instance().clear();
    service.catFile(git.repository(), "a.txt", git.platformPath("r.blob"), "--output=leak");
    service.show(git.repository(), "--output=leak", git.platformPath("s.blob"));
    // One error for each of the two calls and no command. The parentheses matter: they make two
    // equal elements, whereas braces would make a list holding 2 and the id.
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(2, EventId::LogErrorOutput));
}

}  // namespace
