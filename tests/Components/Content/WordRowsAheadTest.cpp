#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Content/ContentView.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Components/Content/UnifiedWordRowsAhead.hpp"
#include "RendererFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using DiffTextRenderer::UnifiedWordRowsAhead;
using Rows = std::vector<std::vector<std::string>>;

// A file's change as git shows it in both forms, and whether the words' rows
// can be made as they come (otherwise they are given up and rendered after).
struct Change {
    const char* name;
    std::string before;
    std::string after;
    bool madeAhead;
};

std::string manyLines(int count, char first)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>(first + i % 26);
        text += '\n';
    }
    return text;
}

// Lines that keep their start and change their end, many more than a hunk
// is held for at once.
std::string numberedLines(int count, const char* end)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "row " + std::to_string(i) + end + "\n";
    }
    return text;
}

std::string longLine(char middle)
{
    return std::string(50000, 'x') + middle + std::string(50000, 'y') + "\n";
}

std::string farApart(const char* first, const char* last)
{
    return std::string(first) + "\n" + manyLines(40, 'a') + last + "\n";
}

class WordRowsAhead : public RendererFixture {
protected:
    void SetUp() override { show({view.object()}); }

    Rows rows() const { return inspector.rows(view.getUnifiedList().object()); }

    // Fed in chunks of the size given; the text moved before each chunk
    // where asked, as a growing text is.
    static std::string feed(AOS::Dos::OutputSink& sink, const std::string& text, std::size_t chunk, bool move)
    {
        std::string fed;
        for (std::size_t at = 0; at < text.size(); at += chunk) {
            if (move) {
                std::string elsewhere;
                elsewhere.reserve(text.size() + 32 + at % 64);
                elsewhere = fed;
                fed.swap(elsewhere);
            }
            fed.append(text, at, chunk);
            sink.arrived(fed);
        }
        return fed;
    }

    Components::ContentView view{"", "", false, Git::FileStatus::None};
};

// Cut anywhere and moved or not, the rows made while the line form and
// then the words came are those made of the whole output after git's end;
// where they cannot be (the line form stands for a hunk, the counts of a
// hunk turn its line ends), they are given up and the list shows the rows
// made after.
TEST_F(WordRowsAhead, RowsMadeAsTheWordsComeAreThoseOfTheWholeOutput)
{
    const std::vector<Change> changes = {
        {"every line changed", manyLines(60, 'a'), manyLines(60, 'A'), true},
        {"a big file changed throughout", manyLines(6000, 'a'), manyLines(6000, 'A'), true},
        {"a big file changed at each line's end", numberedLines(4000, " x"), numberedLines(4000, " y"), true},
        {"CR LF lines", "one\r\ntwo\r\nthree\r\n", "one\r\nTWO\r\nthree\r\n", true},
        {"no line feed at the end", "a\nb\nlast", "a\nb\nLAST", true},
        {"characters of several bytes", "caf\xc3\xa9 \xe2\x82\xac\n\xf0\x9f\x98\x80 x\n",
         "cafe \xe2\x82\xac\n\xf0\x9f\x98\x81 y\n", true},
        {"two hunks", farApart("first", "last"), farApart("FIRST", "LAST"), true},
        {"lines added and removed", "keep\ngone\nkeep too\n", "keep\nkeep too\nnew\nnewer\n", true},
        {"a very long line", longLine('m'), longLine('M'), true},
        {"a line split and another joined", "alpha beta\ngamma\ndelta\nepsilon\n",
         "alpha\nbeta gamma\ndelta epsilon\n", true},
        {"empty lines", "a\n\n\nb\n", "a\nb\n\n", false},
    };
    for (const Change& change : changes) {
        GitFixture git;
        git.init();
        git.write("f.txt", change.before);
        git.commitAll("before");
        git.write("f.txt", change.after);
        const std::string words = git.git(wordDiffArguments());
        const std::string lines = git.git({"diff"});
        ASSERT_NE(words.find("@@ "), std::string::npos) << change.name;
        const std::vector<std::size_t> chunks = words.size() > 4096
                                                    ? std::vector<std::size_t>{4096, 65536, words.size()}
                                                    : std::vector<std::size_t>{1, 3, 7, 64, words.size()};
        // The list's rows show the words where they lie: they are kept.
        const Content whole(words, false);
        const Content wholeLineForm(lines, false);
        MUI::List list = view.getUnifiedList();
        for (const bool hideHeader : {true, false}) {
            DiffTextRenderer::renderUnified(whole, hideHeader, true, list, &wholeLineForm);
            const Rows expected = rows();
            ASSERT_GT(expected.size(), 2u) << change.name;
            for (const std::size_t chunk : chunks) {
                for (const bool move : {false, true}) {
                    SCOPED_TRACE(std::string(change.name) + ", chunks of " + std::to_string(chunk) +
                                 (move ? ", moved" : "") + (hideHeader ? ", header hidden" : ""));
                    UnifiedWordRowsAhead ahead(hideHeader);
                    const Content lineForm(feed(*ahead.lineFormFeed(), lines, chunk, move), false);
                    const Content content(feed(ahead, words, chunk, move), false);
                    ahead.markTaken();
                    list.Clear();
                    EXPECT_EQ(ahead.handOver(content, &lineForm, true, hideHeader, list), change.madeAhead);
                    if (!change.madeAhead) {
                        // Given up: the content's own rows, made after.
                        DiffTextRenderer::renderUnified(content, hideHeader, true, list, &lineForm, &ahead);
                    }
                    EXPECT_EQ(rows(), expected);
                }
            }
        }
    }
}

// Rows made of other texts than those shown are never shown: not taken by
// the service, a copy of the words, another line form, the header shown
// otherwise, the line form shown, or the line form still coming after the
// words began.
TEST_F(WordRowsAhead, RowsOfOtherTextsAreLetGo)
{
    GitFixture git;
    git.init();
    git.write("f.txt", "one\ntwo\n");
    git.commitAll("before");
    git.write("f.txt", "one\nTWO\n");
    const std::string words = git.git(wordDiffArguments());
    const std::string lines = git.git({"diff"});
    MUI::List list = view.getUnifiedList();
    const auto fed = [&](UnifiedWordRowsAhead& ahead, Content& lineForm, Content& content) {
        lineForm = Content(feed(*ahead.lineFormFeed(), lines, 5, false), false);
        content = Content(feed(ahead, words, 5, false), false);
    };
    Content lineForm;
    Content content;
    {
        UnifiedWordRowsAhead ahead(true);
        fed(ahead, lineForm, content);
        EXPECT_FALSE(ahead.handOver(content, &lineForm, true, true, list));
    }
    {
        UnifiedWordRowsAhead ahead(true);
        fed(ahead, lineForm, content);
        ahead.markTaken();
        const Content copy(std::string(content.text), false);
        EXPECT_FALSE(ahead.handOver(copy, &lineForm, true, true, list));
        const Content otherLineForm(lines + " more\n", false);
        EXPECT_FALSE(ahead.handOver(content, &otherLineForm, true, true, list));
        EXPECT_FALSE(ahead.handOver(content, nullptr, true, true, list));
        EXPECT_FALSE(ahead.handOver(content, &lineForm, true, false, list));
        EXPECT_FALSE(ahead.handOver(content, &lineForm, false, true, list));
        EXPECT_TRUE(ahead.handOver(content, &lineForm, true, true, list));
        EXPECT_FALSE(ahead.handOver(content, &lineForm, true, true, list));
    }
    {
        UnifiedWordRowsAhead late(true);
        const std::string firstPart = lines.substr(0, 10);
        late.lineFormFeed()->arrived(firstPart);
        std::string wordsFed = words;
        late.arrived(wordsFed);
        late.lineFormFeed()->arrived(lines);
        late.markTaken();
        const Content whole(std::move(wordsFed), false);
        const Content wholeLineForm(lines, false);
        EXPECT_FALSE(late.handOver(whole, &wholeLineForm, true, true, list));
    }
}

// A binary file's words have no hunk and the service gives no line form
// with them; an empty diff has nothing at all. Neither is made ahead.
TEST_F(WordRowsAhead, BinaryAndEmptyDiffsAreRenderedAfter)
{
    GitFixture git;
    git.init();
    git.write("b.bin", std::string("a\0b\n", 4));
    git.write("same.txt", "same\n");
    git.commitAll("before");
    git.write("b.bin", std::string("c\0d\n", 4));
    MUI::List list = view.getUnifiedList();
    for (const char* file : {"b.bin", "same.txt"}) {
        SCOPED_TRACE(file);
        std::vector<std::string> arguments = wordDiffArguments();
        arguments.push_back(file);
        const std::string words = git.git(arguments);
        const std::string lines = git.git({"diff", file});
        UnifiedWordRowsAhead ahead(false);
        ahead.lineFormFeed()->arrived(lines);
        const Content content(feed(ahead, words, 16, false), false);
        ahead.markTaken();
        const Content noLineForm;
        DiffTextRenderer::renderUnified(content, false, true, list, &noLineForm);
        const Rows expected = rows();
        EXPECT_EQ(expected.empty(), words.empty());
        EXPECT_FALSE(ahead.handOver(content, &noLineForm, true, false, list));
        DiffTextRenderer::renderUnified(content, false, true, list, &noLineForm, &ahead);
        EXPECT_EQ(rows(), expected);
    }
}

}  // namespace
