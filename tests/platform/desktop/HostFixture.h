#pragma once

// A test of the desktop host on an X server of its own with a window
// manager: the host started on it, an application made by the test, and
// the application's input loop run as the program runs it.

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

class HostFixture : public ::testing::Test {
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        bool held = true;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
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

    // A window of that title holding one button.
    static Object *window(const char *title)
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
