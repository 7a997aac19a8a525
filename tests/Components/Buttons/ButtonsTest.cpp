#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Components/Buttons/BasicButton.hpp"
#include "Components/Buttons/BigButton.hpp"
#include "Components/Buttons/BigToggleButton.hpp"
#include "Components/MCC/OnTimerDispatcher.hpp"
#include "support/ComponentFixture.hpp"

namespace {

using Components::BasicButton;
using Components::BigButton;
using Components::BigToggleButton;

const std::string Emphasis = "\0338";

class CountingButton : public BasicButton {
public:
    using BasicButton::BasicButton;
    ULONG OnClick() override
    {
        ++clicks;
        return 0;
    }
    int clicks = 0;
};

// A tool-bar button as the fetch button is: it also ticks.
class TickingBigButton : public BigButton, public Components::MCC::OnTimerDispatcher {
public:
    using BigButton::BigButton;
    ULONG OnClick() override
    {
        ++clicks;
        return 0;
    }
    ULONG OnTimer() override
    {
        ++ticks;
        return 0;
    }
    int clicks = 0;
    int ticks = 0;
};

class SideBarButton : public BigToggleButton {
public:
    using BigToggleButton::BigToggleButton;
    ULONG OnClick() override { return 0; }
};

using Buttons = ComponentFixture;

TEST_F(Buttons, BasicButtonReportsEveryReleaseOnce)
{
    CountingButton button("_Commit", "Commit the staged files", -1);
    show({button.object()});

    ASSERT_TRUE(driver.press(button.object()));
    EXPECT_EQ(button.clicks, 0);
    ASSERT_TRUE(driver.release(button.object()));
    EXPECT_EQ(button.clicks, 1);
    ASSERT_TRUE(driver.click(button.object()));
    EXPECT_EQ(button.clicks, 2);

    EXPECT_EQ(button.object(), button.root().object());
    EXPECT_EQ(inspector.className(button.object()), "Text.mui+");  // the ActionText class
    EXPECT_EQ(button.root().getShortHelp(), "Commit the staged files");
    button.setText("Amend");
    EXPECT_EQ(button.root().getContents(), "Amend");
}

TEST_F(Buttons, BasicButtonWeightAndShortHelpOnlyWhenGiven)
{
    CountingButton unweighted("A", "", -1);
    CountingButton weightless("B", "", 0);
    CountingButton weighted("C", "help", 30);
    show({unweighted.object(), weightless.object(), weighted.object()});

    EXPECT_EQ(inspector.get(unweighted.object(), MUIA_Weight), 100u);  // MUI's default
    EXPECT_EQ(inspector.get(weightless.object(), MUIA_Weight), 0u);
    EXPECT_EQ(inspector.get(weighted.object(), MUIA_Weight), 30u);
    EXPECT_EQ(inspector.get(unweighted.object(), MUIA_ShortHelp), 0u);
    EXPECT_EQ(weighted.root().getShortHelp(), "help");
}

TEST_F(Buttons, BigButtonCounterShowsOnlyWhenNotZero)
{
    TickingBigButton button("Pull", "origin", "PROGDIR:images/pull.png", 0, true, false, 0);
    show({button.object()});
    const auto texts = inspector.byClass(button.object(), MUIC_Text);
    ASSERT_EQ(texts.size(), 3u);  // title, subtitle, counter
    Object* counter = texts[2];

    EXPECT_FALSE(inspector.visible(counter));
    button.setCounter(3);
    EXPECT_TRUE(inspector.visible(counter));
    EXPECT_EQ(inspector.text(counter), "\033r" + Emphasis + "3");
    EXPECT_EQ(button.getCounterText(), "\033r" + Emphasis + "3");
    button.setCounter(0);
    EXPECT_FALSE(inspector.visible(counter));

    TickingBigButton counted("Push", "", "PROGDIR:images/push.png", 12, true, false, 0);
    keep(counted.object());
    EXPECT_EQ(inspector.get(inspector.byClass(counted.object(), MUIC_Text)[2], MUIA_ShowMe), 1u);
}

TEST_F(Buttons, BigButtonEmphasisesTheChosenLine)
{
    struct Case {
        bool emphasizeTitle;
        std::string title;
        std::string subtitle;
    };
    for (const Case& c : {Case{true, Emphasis + "Fetch", "now"}, Case{false, "Current Branch", Emphasis + "now"}}) {
        TickingBigButton button(c.emphasizeTitle ? "Fetch" : "Current Branch", "--", "x.png", 0, c.emphasizeTitle,
                                true, 0);
        keep(button.object());
        button.setSubtitle("now");
        const auto texts = inspector.byClass(button.object(), MUIC_Text);
        EXPECT_EQ(inspector.text(texts[0]), c.title);
        EXPECT_EQ(inspector.text(texts[1]), c.subtitle);
        EXPECT_EQ(button.getTitle(), c.title);
        // The emphasised line keeps the inherited font, the other is small.
        EXPECT_EQ(static_cast<LONG>(inspector.get(texts[0], MUIA_Font)), c.emphasizeTitle ? 0 : -3);
        EXPECT_EQ(static_cast<LONG>(inspector.get(texts[1], MUIA_Font)), c.emphasizeTitle ? -3 : 0);

        button.setTitles("T", "S");
        EXPECT_EQ(inspector.text(texts[0]), c.emphasizeTitle ? Emphasis + "T" : "T");
        EXPECT_EQ(inspector.text(texts[1]), c.emphasizeTitle ? "S" : Emphasis + "S");
    }
}

TEST_F(Buttons, BigButtonStartsDisabledAndClicksOnceEnabled)
{
    TickingBigButton button("Fetch", "--", "fetch.png", 0, true, true, 0);
    show({button.object()});
    EXPECT_FALSE(driver.click(button.object()));
    EXPECT_EQ(button.clicks, 0);

    MUI::Area(button.object()).Enable();
    EXPECT_TRUE(driver.click(button.object()));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(inspector.className(button.object()), "Group.mui+");  // the ActionGroup class
}

TEST_F(Buttons, BigButtonTicksOnlyWithAnInterval)
{
    TickingBigButton fetch("Fetch", "--", "fetch.png", 0, true, false, 10000);
    TickingBigButton pull("Pull", "--", "pull.png", 0, true, false, 0);
    show({fetch.object(), pull.object()});

    driver.advance(9999);
    EXPECT_EQ(fetch.ticks, 0);
    driver.advance(1);
    EXPECT_EQ(fetch.ticks, 1);
    driver.advance(20000);
    EXPECT_EQ(fetch.ticks, 3);
    EXPECT_EQ(pull.ticks, 0);
}

TEST_F(Buttons, BigToggleButtonFlipsOnEveryClick)
{
    SideBarButton button("Repository", "none", "PROGDIR:images/repo.png");
    show({button.object()});

    EXPECT_FALSE(button.isSelected());
    ASSERT_TRUE(driver.click(button.object()));
    EXPECT_TRUE(button.isSelected());
    ASSERT_TRUE(driver.click(button.object()));
    EXPECT_FALSE(button.isSelected());

    button.toggle();
    EXPECT_TRUE(button.isSelected());
    button.toggle();
    EXPECT_FALSE(button.isSelected());
    button.select();
    button.select();
    EXPECT_TRUE(button.isSelected());
    button.unselect();
    EXPECT_FALSE(button.isSelected());
    // A plain group: the click never goes through a custom class.
    EXPECT_EQ(inspector.className(button.object()), MUIC_Group);
}

TEST_F(Buttons, BigToggleButtonEmphasisesItsSubtitle)
{
    SideBarButton button("Repository", "none", "repo.png");
    keep(button.object());
    const auto texts = inspector.byClass(button.object(), MUIC_Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(inspector.text(texts[0]), "Repository");
    EXPECT_EQ(inspector.text(texts[1]), Emphasis + "none");

    button.setSubtitle("quillmere");
    EXPECT_EQ(inspector.text(texts[1]), Emphasis + "quillmere");
    button.setTitles("Other", "work");
    EXPECT_EQ(inspector.text(texts[0]), "Other");
    EXPECT_EQ(button.getSubtitle(), Emphasis + "work");
}

}  // namespace
