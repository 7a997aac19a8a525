/*
 * Tests the log panel at the bottom of the window by publishing events on the shared event bus and
 * reading back the rows of its output list. Texts enter through the bus rather than the panel,
 * while selecting, scrolling and button clicks go through the driver. The panel starts with one
 * row of its own, "Log level: Info", so the first logged line sits at index 1 and expected counts
 * include that row. The clipboard is state shared between tests, which is why it is reset before
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <standin/clipboard.h>

#include "Components/Bottom/BottomPanel.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "support/ComponentFixture.hpp"

namespace {

class BottomPanel : public ComponentFixture {
protected:
    void SetUp() override
    {
        standin::clipboard::reset();
        show({panel.object()});
    }

    Object* list() const { return panel.getOutputList().object(); }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> texts;
        for (LONG i = 0; i < panel.getOutputList().getEntries(); ++i) {
            texts.push_back(panel.getOutputList().getEntryString(i));
        }
        return texts;
    }
    // The tests read the list right after this call, so they rely on the row being there once
    // publish returns.
    void log(int id, const std::string& text)
    {
        EventBus::instance().publish(id, StringEventArgument(text, true));
    }
    bool copyEnabled() const { return inspector.get(panel.getCopyButton().object(), MUIA_Disabled) == 0; }

    // Inside the fixture the bare name BottomPanel means the fixture itself, so the member's type
    // needs its namespace.
    Components::BottomPanel panel;
};

// "\e8", a time stamp, the style, "\e2", the prefix, "\en", the text.
std::string head(const std::string& style, const std::string& prefix, const std::string& text)
{
    // An octal escape takes at most three digits, so "\0338" is the escape character followed by
    // 8. The arguments go into the pattern unescaped: callers must escape brackets and bars
    // themselves.
    return "\0338[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}" + style + "\0332" + prefix + "\033n" + text;
}

TEST_F(BottomPanel, EachLevelHasItsStyleAndPrefix)
{
    const std::string info = "\033P\\[E0E010\\] \\|info\\| ";
    const std::string error = "\033P\\[E01010\\] \\|error\\| ";
    const std::string fatal = "\033P\\[F15151\\] \\|fatal\\| ";
    struct Case {
        int id;
        std::string style;
        std::string prefix;
    };
    // An error's text follows its tag as it came: no separator of its own.
    const std::vector<Case> cases{{EventId::LogInfo, info, ""},        {EventId::LogError, error, ""},
                                  {EventId::LogCommand, info, "\033b> "}, {EventId::LogOutput, info, ""},
                                  {EventId::LogErrorOutput, error, ""}, {EventId::LogFatal, fatal, ""}};
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_TRUE(std::regex_match(entries()[0], std::regex(head(info, "", "Log level: Info"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        log(c.id, "text " + std::to_string(c.id));
        EXPECT_TRUE(std::regex_match(entries().back(), std::regex(head(c.style, c.prefix, "text " + std::to_string(c.id)))))
            << entries().back();
    }
    // An id outside the six cases adds no row: one starting row and six logged ones make 7.
    log(299, "not a log event");
    EXPECT_EQ(entries().size(), 7u);
}

TEST_F(BottomPanel, TextsSplitIntoLinesAndTheListJumpsToTheLast)
{
    // With two rows visible, the first three-line text already overflows the view.
    ASSERT_TRUE(driver.setVisibleRows(list(), 2));
    log(EventId::LogOutput, "one\ntwo\nthree");
    log(EventId::LogOutput, "final feed\n");
    log(EventId::LogOutput, "before\n\nafter");
    log(EventId::LogOutput, "");
    const auto texts = entries();
    // 1 + 3 + 1 + 3: a final line feed opens no further row, an empty line inside a text keeps its
    // row (index 6), and the empty text adds none.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_NE(texts[1].find("\033none"), std::string::npos);
    EXPECT_EQ(texts[2], "two");
    EXPECT_EQ(texts[3], "three");
    EXPECT_NE(texts[4].find("\033nfinal feed"), std::string::npos);
    EXPECT_EQ(texts[6], "");
    EXPECT_EQ(texts[7], "after");
    // The list scrolled so that the last entry is in view.
    EXPECT_GT(static_cast<LONG>(inspector.get(list(), MUIA_List_TopPixel)), 0);
    // Back at the top, so that the next check can pass only if the new row moves the list.
    ASSERT_TRUE(driver.scrollTo(list(), 0));
    log(EventId::LogInfo, "newest");
    EXPECT_GT(static_cast<LONG>(inspector.get(list(), MUIA_List_TopPixel)), 0);
}

// ssh ends its lines with a carriage return and a line feed: the return is
// no part of the line. One inside a line still shows as its mark.
TEST_F(BottomPanel, ACarriageReturnThatEndsALineIsDropped)
{
    log(EventId::LogErrorOutput, "Connection timed out during banner exchange\r\nfatal: Could not read\r\r\n");
    log(EventId::LogFatal, "50%\r100%\r");
    log(EventId::LogOutput, "\r\n");
    const auto texts = entries();
    // 1 + 2 + 1 + 1: unlike an empty text, a lone "\r\n" still makes a row, a head with nothing
    // after it.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_TRUE(texts[1].ends_with("\033nConnection timed out during banner exchange")) << texts[1];
    EXPECT_EQ(texts[2], "fatal: Could not read");
    EXPECT_TRUE(texts[3].ends_with("\033n50%^M100%")) << texts[3];
    EXPECT_TRUE(texts[4].ends_with("\033n")) << texts[4];
}

TEST_F(BottomPanel, ClearAndCopy)
{
    EXPECT_FALSE(copyEnabled());
    log(EventId::LogCommand, "git status --short");
    log(EventId::LogOutput, "first\ncontinued");
    ASSERT_TRUE(driver.select(list(), 1));
    EXPECT_TRUE(copyEnabled());
    ASSERT_TRUE(driver.click(panel.getCopyButton().object()));
    // The copy is the bare text, without time stamp, style or the "> " prefix.
    EXPECT_EQ(standin::clipboard::clipText().value_or(""), "git status --short");
    ASSERT_TRUE(driver.select(list(), 3));
    ASSERT_TRUE(driver.click(panel.getCopyButton().object()));
    EXPECT_EQ(standin::clipboard::clipText().value_or(""), "continued");

    ASSERT_TRUE(driver.click(panel.getClearButton().object()));
    // Clearing takes the starting row too, and with no row left to copy the button is disabled
    // again.
    EXPECT_EQ(panel.getOutputList().getEntries(), 0);
    EXPECT_FALSE(copyEnabled());
}

TEST_F(BottomPanel, ClipboardThatCannotOpenIsReported)
{
    log(EventId::LogInfo, "line");
    ASSERT_TRUE(driver.select(list(), 1));
    standin::clipboard::failOpen();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver.click(panel.getCopyButton().object()));
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 2) << reported;
    // The report's error line reaches the log itself.
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_NE(entries().back().find("|error|"), std::string::npos);
    EXPECT_FALSE(standin::clipboard::clipText().has_value());
    standin::clipboard::reset();
}

TEST_F(BottomPanel, SaveOpensTheSaveWindow)
{
    ASSERT_TRUE(driver.click(panel.getSaveLogButton().object()));
    EXPECT_EQ(inspector.get(WindowRegistry::instance().saveOutputLog.root().object(), MUIA_Window_Open), 1u);
}

TEST_F(BottomPanel, KeepsEveryLine)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    log(EventId::LogOutput, text);
    for (int i = 0; i < 500; ++i) {
        log(EventId::LogInfo, "event " + std::to_string(i));
    }
    EXPECT_EQ(panel.getOutputList().getEntries(), 1 + 5000 + 500);
    EXPECT_EQ(entries()[5000], "line 4999");
}

}  // namespace
