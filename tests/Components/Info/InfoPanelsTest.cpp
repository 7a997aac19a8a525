/*
 * Checks two panels that show a short message: one splits its text into a label line and an
 * information line, the other looks like a list without entries. The panels are shown in a window
 * and read back through the inspector, so the tests see the displayed text as well as the getters'
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ComponentFixture.hpp"
#include "Components/Info/LabelInfo.hpp"
#include "Components/Info/LikeListInfo.hpp"

namespace {

using Components::LabelInfo;
using Components::LikeListInfo;

class InfoPanels : public ComponentFixture {
protected:
    // The label line and the information line as shown.
    std::vector<std::string> shownLines(const LabelInfo& info) const
    {
        std::vector<std::string> lines;
        // The label line is expected before the information line.
        for (Object* text : inspector.byClass(info.object(), MUIC_Text)) {
            lines.push_back(inspector.text(text));
        }
        return lines;
    }
};

TEST_F(InfoPanels, LabelInfoShowsTheFirstTwoLinesCentred)
{
    struct Case {
        std::string text;
        std::string label;
        std::string info;
    };
    const std::vector<Case> cases{
        {"", "", ""},
        {"\033cNo repository selected.", "\033cNo repository selected.", ""},
        {"Nothing to show\n", "Nothing to show", ""},
        {"first\nsecond", "first", "second"},
        {"first\nsecond\nthird\n", "first", "second"},
        {"\nsecond", "", "second"},
    };
    // The constructor splits its text in the same way as setText.
    LabelInfo info("start\nhere");
    show({info.object()});
    EXPECT_EQ(shownLines(info), (std::vector<std::string>{"\033cstart", "\033chere"}));

    // One panel goes through all cases, so a text with fewer lines must also clear what the case
    // before it left. The first case, for example, has to remove "start" and "here".
    for (const Case& c : cases) {
        info.setText(c.text);
        // The centring code is put in front even when the text already starts with one, so the
        // second case shows it twice. The getters return the line without the added code.
        EXPECT_EQ(shownLines(info), (std::vector<std::string>{"\033c" + c.label, "\033c" + c.info})) << c.text;
        EXPECT_EQ(info.getLabel(), c.label);
        EXPECT_EQ(info.getInfo(), c.info);
    }
}

TEST_F(InfoPanels, LabelInfoIsAScrollableFixedWidthPanel)
{
    LabelInfo info("");
    show({info.object()});
    // Empty text still leaves both lines in place, each with just the centring code.
    EXPECT_EQ(shownLines(info), (std::vector<std::string>{"\033c", "\033c"}));
    EXPECT_TRUE(inspector.isA(info.object(), MUIC_Scrollgroup));
    const auto contents = inspector.children(info.object());
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_TRUE(inspector.isA(contents[0], MUIC_Virtgroup));
    EXPECT_EQ(inspector.get(info.object(), 0x8042f50eUL), 1u);
    for (Object* text : inspector.byClass(info.object(), MUIC_Text)) {
        // The attribute comes back unsigned, so the cast restores the negative value.
        EXPECT_EQ(static_cast<LONG>(inspector.get(text, MUIA_Font)), -4);
        EXPECT_TRUE(inspector.visible(text));
    }
}

TEST_F(InfoPanels, LikeListInfoLooksLikeAnEmptyList)
{
    LikeListInfo info("\033cNo stash.");
    show({info.object()});
    EXPECT_EQ(inspector.get(info.object(), MUIA_Frame), 5u);
    EXPECT_EQ(inspector.get(info.object(), MUIA_Background), 41u);
    const auto labels = inspector.byLabel(info.object(), "\033cNo stash.");
    // Guards the use of labels[0] below.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(inspector.visible(labels[0]));
    EXPECT_EQ(inspector.get(labels[0], sim::SIMA_LabelFlags), 0u);
    EXPECT_EQ(inspector.children(info.object()).size(), 3u);
}

}  // namespace
