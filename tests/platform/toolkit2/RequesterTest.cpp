/*
 * Feeds the driver an answer, makes a MUI requester call and checks the number that comes back.
 * The answer has to be given before the call, since the call itself returns the result. One test
 * runs a table of label and number answers; the other checks the records the inspector keeps and
 * the protocol errors left by requesters without a usable answer, which it takes with expectError
 * because the fixture's teardown wants an empty list.
 */
#include <gtest/gtest.h>

#include "Toolkit2Fixture.h"

namespace {

using Requesters = Toolkit2Test;

TEST_F(Requesters, GadgetsAreNumberedFromTheLeftWithTheRightmostZero)
{
    struct Answer {
        const char* gadgets;
        // A label matches with or without its underscore: in "_Yes|_No" both "Yes" and "_No" are
        // found, giving 1 and 0.
        std::string label;  // "" answers by number
        LONG number;
        LONG expected;
    } cases[] = {
        {"_Ok", "Ok", 0, 0},
        {"_Ok", "", 0, 0},
        {"_Yes|_No", "Yes", 0, 1},
        {"_Yes|_No", "_No", 0, 0},
        {"_Save|_Discard|_Cancel", "Discard", 0, 2},
        {"_Save|_Discard|_Cancel", "Cancel", 0, 0},
        {"_Save|_Discard|_Cancel", "", 1, 1},
    };
    for (const Answer& c : cases) {
        if (c.label.empty()) {
            driver.answerRequester(c.number);
        } else {
            driver.answerRequester(c.label);
        }
        EXPECT_EQ(MUI_RequestA(nullptr, nullptr, 0, "Title", c.gadgets, "body", nullptr), c.expected)
            << c.gadgets << " / " << c.label << c.number;
    }
    EXPECT_TRUE(sim::errors().empty());
}

TEST_F(Requesters, TheLogKeepsTheBodyAndAnUnansweredOneIsRecorded)
{
    Object* win = nullptr;
    Object* app = appWith(MUI_NewObject(MUIC_Group), &win);
    // Later checks look only at records past this count, so they hold whatever the log contained
    // before.
    const size_t before = inspector.requesters().size();
    SetAttrs(app, MUIA_Application_Sleep, TRUE);  // requesters work while asleep
    driver.answerRequester("Remove");
    EXPECT_EQ(MUI_Request(app, win, 0, "Branch", "_Remove|_Cancel", "\033cRemove %s (%ld files)?", "main", 3L), 1);
    SetAttrs(app, MUIA_Application_Sleep, FALSE);

    EXPECT_EQ(MUI_RequestA(app, nullptr, 0, nullptr, "_Ok", "unanswered", nullptr), 0);
    EXPECT_TRUE(sim::expectError("requester"));
    driver.answerRequester("Maybe");
    EXPECT_EQ(MUI_RequestA(app, nullptr, 0, nullptr, "_Yes|_No", "bad answer", nullptr), 0);
    EXPECT_TRUE(sim::expectError("requester"));
    // Two gadgets leave only 0 and 1 as answers. A failed requester returns 0, just like the
    // rightmost gadget, so it is the recorded error that tells them apart.
    driver.answerRequester(2);
    EXPECT_EQ(MUI_RequestA(app, nullptr, 0, nullptr, "_Yes|_No", "out of range", nullptr), 0);
    EXPECT_TRUE(sim::expectError("requester"));

    const std::vector<sim::RequesterRecord> log(inspector.requesters().begin() + before,
                                                inspector.requesters().end());
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].app, app);
    EXPECT_EQ(log[0].window, win);
    EXPECT_EQ(log[0].title, "Branch");
    EXPECT_EQ(log[0].gadgets, (std::vector<std::string>{"_Remove", "_Cancel"}));
    EXPECT_EQ(log[0].body, "\033cRemove main (3 files)?");
    EXPECT_TRUE(log[0].answered);
    EXPECT_TRUE(log[0].applicationSlept);
    EXPECT_EQ(log[1].body, "unanswered");
    EXPECT_FALSE(log[1].answered);
    EXPECT_FALSE(log[1].applicationSlept);
}

}  // namespace
