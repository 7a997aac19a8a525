#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <libgen.h>

#include <intuition/intuition.h>
#include <utility/hooks.h>

#include "CompletionFixture.hpp"
#include "Shell/ConsoleNames.hpp"

namespace {

// With these three flags together a file's text has no trailing blank ("notes1.txt"), while
// COMPLETE_DIRECTORY alone gives "notes1.txt ". Drawers end in a slash either way.
constexpr ULONG kTab = COMPLETE_QUOTE_MODE | COMPLETE_COMMON_PREFIX | COMPLETE_DIRECTORY;

using Texts = std::vector<std::string>;

// The fixture makes twelve entries, and icon.info is left out. Drawers and links to drawers come
// first, then the rest sorted without regard to case, which puts Notes3.txt after notes2.txt. The
// ESC byte appears as a caret.
const Texts kEverything = {"docs/", "linkdir/", "dead ", "esc^name ", "my file.txt ", "notes1.txt ", "notes2.txt ",
                           "Notes3.txt ", "quo\\\"te ", "two ", "two words.txt "};

// result is the number of candidates, or COMPLETE_RESULT_PREFIX when the first text was cut to a
// common prefix longer than the word.
struct RequestCase {
    const char* name;
    std::string line;
    ULONG flags;
    LONG result;
    Texts texts;
};

TEST_F(CompletionFixture, RequestsGiveTheirCandidatesInOrder) {
    // The drawer's own name is only known at run time. FromTheParent goes up one level and has to
    // find this very drawer again.
    const std::string base = basename(const_cast<char*>(dir.path().c_str()));
    // For "ls no" the first text is cut to "notes" while the other two stay whole, and the result
    // is the prefix code instead of 3. Volumes are a fallback: "ls us" reaches "/usr/" only
    // because no name in the drawer starts with "us", and COMPLETE_FILES_ONLY turns that off. A
    // word of 1019 bytes is searched for and finds nothing; one byte more and it counts as empty,
    // so all eleven names come back.
    const RequestCase cases[] = {
        {"CommonPrefixCutsTheFirstInItsCase", "ls no", kTab, COMPLETE_RESULT_PREFIX,
         {"notes", "notes2.txt", "Notes3.txt"}},
        {"NoLongerPrefixGivesTheCount", "ls notes", kTab, 3, {"notes1.txt", "notes2.txt", "Notes3.txt"}},
        {"WithoutThePrefixFlagACount", "ls no", COMPLETE_DIRECTORY, 3, {"notes1.txt ", "notes2.txt ", "Notes3.txt "}},
        // A link to nothing counts as a file that escapes the file filters.
        {"CdOffersDrawersOnly", "cd ", kTab, 3, {"docs/", "linkdir/", "dead"}},
        {"CdAfterBlanks", "  cd l", kTab, 1, {"linkdir/"}},
        {"EverythingButIconsDrawersFirst", "ls ", COMPLETE_DIRECTORY, 11, kEverything},
        {"AWordTooLongIsTheEmptyWord", "ls " + std::string(1020, 'x'), COMPLETE_DIRECTORY, 11, kEverything},
        {"AWordOf1019BytesIsKept", "ls " + std::string(1019, 'x'), COMPLETE_DIRECTORY, 0, {}},
        {"ABlankNameOutsideQuotes", "ls my", COMPLETE_DIRECTORY, 1, {"my file.txt "}},
        {"AWordInsideAnOpenQuote", "ls \"my f", kTab, 1, {"my file.txt"}},
        // A double quote in a name stands behind a backslash: the name goes
        // between quotes, where it would otherwise end them.
        {"AfterARedirection", "ls >quo", COMPLETE_DIRECTORY, 1, {"quo\\\"te "}},
        {"VolumeFromASlash", "ls /us", kTab, 1, {"/usr/"}},
        {"VolumeWhenTheDrawerHasNone", "ls us", kTab, 1, {"/usr/"}},
        {"NothingAnywhere", "ls zzqx", kTab, 0, {}},
        {"FromTheParent", "ls ../" + base, kTab, 1, {base + "/"}},
        {"InsideADrawer", "ls linkdir/re", COMPLETE_DIRECTORY, 1, {"readme "}},
        {"FilesOnlyGetNoVolumes", "ls us", COMPLETE_DIRECTORY | COMPLETE_FILES_ONLY, 0, {}},
        {"DevicesAlways", "ls usr", COMPLETE_DIRECTORY | COMPLETE_DEVICES, 1, {"/usr/"}},
        // The word as the shell reads it: quotes and backslashes undone.
        {"ABackslashedBlankBelongsToTheWord", "ls my\\ ", kTab, 1, {"my file.txt"}},
        {"QuotedPartsOfTheWord", "ls \"my\"' 'f", kTab, 1, {"my file.txt"}},
        {"AnEscapeInsideAnOpenQuote", "ls \"quo\\\"", kTab, 1, {"quo\\\"te"}},
        {"InsideQuotesABackslashBeforeABlankStays", "ls \"two\\ ", kTab, 0, {}},
        {"AnEscapedDirectoryPart", "ls \\d\"oc\"s/r", COMPLETE_DIRECTORY, 1, {"readme "}},
    };
    // Needed by the cases that look inside a drawer: "linkdir/re" gets here through the link, and
    // \d"oc"s/r reads as docs/r once its quotes and backslash are undone.
    dir.write("docs/readme", "x");
    for (const RequestCase& c : cases) {
        Texts texts;
        EXPECT_EQ(request(c.line, c.flags, &texts), c.result) << c.name;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(CompletionFixture, CandidatesKnowTheirQuotesAndLengths) {
    // typedLength covers the last part of the path and wordLength the whole word, both in typed
    // bytes. d\ocs/"re" gives 4 for "re" with its quotes, and 10 with the six bytes ahead of it. A
    // quote still open at the start is not counted: "my f behind one gives 4.
    struct Case {
        std::string line;
        ULONG flags;
        WORD needsQuotes;
        ULONG typedLength;
        ULONG wordLength;
    } cases[] = {
        {"ls my", COMPLETE_DIRECTORY, TRUE, 2, 2},
        {"ls \"my f", kTab, TRUE, 4, 4},
        {"ls \"no", COMPLETE_DIRECTORY, FALSE, 2, 2},  // quoted, outside quote mode
        {"ls notes1", kTab, FALSE, 6, 6},
        {"ls linkdir/re", COMPLETE_DIRECTORY, FALSE, 2, 10},
        {"ls /us", kTab, FALSE, 3, 3},
        // Lengths count the typed bytes, escapes and quotes included.
        {"ls my\\ f", kTab, TRUE, 5, 5},
        {"ls d\\ocs/\"re\"", kTab, FALSE, 4, 10},
    };
    dir.write("docs/readme", "x");
    for (const Case& c : cases) {
        // Must stop the test when there is no candidate, since the first one is read through its
        // pointer right after.
        ASSERT_GE(request(c.line, c.flags), 1) << c.line;
        const CompletionCandidate* first = Completion_First(&console);
        EXPECT_EQ(first->needsQuotes, c.needsQuotes) << c.line;
        EXPECT_EQ(first->typedLength, c.typedLength) << c.line;
        EXPECT_EQ(first->wordLength, c.wordLength) << c.line;
    }
}

TEST_F(CompletionFixture, CommandsComeFromTheCommandPath) {
    dir.makeDirectory("bin/rundir");
    dir.write("bin/runme", "x");
    dir.write("bin/run.me", "x");
    dir.write("bin2/runall", "x");
    dir.write("runlocal", "x");
    // Called only after the drawers exist, because it locks each of them.
    commandPath({"bin", "bin2"});
    Texts texts;
    // The names come from three places: runall from bin2, runme from bin and runlocal from the
    // shell's own drawer. They are merged into one sorted set, not listed drawer by drawer.
    EXPECT_EQ(request("ru", COMPLETE_COMMANDS, &texts), 3);
    EXPECT_EQ(texts, (Texts{"runall ", "runlocal ", "runme "})) << "no drawers, no dotted names";
    EXPECT_EQ(request("bin/ru", COMPLETE_COMMANDS, &texts), 1);
    EXPECT_EQ(texts, Texts{"runme "}) << "a word with a directory part does not search the path";
}

TEST_F(CompletionFixture, ADrawerThatCannotBeLockedLeavesTheVolumes) {
    Texts texts;
    standin::failNext(standin::Failure::Lock);
    // No volume starts with "no", so nothing is left once the drawer cannot be read. The failure
    // is armed again for the second request, where "us" still finds a volume.
    EXPECT_EQ(request("ls no", kTab, &texts), 0);
    standin::failNext(standin::Failure::Lock);
    EXPECT_EQ(request("ls us", kTab, &texts), 1);
    EXPECT_EQ(texts, Texts{"/usr/"});
    standin::resetFailures();
}

TEST_F(CompletionFixture, TheShellsDirectoryFollowsTheWriter) {
    Texts texts;
    console.openCount = 0;  // no shell to follow: the requester's own directory
    EXPECT_EQ(request("ls notes", kTab, &texts), 0);
    // Only openCount changes between the two requests, so it alone decides whether the drawer of
    // the process behind writerPort is searched.
    console.openCount = 1;
    EXPECT_EQ(request("ls notes", kTab, &texts), 3);
}

TEST_F(CompletionFixture, WithoutAPoolEveryCandidateIsDropped) {
    // Calls Completion_Start directly because request() would make a pool first. Three names
    // match, yet the result is 0: dropped candidates are not counted.
    EXPECT_EQ(Completion_Start("ls notes", 8, kTab, &console), 0);
    EXPECT_EQ(console.candidates, nullptr);
}

// Records each change of the application's sleep state with the window's
// IDCMP flags at that moment.
struct SleepSpy {
    // The notification passes the new attribute value as its only argument after the hook, so it
    // is the first word of the message.
    static IPTR entry(Hook* hook, APTR, APTR message) {
        auto* spy = static_cast<SleepSpy*>(hook->h_Data);
        const IPTR sleeping = static_cast<IPTR*>(message)[0];
        // The flags are read inside the notification, so a change that is undone before the
        // request returns would still show up.
        spy->seen.push_back({sleeping != 0, spy->window ? spy->window->IDCMPFlags : 0});
        return 0;
    }
    Hook hook{};
    Window* window = nullptr;
    std::vector<std::pair<bool, ULONG>> seen;
};

TEST_F(CompletionFixture, TheApplicationSleepsWhileTheWorkerRuns) {
    SleepSpy spy;
    spy.hook.h_Entry = &SleepSpy::entry;
    spy.hook.h_Data = &spy;
    spy.window = _win(page);
    ASSERT_NE(spy.window, nullptr);
    const ULONG idcmp = spy.window->IDCMPFlags;
    // The 3 counts the values after it: the method, the hook and the trigger value. MUIV_EveryTime
    // reports both falling asleep and waking.
    DoMethod(app, MUIM_Notify, MUIA_Application_Sleep, MUIV_EveryTime, app, 3, MUIM_CallHook, &spy.hook,
             MUIV_TriggerValue);
    // A refresh event waiting at the window is served during the request.
    MsgPort* replies = CreateMsgPort();
    ASSERT_NE(replies, nullptr);
    IntuiMessage refresh{};
    // The reply port is what makes the answer visible: a replied message comes back here, and
    // GetMsg then returns this same address.
    refresh.ExecMessage.mn_ReplyPort = replies;
    refresh.ExecMessage.mn_Length = sizeof refresh;
    refresh.Class = IDCMP_REFRESHWINDOW;
    refresh.IDCMPWindow = spy.window;
    // Queued before the request starts, so the event can only be answered while the request waits
    // for its worker.
    PutMsg(spy.window->UserPort, &refresh.ExecMessage);
    EXPECT_EQ(request("ls notes", kTab), 3);
    // Exactly one sleep and one wake, with the window's flags untouched at both moments.
    EXPECT_EQ(spy.seen, (std::vector<std::pair<bool, ULONG>>{{true, idcmp}, {false, idcmp}}));
    EXPECT_EQ(spy.window->IDCMPFlags, idcmp);
    EXPECT_EQ(GetMsg(replies), &refresh.ExecMessage) << "the refresh event was answered";
    DeleteMsgPort(replies);

    spy.seen.clear();
    // Without a process the request must fail before it puts the application to sleep.
    standin::failNext(standin::Failure::Process);
    EXPECT_EQ(request("ls notes", kTab), 0);
    EXPECT_TRUE(spy.seen.empty()) << "no worker, no sleep";
    EXPECT_EQ(console.candidates, nullptr);
    standin::resetFailures();
}

TEST(CompletionSet, StaysOrderedAndBalancedUnderManyInsertions) {
    ConsoleUnit console{};
    ASSERT_TRUE(Completion_InitPool(&console));
    std::vector<std::string> names;
    // 7919 and 2000 share no factor, so each number from 0 to 1999 comes up once, in scattered
    // order: 0, 1919, 1838 and so on.
    for (int i = 0; i < 2000; ++i) names.push_back("n" + std::to_string((i * 7919) % 2000));
    for (const std::string& name : names) {
        // The text sits right behind the record in the same block. Eight bytes are enough, as the
        // longest name, such as "n1999", takes six with its NUL.
        auto* c = static_cast<CompletionCandidate*>(AllocPooled(console.candidatePool, sizeof(CompletionCandidate) + 8));
        c->text = reinterpret_cast<char*>(c + 1);
        std::strcpy(c->text, name.c_str());
        // Two kinds are mixed so that the order has to hold across kinds as well as names.
        c->kind = name.back() == '0' ? 1 : -1;
        EXPECT_TRUE(Completion_Insert(&console, c));
    }
    CompletionCandidate duplicate{};
    char same[] = "N10";
    duplicate.text = same;
    // The stored "n10" ends in 0 and so has kind 1. The duplicate needs the same kind to compare
    // equal; being refused, this stack record is never linked into the set.
    duplicate.kind = 1;
    EXPECT_FALSE(Completion_Insert(&console, &duplicate)) << "equal without regard to case";
    int count = 0;
    const CompletionCandidate* previous = nullptr;
    for (const CompletionCandidate* c = Completion_First(&console); c; c = Completion_Next(c), ++count) {
        if (previous) {
            EXPECT_LT(Completion_CompareCandidates(previous, c), 0) << previous->text << " " << c->text;
        }
        previous = c;
    }
    EXPECT_EQ(count, 2000);
    // Works out each subtree's height from its children, so the stored balance is compared with
    // the real shape at every node. An empty subtree counts 0 and a leaf 1.
    const std::function<int(const CompletionCandidate*)> height = [&](const CompletionCandidate* c) -> int {
        if (!c) return 0;
        const int l = height(c->left), r = height(c->right);
        EXPECT_LE(std::abs(l - r), 1);
        EXPECT_EQ(c->balance, r - l);
        return 1 + std::max(l, r);
    };
    // A tree balanced this way needs at least 2583 nodes to reach height 16, so 2000 names stay
    // within the bound.
    EXPECT_LE(height(static_cast<CompletionCandidate*>(console.candidates)), 16);
    Completion_FreePool(&console);
}

// The page's form of a host name holds only bytes the bridge passes to the
// shell as the very characters the page shows.
TEST(CompletionNames, APageFormHoldsOnlyWhatReachesTheShellIntact) {
    const struct {
        std::string host;
        std::string page;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"caf\xc3\xa9 \xc3\xbf\xc2\xa0", "caf\xe9 \xff\xa0"},                     // Latin-1 letters and NBSP
        {"tab\there", "tab\there"},
        {"esc\033x", "esc^x"},
        {"c0\001\003\r\n\x1f\x7f.", "c0??????."},                               // controls and DEL
        {"c1\xc2\x80\xc2\x9c\xc2\x9f.", "c1???."},                               // U+0080-U+009F
        {"wide\xe2\x80\x9c\xc5\x9c\xf0\x9f\x98\x80.", "wide???."},                // beyond Latin-1: one mark each
        {"raw\x9c\xe9\xc3\xff\xe2\x80.", "raw??????."},                        // no UTF-8: one mark a byte
        {"over\xc0\xaf\xed\xa0\x80.", "over?????."},                             // overlong, surrogate
    };
    for (const auto& c : cases) {
        // A character of several bytes becomes a single byte and no case grows, so the host length
        // plus one for the NUL is room enough.
        std::string out(c.host.size() + 1, '\0');
        const ULONG length =
            Completion_ConsoleName(c.host.c_str(), static_cast<ULONG>(c.host.size()), out.data());
        EXPECT_EQ(out.substr(0, length), c.page) << c.host;
        EXPECT_EQ(out[length], '\0');
    }
}

TEST(CompletionNames, IconsDotsAndEscapes) {
    EXPECT_TRUE(Completion_IsIconFile("disk.INFO"));
    // The suffix alone is enough, in any case, but its dot is required: "info" is an ordinary
    // name.
    EXPECT_TRUE(Completion_IsIconFile(".info"));
    EXPECT_FALSE(Completion_IsIconFile("info"));
    EXPECT_TRUE(Completion_HasInnerDot("a.b"));
    // A dot at the very start does not count as an inner one.
    EXPECT_FALSE(Completion_HasInnerDot(".profile"));
    // An array rather than a literal pointer, because the escapes are replaced in place.
    char text[] = "a\033b\033";
    Completion_MaskEscapes(text);
    EXPECT_STREQ(text, "a^b^");
}

}  // namespace
