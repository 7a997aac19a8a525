// A sleeping application on the desktop (MUIA_Application_Sleep, set while
// each git command runs): its windows show the busy pointer, and while the
// GUI task is blocked reading the command's output they are repainted when
// resized, and a person's click is refused. Awake, the arrow comes back.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <dos/dos.h>
#include <proto/dos.h>
#include <standin/inspector.h>

#include "HostFixture.h"
#include "support/ScreenPicture.hpp"

namespace {

using Sleep = HostFixture;

TEST_F(Sleep, ASleepingApplicationShowsTheBusyPointerAndIsRepaintedWhileACommandRuns)
{
    Object *button = MUI_MakeObject(MUIO_Button, "Press me");
    Object *win = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Sleeper", MUIA_Window_RootObject,
                                MUI_NewObject(MUIC_Group, MUIA_Group_Child, button, MUIA_Group_Child,
                                              MUI_NewObject(MUIC_Rectangle)),
                                MUIA_Window_Width, 240, MUIA_Window_Height, 120);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, win);
    ASSERT_NE(app, nullptr);
    DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, app, 2, MUIM_Application_ReturnID, 1001);
    SetAttrs(win, MUIA_Window_Open, TRUE);
    const unsigned long xid = shown("Sleeper");
    ASSERT_NE(xid, 0u);
    int left = 0, top = 0;
    ASSERT_TRUE(wm.position(xid, left, top));
    const sim::Box box = sim::Inspector().box(button);
    const int buttonX = left + box.left + box.width / 2;
    const int buttonY = top + box.top + box.height / 2;
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(buttonX), std::to_string(buttonY)}));
    ASSERT_TRUE(runUntil([&] { return x.pointerPicture() != 0; }));
    const unsigned long arrow = x.pointerPicture();

    // A command's output, read by the GUI task while the application sleeps.
    BPTR writer = Open("PIPE:sleep-test", MODE_NEWFILE);
    ASSERT_NE(writer, 0u);
    BPTR reader = Open("PIPE:sleep-test", MODE_OLDFILE);
    ASSERT_NE(reader, 0u);
    std::atomic<bool> busy {false}, repainted {false};
    std::thread person([&] {
        busy = waitUntil([&] { return x.pointerPicture() != arrow; }, desktopwaits::StepMs);
        // Larger: the new part of the window is drawn (the window's grey;
        // the bare screen is black).
        x.xdotool({"windowsize", std::to_string(xid), "420", "300"});
        repainted = waitUntil(
            [&] {
                const sim::Picture screen = screenPicture(x);
                return !screen.empty() && (screen.at(left + 400, top + 280) & 0xffffff) == 0xd9d9d9;
            },
            desktopwaits::StepMs);
        x.click(buttonX, buttonY);
        x.pointerAt(buttonX, buttonY);  // a round trip: the server has taken the click
        Write(writer, "done", 4);
        Close(writer);
    });
    SetAttrs(app, MUIA_Application_Sleep, TRUE);
    char text[8] = {};
    const LONG got = Read(reader, text, sizeof text);
    person.join();
    // The click, if the blocked task left it unread, is read asleep too.
    runUntil([] { return false; }, 300);
    SetAttrs(app, MUIA_Application_Sleep, FALSE);
    Close(reader);
    EXPECT_EQ(got, 4);
    EXPECT_TRUE(busy) << "no busy pointer while the application slept";
    EXPECT_TRUE(repainted) << "the window was not repainted while the command ran";
    EXPECT_TRUE(runUntil([&] { return x.pointerPicture() == arrow; })) << "the busy pointer stayed";
    runUntil([] { return false; }, 300);
    EXPECT_TRUE(ids.empty()) << "a click reached the sleeping application";
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
