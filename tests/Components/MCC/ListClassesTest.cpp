/*
 * Inserts rows into each list class, reads back the texts the list would show through
 * sim::Inspector, and checks them against strings with their escapes written out. Owner structs
 * stand at the other end: the lists call their On... methods, which count or log the calls so a
 * test can compare the order. Tests about display dispose of the list through an ObjectScope,
 * while tests about input put it in a window with show(), act through driver and end with
 * disposeTree() while the owner is still alive. A table of all the list classes runs the shared
 * rules on memory and active-entry reports over each class. The last test covers how copyField and
 * fieldText cut and read text fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <libraries/mui.h>
#include <standin/exec.h>

#include "Components/MCC/BranchListBuilder.hpp"
#include "Components/MCC/CommandListBuilder.hpp"
#include "Components/MCC/ContentListBuilder.hpp"
#include "Components/MCC/ContentSplitListBuilder.hpp"
#include "Components/MCC/FileListBuilder.hpp"
#include "Components/MCC/HistoryListBuilder.hpp"
#include "Components/MCC/RepositoryListBuilder.hpp"
#include "Components/MCC/StashListBuilder.hpp"
#include "AOS/SafeFormat.hpp"
#include "Core/Repository.hpp"
#include "Core/Text.hpp"
#include "Git/FileStatus.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"

using namespace Components::MCC;

namespace {

// Serves the content lists, whose builders take this plain root as owner. The count makes a
// wrongly delivered report visible, as it would no longer be 0.
struct Nothing final : ActionDispatcherRoot {
    ULONG OnActiveEntry() override { return ++active; }
    ULONG active = 0;
};

// The callback carries no position, so the owner asks the list itself. That needs object set once
// the list is built, since the builder wants the owner first; a test that selects entries cannot
// leave it null.
struct Entries : OnActiveEntryDispatcher {
    ULONG OnActiveEntry() override
    {
        seen.push_back(MUI::List(object).getActive());
        return 0;
    }
    Object* object = nullptr;
    std::vector<LONG> seen;
};

// Each log line joins the event with the active position at the moment of the call, so one
// comparison checks the order of events and also that the list had already moved its active entry
// when it reported.
struct Files : FileListDispatcher {
    ULONG OnActiveEntry() override
    {
        log.push_back("active " + std::to_string(MUI::List(object).getActive()));
        return 0;
    }
    ULONG OnDoubleClickEntry() override
    {
        log.push_back("double " + std::to_string(MUI::List(object).getActive()));
        return 0;
    }
    Object* object = nullptr;
    std::vector<std::string> log;
};

struct Repositories : RepositoryListDispatcher {
    ULONG OnActiveEntry() override { return note("active"); }
    ULONG OnDoubleClickEntry() override { return note("double"); }
    ULONG OnAddPressed() override { return note("add"); }
    ULONG OnRemovePressed() override { return note("remove"); }
    // Joins the row names with no separator, so rows first and second give "cleanup firstsecond".
    // It reads the entries through object, and so would fail if the list dropped its rows before
    // calling its owner.
    ULONG OnCleanup() override
    {
        // The rows are still there: the owner saves their order now.
        std::string names;
        for (LONG i = 0; i < MUI::List(object).getEntries(); ++i) {
            names += static_cast<const RepositoryListRow*>(MUI::List(object).GetEntry(i))->name;
        }
        return note("cleanup " + names);
    }
    ULONG note(const std::string& what)
    {
        log.push_back(what);
        return 0;
    }
    Object* object = nullptr;
    std::vector<std::string> log;
};

// The escape character that starts MUI's text codes. Being a std::string, it makes E + "8" a
// concatenation; with a plain literal that would not compile.
const std::string E = "\033";

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

// The raw column texts of the first entry after inserting the row.
template <typename Row>
std::vector<std::string> shownColumns(const MUI::List& list, Row row, size_t count)
{
    // The row is inserted at the bottom and read at getEntries() - 1, so one list can serve many
    // cases in turn without being cleared. Texts the row only points at must outlive this call.
    // The resize drops columns the caller does not ask about and fills absent ones with empty
    // strings.
    list.InsertSingleBottom(&row);
    std::vector<std::string> columns = sim::Inspector().columns(list.object(), list.getEntries() - 1);
    columns.resize(count);
    return columns;
}

}  // namespace

class ListClassesTest : public ComponentFixture {};

TEST_F(ListClassesTest, BranchRowsShowBoldCurrentAndBranchLabels)
{
    Entries owner;
    auto list = BranchListBuilder().object(&owner);
    MUI::ObjectScope scope(list.object());
    // When a branch is both current and remote, the current label wins and the remote one is left
    // out, as the "both" case shows.
    struct Case {
        std::string name;
        bool current, remote;
        std::string shown;
    };
    const std::string currentLabel = E + "n" + E + "u" + E + "8[current branch]";
    // The last case fixes the limit of the shown text at 255 bytes: the bold escape takes 2, which
    // leaves 253 of the 255 letters and no room for the label.
    const std::vector<Case> cases = {
        {"main", true, false, E + "bmain " + currentLabel},
        {"origin/dev", false, true, "origin/dev " + E + "u[remote branch]"},
        {"both", true, true, E + "bboth " + currentLabel},
        {"topic", false, false, "topic"},
        {repeat('x', 255), true, false, E + "b" + repeat('x', 253)},
    };
    for (const Case& c : cases) {
        BranchListRow row;
        copyField(row.name, c.name);
        row.current = c.current;
        row.remote = c.remote;
        EXPECT_EQ(shownColumns(list, row, 1), std::vector<std::string>{c.shown}) << c.name;
    }
}

TEST_F(ListClassesTest, CommandAndStashRowsAreCutToTheirColumn)
{
    // One owner can serve both lists. It is declared before the scopes, so it is destroyed after
    // them and the lists never outlive it.
    Entries owner;
    auto commands = CommandListBuilder().object(&owner);
    auto stashes = StashListBuilder().object(&owner);
    MUI::ObjectScope a(commands.object());
    MUI::ObjectScope b(stashes.object());

    CommandListRow group;
    copyField(group.name, repeat('g', 63));
    group.group = true;
    // The pen escape counts towards the column's width: 2 bytes of escape and 61 letters make 63,
    // so two of the 63 letters given are lost.
    EXPECT_EQ(shownColumns(commands, group, 1)[0], E + "8" + repeat('g', 61));
    CommandListRow command;
    copyField(command.name, "add");
    copyField(command.description, "Add file contents to the index");
    EXPECT_EQ(shownColumns(commands, command, 1)[0], "add");

    StashListRow stash;
    copyField(stash.id, "stash@{0}");
    copyField(stash.message, repeat('m', 200));
    // A stash row has no escape of its own in front, so all 127 bytes kept are message text.
    EXPECT_EQ(shownColumns(stashes, stash, 1)[0], repeat('m', 127));
}

TEST_F(ListClassesTest, HistoryRowCutsLongSubjectsOnly)
{
    Entries owner;
    auto list = HistoryListBuilder().object(&owner);
    MUI::ObjectScope scope(list.object());
    // What follows the subject in each case: back to normal style, then a second line with the
    // author and the date in another pen. It must survive whole even when the subject is cut.
    const std::string tail = E + "n\nAnn " + E + "8two days ago";
    // Subjects are measured in bytes with a limit of 48. At 48 nothing is cut; at 49 the first 48
    // stay and dots follow. In the third case 47 letters and a 2-byte character make 49 bytes, and
    // a cut at 48 would halve that character, so only the 47 letters stay.
    for (const auto& [subject, shown] : std::vector<std::pair<std::string, std::string>>{
             {repeat('s', 48), E + "b" + repeat('s', 48) + tail},
             {repeat('s', 49), E + "b" + repeat('s', 48) + "..." + tail},
             // The cut never splits a character.
             {repeat('s', 47) + "\xc3\xa9", E + "b" + repeat('s', 47) + "..." + tail},
         }) {
        HistoryListRow row;
        copyField(row.hash, repeat('a', 40));
        copyField(row.shortHash, "aaaaaaa");
        copyField(row.author, "Ann");
        copyField(row.date, "two days ago");
        copyField(row.comment, subject);
        EXPECT_EQ(shownColumns(list, row, 1)[0], shown);
    }
}

TEST_F(ListClassesTest, FileRowsShowPathAndColouredStatus)
{
    Files owner;
    auto list = FileListBuilder().object(&owner);
    MUI::ObjectScope scope(list.object());
    // The colour comes from the same function the status is defined by, so a change of colour does
    // not break the test. It must not be empty, or the coloured column could not be told from the
    // plain one further down.
    const std::string modified = Git::fileStatusColor(Git::FileStatus::Modified);
    ASSERT_FALSE(modified.empty());

    FileListRow file;
    file.path = "src/main.cpp";
    copyField(file.statusText, "M");
    file.status = static_cast<ULONG>(Git::FileStatus::Modified);
    // The status column is built from three parts: centring, the pen with the status colour, then
    // the letter.
    EXPECT_EQ(shownColumns(list, file, 2), (std::vector<std::string>{"src/main.cpp", E + "c" + E + "P[" + modified + "]M"}));

    // Without a status the pen escape is left out altogether, while the centring and the letter
    // stay. The path is a pointer and not a fixed field, so 300 letters come back uncut; longPath
    // has to live until the row has been read.
    FileListRow plain = file;
    plain.status = static_cast<ULONG>(Git::FileStatus::None);
    const std::string longPath = repeat('p', 300);
    plain.path = longPath.c_str();
    EXPECT_EQ(shownColumns(list, plain, 2), (std::vector<std::string>{longPath, E + "cM"}));

    // A header's path carries escapes made by the program, and these pass through unchanged,
    // unlike those in a file's path. Its status column stays empty even though both a status and a
    // text are set, so the header flag has to be tested before the status.
    FileListRow header;
    const std::string heading = E + "u" + E + "8Staged Changes";
    header.path = heading.c_str();
    header.status = static_cast<ULONG>(Git::FileStatus::Modified);
    copyField(header.statusText, "M");
    header.header = true;
    EXPECT_EQ(shownColumns(list, header, 2), (std::vector<std::string>{E + "u" + E + "8Staged Changes", ""}));
}

TEST_F(ListClassesTest, RepositoryRowsMarkTheCurrentOne)
{
    Repositories owner;
    auto add = MUI::TextBuilder().object();
    auto remove = MUI::TextBuilder().object();
    auto list = RepositoryListBuilder().object(&owner, add, remove);
    MUI::ObjectScope a(list.object());
    MUI::ObjectScope b(add.object());
    MUI::ObjectScope c(remove.object());
    // The row only points at its Repository, and the highlight follows that object's active flag.
    // Both repositories therefore have to outlive the rows in the list.
    Repository current("quill", "Work:quill", Repository::Kind::Git);
    current.active = true;
    Repository other("other", "Work:other", Repository::Kind::Git);

    RepositoryListRow row;
    row.repository = &current;
    copyField(row.name, current.name);
    EXPECT_EQ(shownColumns(list, row, 2), (std::vector<std::string>{E + "8quill", E + "r-"}));
    row.repository = &other;
    copyField(row.name, other.name);
    EXPECT_EQ(shownColumns(list, row, 2), (std::vector<std::string>{"other", E + "r-"}));
}

// Git's names and texts in every kind of row: their escapes are shown as
// "^[", and the only escapes left are the row's own.
TEST_F(ListClassesTest, OutsideTextsInRowsAreShownNotObeyed)
{
    Entries entries;
    Files files;
    Repositories repositories;
    auto fileList = FileListBuilder().object(&files);
    auto branchList = BranchListBuilder().object(&entries);
    auto commandList = CommandListBuilder().object(&entries);
    auto stashList = StashListBuilder().object(&entries);
    auto historyList = HistoryListBuilder().object(&entries);
    auto add = MUI::TextBuilder().object();
    auto remove = MUI::TextBuilder().object();
    auto repositoryList = RepositoryListBuilder().object(&repositories, add, remove);
    // Declared after the three owners, so the scopes end first and each list is gone before the
    // owner it reports to.
    MUI::ObjectScope scopes[] = {MUI::ObjectScope(fileList.object()),    MUI::ObjectScope(branchList.object()),
                                 MUI::ObjectScope(commandList.object()), MUI::ObjectScope(stashList.object()),
                                 MUI::ObjectScope(historyList.object()), MUI::ObjectScope(add.object()),
                                 MUI::ObjectScope(remove.object()),      MUI::ObjectScope(repositoryList.object())};
    Repository current("quill", "Work:quill", Repository::Kind::Git);
    current.active = true;

    // Besides full codes, the cases hold an escape as the last character and one standing alone,
    // where nothing follows it. A filter that looked for an escape together with its code letter
    // would let these two through.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {E + "I[5:dev:stdin]notes2.txt", "^[I[5:dev:stdin]notes2.txt"},
        {E + "8pen" + E + "-lit.txt", "^[8pen^[-lit.txt"},
        {E + "cCENTER" + E + "bBOLD", "^[cCENTER^[bBOLD"},
        {E + "P[ff0000]" + E + "p[00ff00]", "^[P[ff0000]^[p[00ff00]"},
        {"end" + E, "end^["},
        {E, "^["},
    };
    // Each text goes through every row kind that shows outside text. The expected strings put the
    // row's own escapes in real form around the defused text, so a filter run over the finished
    // column instead of over the outside part would fail here too.
    for (const auto& [text, shown] : texts) {
        SCOPED_TRACE(shown);
        FileListRow file;
        file.path = text.c_str();
        copyField(file.statusText, "M");
        EXPECT_EQ(shownColumns(fileList, file, 2), (std::vector<std::string>{shown, E + "cM"}));

        BranchListRow branch;
        copyField(branch.name, text);
        branch.current = true;
        // The same label that the branch test spells out, taken from the label table here.
        EXPECT_EQ(shownColumns(branchList, branch, 1)[0], E + "b" + shown + " " + Text::Labels[53]);

        CommandListRow group;
        copyField(group.name, text);
        group.group = true;
        EXPECT_EQ(shownColumns(commandList, group, 1)[0], E + "8" + shown);

        StashListRow stash;
        copyField(stash.message, text);
        EXPECT_EQ(shownColumns(stashList, stash, 1)[0], shown);

        HistoryListRow commit;
        copyField(commit.comment, text);
        copyField(commit.author, text);
        copyField(commit.date, text);
        // Subject, author and date are three separate fields from outside, and each has to be made
        // literal by itself.
        EXPECT_EQ(shownColumns(historyList, commit, 1)[0], E + "b" + shown + E + "n\n" + shown + " " + E + "8" + shown);

        RepositoryListRow repository;
        repository.repository = &current;
        copyField(repository.name, text);
        EXPECT_EQ(shownColumns(repositoryList, repository, 1)[0], E + "8" + shown);
    }
}

TEST_F(ListClassesTest, ContentRowsShowOldNumberNewNumberAndText)
{
    Nothing owner;
    auto unified = ContentListBuilder().object(&owner);
    auto split = ContentSplitListBuilder().object(&owner);
    MUI::ObjectScope a(unified.object());
    MUI::ObjectScope b(split.object());

    ContentListRow line;
    // Number columns come from the program, so their alignment escapes reach the display as they
    // are.
    copyField(line.oldNumber, E + "r1");
    copyField(line.newNumber, E + "r2");
    line.text = "+added";
    EXPECT_EQ(shownColumns(unified, line, 3), (std::vector<std::string>{E + "r1", E + "r2", "+added"}));
    // A long line is kept whole by the list, not cut at a field's width.
    const std::string longLine = "+" + repeat('l', 400);
    line.text = longLine.c_str();
    EXPECT_EQ(shownColumns(unified, line, 3)[2], longLine);
    ContentSplitListRow side;
    copyField(side.number, "7");
    side.text = "context";
    EXPECT_EQ(shownColumns(split, side, 2), (std::vector<std::string>{"7", "context"}));
}

// The list keeps a number column as shared escapes and a number, and a kept
// line as a place in the view's text: what it shows must be what the row
// held, whatever the column's form.
TEST_F(ListClassesTest, ContentRowsShowTheirNumberColumnsAsGiven)
{
    Nothing owner;
    auto unified = ContentListBuilder().object(&owner);
    MUI::ObjectScope scope(unified.object());
    // These forms are hard to rebuild from a prefix and a number. "007" would lose its zeros,
    // 4294967295 is the largest 32-bit value, and 31 nines fit no integer type. Others have no
    // digits at all, end in a sign, or have several escapes or a 2-byte character before the
    // digits.
    const std::vector<std::string> numbers = {
        "",
        "--",
        "\\",
        E + "r7",
        E + "r0",
        E + "r" + E + "P[5]" + E + "-123456789",
        E + "r007",
        E + "r1234567890",
        "42",
        repeat('x', 20) + "4294967295",
        repeat('9', 31),
        "\xc3\xa9" + repeat('1', 29),
    };
    const std::string keptText = "+kept " + E + "b line";
    const std::string_view keptLine(keptText);
    // Every form is tried in both columns and with both kinds of text. The new number gets two
    // more bytes in front, so the longest forms may be cut by copyField; the expected text is
    // therefore read back from the row's field and not taken from the input.
    for (const std::string& number : numbers) {
        for (const bool kept : {false, true}) {
            ContentListRow row;
            copyField(row.oldNumber, number);
            copyField(row.newNumber, std::string(E + "r") + number);
            // For a kept line, text is only what goes in front and line is the content, shown
            // after it through literalText. For an own text, line is an empty view and text is
            // shown alone.
            row.text = kept ? "PEN" : "own text";
            row.line = kept ? keptLine : std::string_view();
            const std::string oldShown(fieldText(row.oldNumber));
            const std::string newShown(fieldText(row.newNumber));
            const std::string text = kept ? "PEN" + literalText(keptLine) : "own text";
            EXPECT_EQ(shownColumns(unified, row, 3), (std::vector<std::string>{oldShown, newShown, text}))
                << number << (kept ? " kept" : " own");
        }
    }
    // More escapes and pens than the list keeps lasting copies of: the rest
    // stay with their rows.
    for (int i = 0; i < 300; ++i) {
        // Each round brings two column prefixes and a pen not seen before, for example "x12y",
        // "z12-" and "pen12", so 300 rounds fill any table that shares them by value.
        ContentListRow row;
        copyField(row.oldNumber, "x" + std::to_string(i) + "y7");
        copyField(row.newNumber, "z" + std::to_string(i) + "-");
        const std::string pen = "pen" + std::to_string(i);
        row.text = pen.c_str();
        row.line = keptLine;
        EXPECT_EQ(shownColumns(unified, row, 3), (std::vector<std::string>{"x" + std::to_string(i) + "y7",
                                                                           "z" + std::to_string(i) + "-",
                                                                           pen + literalText(keptLine)}))
            << i;
    }
    // The rows refer into keptText, which is declared after the scope and so is destroyed before
    // the list. Clearing here lets the rows go while that text still exists.
    unified.Clear();
}

TEST_F(ListClassesTest, TitleRowShowsEmptyColumns)
{
    Nothing plain;
    Entries entries;
    Files files;
    Repositories repositories;
    auto add = MUI::TextBuilder().object();
    auto remove = MUI::TextBuilder().object();
    // The number is how many columns the class empties for its title. It can be lower than the
    // columns its rows fill: the repository list shows two but empties one.
    const std::vector<std::pair<MUI::List, size_t>> lists = {
        {BranchListBuilder().object(&entries), 1},
        {CommandListBuilder().object(&entries), 1},
        {ContentListBuilder().object(&plain), 3},
        {ContentSplitListBuilder().object(&plain), 2},
        {FileListBuilder().object(&files), 2},
        {HistoryListBuilder().object(&entries), 1},
        {RepositoryListBuilder().object(&repositories, add, remove), 1},
        {StashListBuilder().object(&entries), 1},
    };
    for (const auto& [list, emptied] : lists) {
        MUI::ObjectScope owner(list.object());
        // A writable array, because STRPTR is not a pointer to const. All four slots start with
        // this text, so a column that was not set and one written beyond the class's count both
        // show up.
        char untouched[] = "untouched";
        STRPTR array[4] = {untouched, untouched, untouched, untouched};
        // MUI asks for the title row by passing a null entry, so the display method has to test
        // for null before it reads any field of the row.
        DoMethod(list.object(), MUIM_List_Display, nullptr, array);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::string(array[i]), i < emptied ? "" : "untouched") << i;
        }
    }
    // Scoped only after the loop, so the buttons outlive the repository list that was built with
    // them.
    MUI::ObjectScope a(add.object());
    MUI::ObjectScope b(remove.object());
}

namespace {

// One list of each class with an owner that counts OnActiveEntry.
struct Made {
    // The list holds just a raw pointer to its counter, so owner keeps that alive as long as this
    // struct. A shared_ptr<void> still destroys the real type. The list itself is not disposed of
    // here: the test must do that before the struct goes.
    MUI::List list;
    std::function<ULONG()> activeCalls;
    std::vector<Object*> others;  // objects that live beside the list
    std::shared_ptr<void> owner;
};

struct EntryCounter final : OnActiveEntryDispatcher {
    ULONG OnActiveEntry() override { return ++active; }
    ULONG active = 0;
};
struct FileCounter final : FileListDispatcher {
    ULONG OnActiveEntry() override { return ++active; }
    ULONG OnDoubleClickEntry() override { return 0; }
    ULONG active = 0;
};
struct RepositoryCounter final : RepositoryListDispatcher {
    ULONG OnActiveEntry() override { return ++active; }
    ULONG OnDoubleClickEntry() override { return 0; }
    ULONG OnAddPressed() override { return 0; }
    ULONG OnRemovePressed() override { return 0; }
    ULONG OnCleanup() override { return 0; }
    ULONG active = 0;
};

// The closure shares ownership of the counter and reads it when called, so activeCalls() gives the
// count at that time and not the one at creation.
template <typename Builder, typename Counter>
Made make()
{
    auto counter = std::make_shared<Counter>();
    MUI::List list = Builder().object(counter.get());
    return {list, [counter] { return counter->active; }, {}, counter};
}

// Apart from the template because this builder also needs two buttons. They are returned in
// others, since the test has to show or dispose of them along with the list.
Made makeRepositoryList()
{
    auto counter = std::make_shared<RepositoryCounter>();
    MUI::Text add = MUI::TextBuilder().object();
    MUI::Text remove = MUI::TextBuilder().object();
    MUI::List list = RepositoryListBuilder().object(counter.get(), add, remove);
    return {list, [counter] { return counter->active; }, {add.object(), remove.object()}, counter};
}

// What a shared test needs to treat a class without knowing its row type: the size for a zeroed
// row buffer, a factory, and whether selecting an entry must reach the owner.
struct ListKind {
    std::string name;
    size_t rowSize;
    std::function<Made()> make;
    bool reportsActive;
};

// A new list class joins both shared tests by one entry here. The row type must be the one that
// its builder's list expects, as the rows are passed on as raw bytes of that size.
const std::vector<ListKind> listKinds = {
    {"BranchList", sizeof(BranchListRow), make<BranchListBuilder, EntryCounter>, true},
    {"CommandList", sizeof(CommandListRow), make<CommandListBuilder, EntryCounter>, true},
    {"ContentList", sizeof(ContentListRow), make<ContentListBuilder, Nothing>, false},
    {"ContentSplitList", sizeof(ContentSplitListRow), make<ContentSplitListBuilder, Nothing>, false},
    {"FileList", sizeof(FileListRow), make<FileListBuilder, FileCounter>, true},
    {"HistoryList", sizeof(HistoryListRow), make<HistoryListBuilder, EntryCounter>, true},
    {"RepositoryList", sizeof(RepositoryListRow), makeRepositoryList, true},
    {"StashList", sizeof(StashListRow), make<StashListBuilder, EntryCounter>, true},
};

}  // namespace

TEST_F(ListClassesTest, EveryListOwnsOneCopyPerInsertedRowAndFreesIt)
{
    for (const ListKind& kind : listKinds) {
        SCOPED_TRACE(kind.name);
        // Two baselines are used. This one, from before the list exists, shows whether anything is
        // left at the end; the later one, taken with the tree shown, counts the rows alone.
        const size_t before = standin::livePoolBlocks();
        {
            Made made = kind.make();
            show({made.list.object()});
            // The shown tree has rows of its own (the registry's windows'
            // lists): the list under test is counted from here.
            const size_t empty = standin::livePoolBlocks();
            // A zeroed buffer serves as a row of any class, so each list has to accept null
            // pointers and empty fields when it copies one.
            std::vector<char> row(kind.rowSize, 0);
            made.list.InsertSingleBottom(row.data());
            made.list.InsertSingleBottom(row.data());
            made.list.InsertSingleBottom(row.data());
            // One pool block for each row: three inserts give empty + 3, one removal leaves empty
            // + 2, and clearing returns to empty. A class that took a second block for a row would
            // fail here.
            EXPECT_EQ(standin::livePoolBlocks(), empty + 3);
            // The same buffer was inserted three times, so differing addresses prove a new copy
            // for each insert, and none of them is the caller's buffer.
            EXPECT_NE(made.list.GetEntry(0), made.list.GetEntry(1));
            EXPECT_NE(made.list.GetEntry(0), static_cast<APTR>(row.data()));
            made.list.Remove(0);
            EXPECT_EQ(standin::livePoolBlocks(), empty + 2);
            made.list.Clear();
            EXPECT_EQ(standin::livePoolBlocks(), empty);
            // One row is left in the list on purpose, so that disposing of the tree has something
            // to free.
            made.list.InsertSingleBottom(row.data());
            disposeTree();
            // Only the list was shown in this test, so disposeTree() does not reach the buttons
            // and they are disposed of one by one.
            for (Object* other : made.others) {
                MUI::ObjectScope disposed(other);
            }
        }
        EXPECT_EQ(standin::livePoolBlocks(), before) << "disposing the tree frees every row of its lists";
    }
}

TEST_F(ListClassesTest, SelectingAnEntryCallsOnActiveEntryWhereTheClassReportsIt)
{
    for (const ListKind& kind : listKinds) {
        SCOPED_TRACE(kind.name);
        Made made = kind.make();
        std::vector<char> row(kind.rowSize, 0);
        made.list.InsertSingleBottom(row.data());
        made.list.InsertSingleBottom(row.data());
        // Here the buttons are shown beside the list and belong to the tree, so disposeTree()
        // frees them and no scope may do it again.
        std::vector<Object*> children{made.list.object()};
        children.insert(children.end(), made.others.begin(), made.others.end());
        show(children);
        // Entry 1 is selected first and then entry 0, so both steps change the active entry and
        // each must give one report, 2 in all.
        ASSERT_TRUE(driver.select(made.list.object(), 1));
        ASSERT_TRUE(driver.select(made.list.object(), 0));
        EXPECT_EQ(made.activeCalls(), kind.reportsActive ? 2u : 0u);
        disposeTree();
    }
}

TEST_F(ListClassesTest, RowsAreCopiedOnInsertAndRefusedWithoutMemory)
{
    Entries owner;
    auto list = StashListBuilder().object(&owner);
    MUI::ObjectScope scope(list.object());

    StashListRow row;
    copyField(row.message, "first");
    list.InsertSingleBottom(&row);
    // Changes the caller's row after the insert. The list must go on showing "first", which it
    // could not if it had kept the pointer.
    copyField(row.message, "changed");
    EXPECT_EQ(sim::Inspector().columns(list.object(), 0)[0], "first");

    // The pool has no room: nothing is inserted.
    standin::failNext(standin::Failure::Allocation);
    list.InsertSingleBottom(&row);
    EXPECT_EQ(list.getEntries(), 1);
    // Clears the forced failure so that it cannot reach later allocations, such as those of the
    // next test.
    standin::resetFailures();
}

TEST_F(ListClassesTest, FileListReportsSelectionDoubleClickAndMarks)
{
    Files files;
    auto list = FileListBuilder().tagMultiSelect(MUIV_List_MultiSelect_Default).object(&files);
    // Can only be set now, as the builder needs the owner before the list exists. The callbacks
    // read the position through it.
    files.object = list.object();
    FileListRow row;
    for (int i = 0; i < 4; ++i) {
        list.InsertSingleBottom(&row);
    }
    show({list.object()});

    ASSERT_TRUE(driver.select(list.object(), 1));
    ASSERT_TRUE(driver.doubleClick(list.object(), 3));
    // A double click on another entry first makes it active, so entry 3 gives two reports in this
    // order. Entry 1 was only selected and gives one.
    EXPECT_EQ(files.log, (std::vector<std::string>{"active 1", "active 3", "double 3"}));

    files.log.clear();
    ASSERT_TRUE(driver.mark(list.object(), {0, 2}));
    EXPECT_EQ(list.getSelectedPositions(), (std::vector<LONG>{0, 2}));
    // Marking two entries makes a single report, for the last one marked, while both count as
    // selected.
    EXPECT_EQ(files.log, (std::vector<std::string>{"active 2"}));
}

TEST_F(ListClassesTest, RepositoryListWiresItsButtonsAndCleanup)
{
    Repositories owner;
    // RelVerify makes a text object act as a button. The remove button starts disabled, and it is
    // the list that has to enable it once a row is active.
    auto add = MUI::TextBuilder().tagContents("+").tagInputMode(MUIV_InputMode_RelVerify).object();
    auto remove = MUI::TextBuilder().tagContents("-").tagInputMode(MUIV_InputMode_RelVerify).tagDisabled(true).object();
    auto list = RepositoryListBuilder().object(&owner, add, remove);
    owner.object = list.object();
    Repository first("first", "Work:first", Repository::Kind::Git);
    Repository second("second", "Work:second", Repository::Kind::Git);
    for (const Repository* repository : {&first, &second}) {
        RepositoryListRow row;
        row.repository = repository;
        copyField(row.name, repository->name);
        list.InsertSingleBottom(&row);
    }
    show({list.object(), add.object(), remove.object()});

    ASSERT_TRUE(driver.click(add.object()));
    EXPECT_FALSE(driver.click(remove.object())) << "disabled until a row is active";
    ASSERT_TRUE(driver.select(list.object(), 1));
    ASSERT_TRUE(driver.click(remove.object()));
    ASSERT_TRUE(driver.doubleClick(list.object(), 0));
    closeWindow();
    // The refused click leaves no entry. The double click on row 0 adds "active" before "double"
    // because row 1 was active until then. Both names appear at cleanup, since the owner only logs
    // the remove press and takes no row out.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"add", "active", "remove", "active", "double",
                                                    "cleanup firstsecond"}));
    disposeTree();  // while the owner lives
}

TEST_F(ListClassesTest, RepositoryListNeedsBothButtons)
{
    Repositories owner;
    auto add = MUI::TextBuilder().object();
    MUI::ObjectScope scope(add.object());
    // An empty Area stands for the absent button. The builder reports this by an exception, so no
    // list with a dead button is ever handed out.
    EXPECT_THROW(RepositoryListBuilder().object(&owner, add, MUI::Area()), std::invalid_argument);
}

TEST(FieldTextTest, CopiesAreCutAtCharacterBoundaries)
{
    struct Case {
        std::string text;
        std::string kept;
    };
    // A field of 4 bytes keeps at most 3.
    const std::vector<Case> cases = {
        {"", ""},
        {"abc", "abc"},
        {"abcd", "abc"},
        {"a\xc3\xa9z", "a\xc3\xa9"},          // a, e-acute (2 bytes)
        {"ab\xc3\xa9", "ab"},                 // the 2-byte letter would not fit
        {"a\xe2\x82\xac", "a"},               // the euro sign (3 bytes)
        {"\xf0\x9f\x98\x80", ""},             // a 4-byte character
    };
    for (const Case& c : cases) {
        char field[4];
        // Fills the field with other bytes first, so the check fails if copyField does not write
        // the closing NUL itself, even for an empty text.
        std::memset(field, 'X', sizeof(field));
        copyField(field, c.text);
        EXPECT_EQ(std::string(field), c.kept);
        EXPECT_EQ(fieldText(field), c.kept);
    }
    char full[3] = {'a', 'b', 'c'};  // no NUL: read up to the width only
    EXPECT_EQ(fieldText(full), "abc");
}
