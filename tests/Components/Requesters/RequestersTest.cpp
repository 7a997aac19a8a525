/*
 * Calls messageRequest() and choiceRequest() with a minimal component and checks both the number
 * returned and the requester the simulation recorded. Each answer is queued on the driver first,
 * because the calls return only with a choice. The component serves to find the application the
 * requester belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ComponentFixture.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/Root.hpp"
#include "MUI/TextBuilder.hpp"

namespace {

// The smallest component: a text.
class Label : public Components::Root<MUI::Text> {
public:
    Label() : text(MUI::TextBuilder().object()) {}
    const MUI::Text& root() const override { return text; }

private:
    MUI::Text text;
};

using Requesters = ComponentFixture;

TEST_F(Requesters, MessageShowsOneOkGadgetOnTheComponentsApplication)
{
    Label label;
    show({label.object()});
    // Matches the gadget "_Ok": the underscore only marks the shortcut key. A single gadget is
    // also the last one, hence the result 0.
    driver.answerRequester("Ok");

    EXPECT_EQ(messageRequest(label, "\033cUndefined Error!"), 0);

    ASSERT_EQ(inspector.requesters().size(), 1u);
    const sim::RequesterRecord& shown = inspector.requesters().back();
    EXPECT_EQ(shown.app, app);
    EXPECT_EQ(shown.window, nullptr);
    EXPECT_EQ(shown.title, "");
    EXPECT_EQ(shown.gadgets, std::vector<std::string>{"_Ok"});
    EXPECT_EQ(shown.body, "\033cUndefined Error!");
}

TEST_F(Requesters, BodyIsNeverTakenAsAFormat)
{
    Label label;
    show({label.object()});
    // Each text holds percent signs that a formatting call would replace, swallow or read missing
    // arguments for; the body must come through unchanged.
    for (const std::string body : {"100% done: %s %ld %%", "%", "50%d"}) {
        driver.answerRequester(0);
        EXPECT_EQ(messageRequest(label, body), 0);
        EXPECT_EQ(inspector.requesters().back().body, body);
    }
}

TEST_F(Requesters, ChoiceReturnsTheChosenGadgetsNumber)
{
    struct Case {
        std::string answer;
        int result;
    };
    Label label;
    show({label.object()});
    // Three gadgets number 1, 2, 0 from left to right. "Keep" is given without its underscore and
    // still finds "_Keep".
    for (const Case& c : {Case{"_Drop", 1}, Case{"Keep", 2}, Case{"_Cancel", 0}}) {
        driver.answerRequester(c.answer);
        EXPECT_EQ(choiceRequest(label, "Drop All Stashes...", "\033lAre you sure to drop ALL stashes?",
                                "_Drop|_Keep|_Cancel"),
                  c.result)
            << c.answer;
        const sim::RequesterRecord& shown = inspector.requesters().back();
        EXPECT_EQ(shown.title, "Drop All Stashes...");
        EXPECT_EQ(shown.gadgets, (std::vector<std::string>{"_Drop", "_Keep", "_Cancel"}));
        EXPECT_EQ(shown.body, "\033lAre you sure to drop ALL stashes?");
        EXPECT_EQ(shown.window, nullptr);
    }

    driver.answerRequester(1);
    // The form without a title: the first text is the body, and the title is recorded as empty.
    EXPECT_EQ(choiceRequest(label, "Discard 100% of it?", "_Yes|_No"), 1);
    EXPECT_EQ(inspector.requesters().back().title, "");
    EXPECT_EQ(inspector.requesters().back().body, "Discard 100% of it?");
}

TEST_F(Requesters, ComponentOutsideAnApplicationStillAsks)
{
    Label label;
    // The label is never put into an application, so the requester has none to name and must still
    // return the choice.
    keep(label.object());
    driver.answerRequester("_No");
    EXPECT_EQ(choiceRequest(label, "Really?", "_Yes|_No"), 0);
    EXPECT_EQ(inspector.requesters().back().app, nullptr);
}

}  // namespace
