// Windows that something outside the program destroys (`xdotool
// windowclose`, as a person's tool or a crashed window manager does):
// each is taken as its close gadget, the process goes on without an X
// error, a window the program keeps open is shown again, and a requester
// so destroyed answers as its close button does.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"

namespace {

using OutsideDestruction = HostFixture;

// A dialog that closes on its close gadget goes; a window whose close
// gadget the program refuses (it only notes the request) comes back.
TEST_F(OutsideDestruction, AWindowDestroyedFromOutsideIsTakenAsItsCloseGadget)
{
    Object *dialog = window("Closes");
    Object *kept = window("Stays");
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, dialog, MUIA_Application_Window, kept);
    ASSERT_NE(app, nullptr);
    DoMethod(dialog, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, dialog, 3, MUIM_Set, MUIA_Window_Open, FALSE);
    DoMethod(dialog, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, app, 2, MUIM_Application_ReturnID, 1001);
    DoMethod(kept, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, app, 2, MUIM_Application_ReturnID, 1002);
    SetAttrs(kept, MUIA_Window_Open, TRUE);
    SetAttrs(dialog, MUIA_Window_Open, TRUE);
    const unsigned long closes = shown("Closes");
    const unsigned long stays = shown("Stays");
    ASSERT_NE(closes, 0u);
    ASSERT_NE(stays, 0u);

    ASSERT_TRUE(x.xdotool({"windowclose", std::to_string(closes)}));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); })) << "no close request";
    EXPECT_EQ(ids, std::vector<ULONG> {1001});
    IPTR open = TRUE;
    GetAttr(MUIA_Window_Open, dialog, &open);
    EXPECT_FALSE(open);

    ids.clear();
    ASSERT_TRUE(x.xdotool({"windowclose", std::to_string(stays)}));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); })) << "no close request";
    EXPECT_EQ(ids, std::vector<ULONG> {1002});
    EXPECT_NE(shown("Stays", stays), 0u) << "the window the program keeps open is not shown again";

    // The host goes on: the dialog opens again and its close gadget works.
    SetAttrs(dialog, MUIA_Window_Open, TRUE);
    const unsigned long again = shown("Closes", closes);
    ASSERT_NE(again, 0u);
    ids.clear();
    ASSERT_TRUE(x.sendCloseRequest(again));
    EXPECT_TRUE(runUntil([&] { return !ids.empty(); }));
    EXPECT_EQ(ids, std::vector<ULONG> {1001});
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

// A requester destroyed from outside answers 0, as its close button does.
TEST_F(OutsideDestruction, ARequesterDestroyedFromOutsideAnswersAsItsCloseButton)
{
    app = MUI_NewObject(MUIC_Application, TAG_DONE);
    ASSERT_NE(app, nullptr);
    std::atomic<bool> answered {false};
    std::thread person([&] {
        unsigned long xid = 0;
        waitUntil(
            [&] {
                const auto found = wm.windowsNamed("Destroyed");
                xid = found.empty() || !x.mapped(found.front()) ? 0 : found.front();
                return xid != 0;
            },
            desktopwaits::StepMs);
        if (xid != 0) {
            x.xdotool({"windowclose", std::to_string(xid)});
        }
        if (!waitUntil([&] { return answered.load(); }, desktopwaits::StepMs)) {
            x.key("Escape");
        }
    });
    IPTR params[] = {0};
    const LONG answer = MUI_RequestA(app, nullptr, 0, "Destroyed", "_Yes|_Maybe|_No", "Sure?", params);
    answered = true;
    person.join();
    EXPECT_EQ(answer, 0);
    // The host still shows requesters. Escape goes once the requester has
    // the focus: one typed while it is named but not shown yet is lost.
    std::atomic<bool> closed {false};
    std::thread escape([&] {
        waitUntil(
            [&] {
                const auto found = wm.windowsNamed("Again");
                return !found.empty() && x.mapped(found.front()) && x.focusWithin(found.front());
            },
            desktopwaits::StepMs);
        wm.caughtUp();
        x.key("Escape");
        if (!waitUntil([&] { return closed.load(); }, desktopwaits::StepMs)) {
            x.key("Escape");
        }
    });
    EXPECT_EQ(MUI_RequestA(app, nullptr, 0, "Again", "_Yes|_No", "Sure?", params), 0);
    closed = true;
    escape.join();
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
