/*
 * Checks Tab completion on a shown shell page from the key press down to the input line, the
 * console's cycle state and the text sent to the screen. Input reaches the page as driver key
 * events, as a direct call of the Tab handler, or as a completion request with flags chosen by the
 * test. A request with several candidates can leave a cycle open, which holds the console's output
 * and keeps the candidates in the pool for further Tabs. Tests that open a second request after a
 * cycle therefore end the first with MUIPage_EndCompletion.
 */
#include <gtest/gtest.h>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <standin/exec.h>

#include "CompletionFixture.hpp"

namespace {

class CompletionControl : public CompletionFixture {
protected:
    // Replaces the whole typed line without any key events, so one test can run many lines on the
    // same page.
    void type(const std::string& line) const { LineEdit_SetInput(page, line.c_str()); }
    void tab() const { MUIPage_CompleteKey(page); }
    // A request with flags the Tab key does not send.
    void complete(ULONG flags) const {
        const ShellPageData* d = data();
        // The typed text is the tail of lineBuffer: with lineEnd 10 and typedLength 8 it starts at
        // offset 2, and what stands ahead of it is no part of the request.
        DoMethod(page, MUIM_Page_Complete, d->lineBuffer + d->lineEnd - d->typedLength, LineEdit_Left(d), flags);
    }
    // A mark in the write log. Taken before an action and given to writtenSince, it limits a check
    // to what that action wrote.
    size_t writes() const { return screen().writeLog().size(); }
    // A failed ASSERT in this helper or in key leaves only the helper; the test goes on, with the
    // failure recorded.
    void typeKeys(const std::string& text) { ASSERT_TRUE(driver.keys(window, text)); }
    void key(UWORD code) {
        ASSERT_TRUE(driver.key(window, code, 0));
        ASSERT_TRUE(driver.key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), 0));
    }
};

TEST_F(CompletionControl, KeysDriveTheCycleAndTheSpaceAfterIt) {
    ASSERT_TRUE(driver.focus(page));
    typeKeys("ls notes");
    key(RAWKEY_TAB);
    EXPECT_EQ(typedLine(), "ls notes1.txt");
    key(RAWKEY_TAB);
    EXPECT_EQ(typedLine(), "ls notes2.txt");
    key(RAWKEY_UP);
    EXPECT_EQ(typedLine(), "ls notes2.txt") << "history keys are ignored during a cycle";
    EXPECT_EQ(console.cycleActive, 1);
    // Taken before the cursor moves, so that end - 1 proves one key press does both things: it
    // ends the cycle and still moves the cursor.
    const ULONG end = data()->lineEnd;
    key(RAWKEY_LEFT);
    EXPECT_EQ(console.cycleActive, 0) << "moving accepts the shown candidate";
    EXPECT_EQ(typedLine(), "ls notes2.txt");
    EXPECT_EQ(data()->cursor, end - 1);

    type("");
    typeKeys("ls \"no");
    key(RAWKEY_TAB);
    EXPECT_EQ(typedLine(), "ls \"notes");
    // Sent as a key, the blank gives the same line as the direct MUIPage_CompletionSpace call
    // further down.
    typeKeys(" ");
    EXPECT_EQ(typedLine(), "ls \"notes\" ");
}

TEST_F(CompletionControl, TabInsertsASingleCandidate) {
    struct Case {
        std::string typed;
        std::string line;
    } cases[] = {
        {"ls my", "ls \"my file.txt\" "},  // a file: its quote and a blank
        {"ls \"my f", "ls \"my file.txt\" "},  // the open quote is not repeated
        {"ls notes1", "ls notes1.txt "},
        {"cd do", "cd docs/"},  // a drawer: nothing after it
        {"ls /us", "ls /usr/"},
        {"ls zzqx", "ls zzqx"},  // no candidate: nothing changes
    };
    for (const Case& c : cases) {
        type(c.typed);
        tab();
        EXPECT_EQ(typedLine(), c.line) << c.typed;
        // With one candidate or none there is nothing to cycle through, so the set must be gone as
        // soon as Tab returns.
        EXPECT_EQ(console.cycleActive, 0) << c.typed;
        EXPECT_EQ(console.candidates, nullptr) << c.typed;
    }
}

TEST_F(CompletionControl, ALongerCommonPrefixExtendsTheWordWithoutACycle) {
    // Three names match "no" and share "notes" when case is ignored, so Tab adds "tes" and stops
    // there. Only a further Tab, with no longer prefix to add, would have to choose a name.
    type("ls no");
    tab();
    EXPECT_EQ(typedLine(), "ls notes");
    EXPECT_EQ(console.cycleActive, 0);
    EXPECT_TRUE(data()->completionInserted);
}

TEST_F(CompletionControl, TabCyclesThroughThreeCandidatesAndWraps) {
    type("ls notes");
    tab();
    EXPECT_EQ(typedLine(), "ls notes1.txt");
    EXPECT_EQ(console.cycleActive, 1);
    EXPECT_EQ(console.outputHeld, 1);
    // The first Tab already shows notes1.txt, so the third Tab in this loop is the one that wraps.
    for (const char* expected : {"ls notes2.txt", "ls Notes3.txt", "ls notes1.txt", "ls notes2.txt"}) {
        const size_t before = writes();
        tab();
        EXPECT_EQ(typedLine(), expected);
        EXPECT_EQ(writtenSince(before).find("ls "), std::string::npos) << "only the word's end is repainted";
    }
    EXPECT_EQ(writtenSince(0).find("\033[7m"), std::string::npos) << "Tab does not highlight";
}

TEST_F(CompletionControl, EndingACycleKeepsTheShownCandidateAndEmptiesThePool) {
    // Counted before the request, so that equality at the end means every block the request took
    // has been given back.
    const size_t blocks = standin::livePoolBlocks();
    type("ls notes");
    tab();
    tab();
    EXPECT_GT(standin::livePoolBlocks(), blocks) << "the candidates stay for further Tabs";
    MUIPage_EndCompletion(page);
    EXPECT_EQ(typedLine(), "ls notes2.txt");
    EXPECT_EQ(console.cycleActive, 0);
    EXPECT_EQ(console.currentCandidate, nullptr);
    EXPECT_EQ(console.candidates, nullptr);
    EXPECT_EQ(standin::livePoolBlocks(), blocks);
    LineEdit_CursorLeft(page, 1);
    EXPECT_EQ(data()->cursor, data()->lineEnd - 1);
}

TEST_F(CompletionControl, OutputIsHeldDuringACycleAndShownAfterIt) {
    type("ls notes");
    tab();
    EXPECT_EQ(console.outputHeld, 1);
    // One flush is expected over all the steps that follow, so ending the cycle, emptying the line
    // and updating the pending state must not each show the held output.
    const int before = flushes;
    MUIPage_EndCompletion(page);
    type("");
    LineEdit_UpdatePendingState(page);
    EXPECT_EQ(console.outputHeld, 0);
    EXPECT_EQ(flushes, before + 1);
}

TEST_F(CompletionControl, SpaceClosesAnOpenQuoteOnlyWhenNoNameGoesOn) {
    type("ls \"no");
    tab();
    ASSERT_EQ(typedLine(), "ls \"notes");
    MUIPage_CompletionSpace(page);
    EXPECT_EQ(typedLine(), "ls \"notes\" ");
    EXPECT_EQ(console.candidates, nullptr);

    // "two" is a complete name, yet Tab leaves the quote open because a longer name starts with it
    // too.
    type("ls \"tw");
    tab();
    ASSERT_EQ(typedLine(), "ls \"two");
    MUIPage_CompletionSpace(page);
    EXPECT_EQ(typedLine(), "ls \"two ") << "\"two words.txt\" goes on with the blank";
}

TEST_F(CompletionControl, TheCycleFlagsStopAndRestore) {
    struct Case {
        ULONG flags;
        std::vector<std::string> words;  // after the request, then after each Tab
    } cases[] = {
        // The typed word shows again in the case of the candidate it was last.
        {COMPLETE_CYCLE_RESTORE, {"notes1.txt", "notes2.txt", "Notes3.txt", "Notes", "notes1.txt"}},
        {COMPLETE_CYCLE_STOP, {"notes1.txt", "notes2.txt", "Notes3.txt", "Notes3.txt"}},
        {COMPLETE_CYCLE_STOP | COMPLETE_CYCLE_RESTORE, {"notes1.txt", "notes2.txt", "Notes3.txt", "Notes", "Notes"}},
    };
    for (const Case& c : cases) {
        type("ls notes");
        complete(COMPLETE_QUOTE_MODE | COMPLETE_DIRECTORY | c.flags);
        for (size_t i = 0; i < c.words.size(); ++i) {
            // words[0] is the result of the request itself. The later Tabs name no cycle flags,
            // yet they stop or restore as the opening request asked, so its flags govern the whole
            // cycle.
            if (i > 0) tab();
            EXPECT_EQ(typedLine(), "ls " + c.words[i]) << c.flags << " step " << i;
        }
        MUIPage_EndCompletion(page);
    }
}

TEST_F(CompletionControl, ListingInsertingAllAndHighlighting) {
    type("ls notes");
    size_t before = writes();
    complete(COMPLETE_DIRECTORY | COMPLETE_LIST);
    // The listing puts each name on its own line and then shows the input line again, unchanged.
    EXPECT_NE(writtenSince(before).find("notes1.txt \nnotes2.txt \nNotes3.txt \nls notes"), std::string::npos);
    EXPECT_EQ(typedLine(), "ls notes");
    EXPECT_EQ(console.cycleActive, 1);
    MUIPage_EndCompletion(page);

    // The listing left "ls notes" in place, so this request still completes "notes". All three
    // names replace it, and no cycle stays open.
    complete(COMPLETE_DIRECTORY | COMPLETE_INSERT_ALL);
    EXPECT_EQ(typedLine(), "ls notes1.txt  notes2.txt  Notes3.txt  ");
    EXPECT_EQ(console.candidates, nullptr);

    type("ls notes");
    before = writes();
    complete(COMPLETE_DIRECTORY | COMPLETE_HIGHLIGHT);
    // Reverse video starts after the five typed letters: "notes" stays plain and "1.txt " is
    // highlighted.
    EXPECT_NE(writtenSince(before).find("notes\033[7m1.txt \033[0m"), std::string::npos);
    EXPECT_EQ(typedLine(), "ls notes1.txt ");
    MUIPage_EndCompletion(page);

    type("ls my");
    complete(COMPLETE_DIRECTORY);
    EXPECT_EQ(typedLine(), "ls \"my file.txt\" ") << "outside quote mode the quote closes before the blank";
    EXPECT_TRUE(data()->completionInserted);
}

TEST_F(CompletionControl, ThePoolGoesWithThePage) {
    Object* other = newPage();
    ASSERT_NE(other, nullptr);
    // Counted with both pages present but before any request, because the candidate pool is only
    // made by the first one.
    const size_t pools = standin::livePools();
    type("ls my");
    tab();
    EXPECT_NE(console.candidatePool, nullptr);
    EXPECT_EQ(standin::livePools(), pools + 1);
    // Disposing of the second page takes the console's pool away, although the request came from
    // the first. The count is checked as an upper bound, so other pools released with the page do
    // no harm.
    MUI_DisposeObject(other);
    EXPECT_EQ(console.candidatePool, nullptr);
    EXPECT_LE(standin::livePools(), pools);
}

}  // namespace
