#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <proto/exec.h>
#include <standin/errors.h>
#include <standin/exec.h>

#include "Shell/History.hpp"

namespace {

// The history of a console record the test made, without a page.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors left by an earlier test must not count against this one.
        sim::clearErrors();
        History_Init(&console);
        ASSERT_NE(console.historyPool, nullptr);
    }

    void TearDown() override {
        // Freed before the errors are checked, so that mistakes made while freeing are caught too.
        // Failures are reset so that one still armed cannot reach the next test.
        History_Free(&console);
        standin::resetFailures();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    // Skips the repeat check made in enter(), so the same line can be stored many times over.
    void add(const std::string& text, ULONG flag = 1) {
        History_Add(&console, flag, text.data(), static_cast<ULONG>(text.size()));
    }

    std::vector<std::string> entries() {
        std::vector<std::string> out;
        // The list's tail node has no successor, which ends the loop and also makes an empty list
        // give no entries. The cast relies on the node being the start of each entry.
        for (Node* n = console.history.lh_Head; n->ln_Succ; n = n->ln_Succ)
            out.emplace_back(reinterpret_cast<HistoryEntry*>(n)->text);
        return out;
    }

    // Turns a null entry into a visible word, so a whole browsing sequence can be compared as
    // strings.
    static std::string textOf(const HistoryEntry* entry) { return entry ? entry->text : "(none)"; }

    std::string current() const { return textOf(console.historyCurrent); }

    ConsoleUnit console{};
};

// Return with a line: the newest entry becomes current, the line is added
// unless it repeats it, and browsing starts afresh.
void enter(ConsoleUnit* console, const std::string& line) {
    History_Last(console);
    // Only the newest entry is compared, since History_Last has just made it current. An "ls"
    // after "pwd" is therefore stored again although an older "ls" exists.
    if (!line.empty() && !History_IsCurrent(console, line.c_str()))
        History_Add(console, 1, line.data(), static_cast<ULONG>(line.size()));
    History_ResetCursor(console);
}

TEST_F(History, ARepeatedLineIsStoredOnceButAgainAfterAnother) {
    enter(&console, "ls");
    enter(&console, "ls");
    EXPECT_EQ(entries(), (std::vector<std::string>{"ls"}));
    enter(&console, "pwd");
    enter(&console, "ls");
    EXPECT_EQ(entries(), (std::vector<std::string>{"ls", "pwd", "ls"}));
    EXPECT_TRUE(History_Contains(&console, "pwd"));
    EXPECT_FALSE(History_Contains(&console, "PWD")) << "case counts";
}

TEST_F(History, BrowsingStopsPastEitherEndAndNeverWraps) {
    for (const char* line : {"A", "B", "C"}) enter(&console, line);
    std::vector<std::string> seen;
    // The fourth step leaves the list on the old side and the fifth stays there. One step back
    // then gives "A", not "B": past the end is a single position, however often it is asked for.
    for (int i = 0; i < 5; ++i) seen.push_back(textOf(History_Previous(&console)));
    seen.push_back(textOf(History_Next(&console)));
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "B", "A", "(none)", "(none)", "A"}));

    History_ResetCursor(&console);
    EXPECT_EQ(textOf(History_Next(&console)), "A") << "next from none is the oldest";
    seen.clear();
    for (int i = 0; i < 4; ++i) seen.push_back(textOf(History_Next(&console)));
    seen.push_back(textOf(History_Previous(&console)));
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "(none)", "(none)", "C"}));

    EXPECT_EQ(textOf(History_First(&console)), "A");
    EXPECT_EQ(textOf(History_Last(&console)), "C");
    // Landing on an entry must clear both end marks, or the next step would start from outside the
    // list.
    EXPECT_FALSE(console.historyAtOldest || console.historyAtNewest);
}

TEST_F(History, ATypedLineKeptBeforeBrowsingComesBack) {
    enter(&console, "make");
    // Cursor Up with "git st" typed: the line is kept as the current entry.
    if (!History_Contains(&console, "git st")) add("git st", 0);
    // The kept line becomes current when it is added. Previous therefore steps straight to "make"
    // instead of offering the typed line itself first.
    EXPECT_EQ(current(), "git st");
    EXPECT_EQ(textOf(History_Previous(&console)), "make");
    EXPECT_EQ(textOf(History_Next(&console)), "git st");
    EXPECT_EQ(entries(), (std::vector<std::string>{"make", "git st"}));
}

TEST_F(History, EmptyHistoryGivesNothing) {
    EXPECT_EQ(History_Previous(&console), nullptr);
    EXPECT_EQ(History_First(&console), nullptr);
    EXPECT_EQ(History_Last(&console), nullptr);
    EXPECT_EQ(History_FindPrefix(&console, "l", 1), nullptr);
    // With no current entry even an empty line must not count as a repeat.
    EXPECT_FALSE(History_IsCurrent(&console, ""));
}

TEST_F(History, TheCapDropsExactlyEnoughOfTheOldestEntries) {
    const std::string ten = "0123456789";
    for (int i = 0; i < 910; ++i) add(ten);
    // An entry costs its length plus 26 bytes, here 36, so 910 of them take 32760 and leave 8
    // bytes below the cap.
    EXPECT_EQ(console.historyBytes, 910u * 36u);
    EXPECT_EQ(entries().size(), 910u) << "910 entries of 10 characters fit";

    add(std::string(18, 'y'));  // 44 bytes with 8 free: one entry of 36 goes
    EXPECT_EQ(entries().size(), 910u);
    EXPECT_EQ(console.historyBytes, HISTORY_CAPACITY) << "the cap itself is allowed";
    // The list is exactly full now, so all 72 bytes must come from the oldest end: two entries of
    // 36 go and one comes in, which leaves 909.
    add(std::string(46, 'z'));  // 72 bytes: exactly two go
    EXPECT_EQ(entries().size(), 909u);
    EXPECT_EQ(console.historyBytes, HISTORY_CAPACITY);
    EXPECT_EQ(entries().front(), ten);
    EXPECT_EQ(entries()[entries().size() - 2], std::string(18, 'y'));
    EXPECT_LE(console.historyBytes, HISTORY_CAPACITY);

    const std::string big(4094, 'b');
    // This costs 4120 bytes, which 36 does not divide, so the total ends slightly below the cap:
    // 115 old entries go and free 4140.
    add(big);
    EXPECT_LE(console.historyBytes, HISTORY_CAPACITY);
    EXPECT_EQ(entries().back(), big);
}

TEST_F(History, DroppingTheCurrentOldestEntryMovesCurrentToTheNewOldest) {
    // Seven entries of 4120 bytes take 28840 and leave 3928, too little for an eighth. The last
    // digit tells them apart.
    for (char c = '1'; c <= '7'; ++c) add(std::string(4093, 'a') + c);
    ASSERT_EQ(entries().size(), 7u);
    ASSERT_EQ(textOf(History_First(&console)).back(), '1');

    // Room for one more line of that length drops the first, which is current.
    EXPECT_TRUE(History_MakeRoom(&console, 4094 + HISTORY_ENTRY_OVERHEAD));
    // History_MakeRoom only drops entries and adds none, so six remain.
    EXPECT_EQ(entries().size(), 6u);
    ASSERT_NE(console.historyCurrent, nullptr);
    EXPECT_EQ(console.historyCurrent, reinterpret_cast<HistoryEntry*>(console.history.lh_Head));
    EXPECT_EQ(current().back(), '2');

    // A current entry in the middle goes to its older neighbour.
    History_Next(&console);
    // Current is the entry ending in 3 here, so its older neighbour ends in 2.
    History_Remove(&console, console.historyCurrent);
    EXPECT_EQ(current().back(), '2');
    // A request larger than the whole cap can never be met and must be refused.
    EXPECT_FALSE(History_MakeRoom(&console, HISTORY_CAPACITY + 1));
}

TEST_F(History, EntriesOfEveryLengthAreFreedWithTheirOwnSize) {
    // Entries of 4094 characters: seven fit, the eighth drops the oldest;
    // the stand-in records any FreePooled whose size is not the allocation's.
    for (int i = 0; i < 9; ++i) add(std::string(4094, static_cast<char>('a' + i)));
    EXPECT_EQ(entries().size(), 7u);
    EXPECT_EQ(console.historyBytes, 7u * (4094u + 26u));
    add("x");
    // History_Add itself stores an empty line, at the cost of the overhead alone; it is enter()
    // that leaves empty lines out.
    add("");
    EXPECT_EQ(entries().back(), "");
    EXPECT_EQ(*(entries().end() - 2), "x");
    EXPECT_EQ(console.historyBytes, 7u * 4120u + 27u + 26u);
    // Removes the seven long entries from the old end, leaving "x" with 27 bytes and the empty
    // line with 26.
    for (int i = 0; i < 7; ++i) History_Remove(&console, reinterpret_cast<HistoryEntry*>(console.history.lh_Head));
    EXPECT_EQ(console.historyBytes, 27u + 26u);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

TEST_F(History, ALineAboveTheCapOrWithoutMemoryIsRefused) {
    add("keep");
    // One character too many: with its overhead the line would need one byte more than the cap. It
    // must be refused without dropping "keep" first.
    const std::string tooLong(HISTORY_CAPACITY - HISTORY_ENTRY_OVERHEAD + 1, 'x');
    add(tooLong);
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep"}));
    // Added to the overhead in 32 bits, this length would wrap to 25 and seem to fit. The length
    // has to be refused before any text is read, as only "x" is there.
    History_Add(&console, 1, "x", 0xffffffffu);
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep"})) << "no wrap of the size";

    standin::failNext(standin::Failure::Allocation);
    // A failed allocation must leave both the list and the byte count as they were.
    add("lost");
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(console.historyBytes, 4u + 26u);
}

TEST_F(History, WithoutAPoolNothingIsAdded) {
    // The pool made in SetUp has to go first. TearDown then calls History_Free again on a console
    // without a pool, which must cause no error.
    History_Free(&console);
    standin::failNext(standin::Failure::Pool);
    History_Init(&console);
    EXPECT_EQ(console.historyPool, nullptr);
    add("ls");
    EXPECT_TRUE(entries().empty());
}

TEST_F(History, InitAgainStartsAfreshAndFreesTheEarlierPool) {
    enter(&console, "ls");
    const size_t pools = standin::livePools();
    History_Init(&console);
    // An unchanged count means one pool was freed for the one created.
    EXPECT_EQ(standin::livePools(), pools);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(console.historyBytes, 0u);
    enter(&console, "pwd");
    EXPECT_EQ(entries(), (std::vector<std::string>{"pwd"}));
}

TEST_F(History, PrefixSearchGoesOlderIgnoringCaseAndSkipsCopiesOfItsStart) {
    for (const char* line : {"ls", "List all", "ls -l"}) enter(&console, line);
    std::vector<std::string> found;
    // Each hit becomes current and the next search goes on from there to older entries. After a
    // miss the search starts again at the newest, which is why the fifth result repeats the first.
    for (int i = 0; i < 5; ++i) found.push_back(textOf(History_FindPrefix(&console, "l", 1)));
    EXPECT_EQ(found, (std::vector<std::string>{"ls -l", "List all", "ls", "(none)", "ls -l"}));

    // With "ls -l" current, "ls" finds the oldest.
    EXPECT_EQ(textOf(History_FindPrefix(&console, "ls", 2)), "ls");

    History_ResetCursor(&console);
    EXPECT_EQ(textOf(History_FindPrefix(&console, "", 0)), "ls -l") << "an empty prefix matches every entry";
}

TEST_F(History, ASearchFromAnEntryDoesNotStopAtAnOlderCopyOfIt) {
    for (const char* line : {"make", "ls", "make"}) enter(&console, line);
    EXPECT_EQ(textOf(History_FindPrefix(&console, "m", 1)), "make");
    // The text of the entry the search starts from is skipped wherever it occurs, so repeated
    // searches do not show the same line twice in a row.
    EXPECT_EQ(textOf(History_FindPrefix(&console, "m", 1)), "(none)") << "the older copy is skipped";
}

TEST_F(History, ClearEmptiesThePoolButKeepsIt) {
    enter(&console, "ls");
    APTR pool = console.historyPool;
    // Set by hand to show that clearing the history also ends a listing.
    console.historyListing = 1;
    History_Clear(&console);
    // The same pool must still be there, emptied and not replaced, so that lines can be added
    // without another History_Init.
    EXPECT_EQ(console.historyPool, pool);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(console.historyBytes, 0u);
    EXPECT_EQ(console.historyListing, 0);
    EXPECT_EQ(standin::livePoolBlocks(), 0u);
    enter(&console, "pwd");
    EXPECT_EQ(entries(), (std::vector<std::string>{"pwd"}));
}

}  // namespace
