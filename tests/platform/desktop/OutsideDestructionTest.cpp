// Windows that something outside the program destroys (`xdotool
// windowclose`, as a person's tool or a crashed window manager does):
// each is taken as its close gadget, the process goes on without an X
// error, a window the program keeps open is shown again, and a requester
// so destroyed answers as its close button does.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <clib/alib_protos.h>
#include <dos/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/desktop.h>
#include <standin/errors.h>
#include <standin/program.h>

#include "desktop/Desktop.h"
#include "support/DesktopWaits.hpp"
#include "support/WaitUntil.hpp"
#include "support/WindowManager.hpp"
#include "support/XServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class OutsideDestruction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.running()) << x.failure();
        ASSERT_TRUE(wm.running()) << wm.failure();
        setenv("DISPLAY", x.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        for (const auto &[name, value] : sim::desktopRunSettings()) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        formerMode = standin::desktop::mode();
        standin::desktop::setMode(standin::desktop::Mode::Display);
        ASSERT_TRUE(standin::desktop::startIfWanted(false));
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        sim::clearErrors();
    }
    void TearDown() override
    {
        if (app) {
            MUI_DisposeObject(app);
        }
        CloseLibrary(muiBase);
        standin::desktop::stop();
        standin::desktop::setMode(formerMode);
    }

    // Runs the application's input loop as the program does, until the
    // condition holds; false when it did not within the time.
    bool runUntil(const std::function<bool()> &done, int ms = desktopwaits::StepMs)
    {
        std::atomic<bool> running {true};
        struct Task *task = FindTask(nullptr);
        std::thread waker([&] {
            while (running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Signal(task, SIGBREAKF_CTRL_F);
            }
        });
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        bool held = true;
        while (!done()) {
            if (Clock::now() > deadline) {
                held = false;
                break;
            }
            ULONG signals = 0;
            const ULONG id = DoMethod(app, MUIM_Application_NewInput, &signals);
            if (id != 0) {
                ids.push_back(id);
            }
            if (signals) {
                Wait(signals | SIGBREAKF_CTRL_F);
            }
        }
        running = false;
        waker.join();
        return held;
    }

    // The mapped X window of the title, other than `other`; 0 when none.
    unsigned long shown(const std::string &title, unsigned long other = 0)
    {
        unsigned long found = 0;
        runUntil([&] {
            for (const unsigned long w : wm.windowsNamed(title)) {
                if (w != other && x.mapped(w)) {
                    found = w;
                }
            }
            return found != 0;
        });
        return found;
    }

    Object *window(const char *title)
    {
        return MUI_NewObject(MUIC_Window, MUIA_Window_Title, title, MUIA_Window_RootObject,
                             MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_Button, "Press me")),
                             MUIA_Window_Width, 240, MUIA_Window_Height, 120);
    }

    XServer x {800, 600};
    WindowManager wm {x};
    standin::desktop::Mode formerMode = standin::desktop::Mode::Automatic;
    struct Library *muiBase = nullptr;
    Object *app = nullptr;
    std::vector<ULONG> ids;
};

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
    // The host still shows requesters.
    std::thread escape([&] {
        waitUntil([&] { return !wm.windowsNamed("Again").empty(); }, desktopwaits::StepMs);
        wm.caughtUp();
        x.key("Escape");
    });
    EXPECT_EQ(MUI_RequestA(app, nullptr, 0, "Again", "_Yes|_No", "Sure?", params), 0);
    escape.join();
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
}

}  // namespace
