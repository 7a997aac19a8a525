/*
 * Checks the menu of the commit action button: its items, the clipboard contents after each copy,
 * and the checkout of a commit. SetUp makes two commits and selects the newer one, so each test
 * starts with a commit behind the button. A test queues a menu answer, clicks the button and then
 * reads the clipboard or the git commands logged since the last clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <standin/clipboard.h>

#include "HistoryWorld.hpp"
#include "support/EventRecorder.hpp"

namespace {

// A text as one IFF FORM FTXT with one CHRS chunk, padded to even length.
std::vector<UBYTE> ftxt(const std::string& text)
{
    // Appends the value with its highest byte first; the cast keeps the low eight bits of each
    // shift. 300 gives 0, 0, 1, 44.
    const auto be32 = [](std::vector<UBYTE>& out, ULONG value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<UBYTE>(value >> shift));
        }
    };
    const ULONG size = static_cast<ULONG>(text.size());
    const ULONG padded = size + (size & 1);
    std::vector<UBYTE> bytes{'F', 'O', 'R', 'M'};
    // The FORM size counts the type, the chunk header and the padded text, but not its own eight
    // bytes. For 255 characters it is 4 + 8 + 256 = 268.
    be32(bytes, 4 + 8 + padded);
    for (const char c : std::string("FTXTCHRS")) {
        bytes.push_back(static_cast<UBYTE>(c));
    }
    // The chunk size leaves out the pad byte, so it stays 255 in that example.
    be32(bytes, size);
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (size & 1) {
        bytes.push_back(0);
    }
    return bytes;
}

class CommitActions : public HistoryWorld {
protected:
    void SetUp() override
    {
        standin::clipboard::reset();
        first = git.commitFiles({{"a.txt", "a\n"}}, "first");
        second = git.commitFiles({{"a.txt", "b\n"}}, subject);
        useRepo();
        showHistory();
        reload();
        ASSERT_TRUE(driver.select(list(), 1));  // "first"
        ASSERT_TRUE(driver.select(list(), 0));
        // Drops the git commands run by the selections, so that the tests see just those caused by
        // the menu.
        GitEvents::instance().clear();
    }
    Object* button() const { return view.getActionButton().object(); }
    void choose(const std::string& title)
    {
        driver.answerPopup(title);
        ASSERT_TRUE(driver.click(button()));
    }

    const std::string subject = std::string(300, 'm');
    std::string first;
    std::string second;
};

TEST_F(CommitActions, MenuListsItsItemsInOrder)
{
    driver.answerPopupNone();
    ASSERT_TRUE(driver.click(button()));
    ASSERT_EQ(inspector.popups().size(), 1u);
    std::vector<std::string> titles;
    std::vector<ULONG> ids;
    for (const auto& item : inspector.popups().back().items) {
        // A separator gets a fixed mark here and has the id 0.
        titles.push_back(item.separator ? "--" : item.title);
        ids.push_back(item.userData);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Copy Message", "Copy Author", "Copy SHA Hash", "--",
                                                "Checkout This Commit"}));
    EXPECT_EQ(ids, (std::vector<ULONG>{4, 2, 3, 0, 1}));
    // No choice: nothing copied, no git command.
    EXPECT_EQ(standin::clipboard::clipCount(), 0u);
    EXPECT_TRUE(commandLines().empty());
}

TEST_F(CommitActions, CopiesPutTheExactTextOnTheClipboard)
{
    // The subject has 300 characters, of which 255 are copied. That odd length also covers the pad
    // byte.
    const struct {
        const char* title;
        std::string text;
    } cases[] = {
        {"Copy SHA Hash", second},
        {"Copy Message", std::string(255, 'm')},
        {"Copy Author", "Fixture Author"},
    };
    ULONG clips = 0;
    for (const auto& c : cases) {
        choose(c.title);
        EXPECT_EQ(standin::clipboard::clip(), ftxt(c.text)) << c.title;
        // Each choice must put exactly one clip on the clipboard.
        EXPECT_EQ(standin::clipboard::clipCount(), ++clips);
    }
    EXPECT_TRUE(commandLines().empty());
}

TEST_F(CommitActions, CheckoutDetachesHeadAtTheCommitAndRefreshesNothing)
{
    // Row 1 is the older commit, so the checkout has to move HEAD. Selecting it runs git as well,
    // hence the second clear.
    ASSERT_TRUE(driver.select(list(), 1));
    GitEvents::instance().clear();
    EventRecorder refreshes{EventId::Refresh, EventId::Committed, EventId::BranchesChanged};
    choose("Checkout This Commit");
    EXPECT_EQ(git.head(), first);
    // With -q, symbolic-ref ends with code 1 when HEAD is not a symbolic ref, that is, when it is
    // detached.
    EXPECT_EQ(git.gitRun({"symbolic-ref", "-q", "HEAD"}).code, 1);
    EXPECT_TRUE(refreshes.ids().empty());
    const auto lines = commandLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "git -c i18n.logOutputEncoding=UTF-8 checkout " + first);
    // The list keeps what it showed.
    EXPECT_EQ(rowCount(), 2u);
    EXPECT_EQ(view.getSubject(), "first");
}

}  // namespace
